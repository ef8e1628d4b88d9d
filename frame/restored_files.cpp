#include "frame/restored_files.h"

#include "frame/log.h"

RestoredFiles g_restoredFiles;

namespace {

// False once it has logged why the file is out of reach. That its file system numbers no files is not a failure.
bool Identify(const wchar_t* path, std::optional<FileId>& id) {
    File file = File::OpenForId(path);
    id = file ? file.Id() : std::nullopt;
    if (!file || file.Error() != ERROR_SUCCESS) {
        LogOpenFailure(path, file.Error());
        return false;
    }
    return true;
}

}  // namespace

RestoredFiles::Verdict RestoredFiles::Judge(const wchar_t* cleanPath, const wchar_t* encryptedPath) const {
    std::optional<FileId> clean;
    if (!Identify(cleanPath, clean)) {
        return Verdict::Failed;
    }
    const auto record = origins.find(clean);
    if (record == origins.end()) {
        return Verdict::Replace;
    }
    std::optional<FileId> encrypted;
    if (!Identify(encryptedPath, encrypted)) {
        return Verdict::Failed;
    }
    return encrypted && encrypted == record->second ? Verdict::Replace : Verdict::Keep;
}

RestoredFiles::Origin* RestoredFiles::Add(const wchar_t* cleanPath) {
    std::optional<FileId> clean;
    if (!Identify(cleanPath, clean)) {
        return nullptr;
    }
    return &origins.insert_or_assign(clean, std::nullopt).first->second;
}
