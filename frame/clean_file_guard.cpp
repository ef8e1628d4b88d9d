#include "frame/clean_file_guard.h"

#include <algorithm>

#include "frame/log.h"
#include "platform/file.h"
#include "platform/path.h"

namespace {

constexpr unsigned kNamesToTry = 1000;

// A path in the same folder whose name is "~replaced-<number>", or as much of that name's end as fits: the path is
// within MAX_PATH, or else no longer than `path` itself.
std::wstring AsidePath(std::wstring_view path, unsigned number) {
    const std::wstring_view folder = FolderOf(path);
    const size_t room = std::max<size_t>(path.size(), MAX_PATH - 1) - folder.size();
    const std::wstring name = L"~replaced-" + std::to_wstring(number);
    return std::wstring(folder) + name.substr(name.size() - std::min(name.size(), room));
}

// The error of the call that has just failed; never zero, which would pass for success.
DWORD FailureCode() {
    const DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE;
}

}  // namespace

CleanFileGuard::CleanFileGuard(std::wstring cleanPath) : cleanPath(std::move(cleanPath)) {
    if (!PathFileExistsW(this->cleanPath.c_str())) {
        // That is also the answer of a failing disk or network, behind which the user's file may well be there.
        const DWORD reason = FailureCode();
        if (reason != ERROR_FILE_NOT_FOUND && reason != ERROR_PATH_NOT_FOUND && reason != ERROR_INVALID_NAME) {
            error = reason;
        }
    } else {
        present = true;
    }
}

void CleanFileGuard::Overwrite() {
    error = MoveAside();
    present = false;  // not before: if MoveAside throws, the destructor must leave the file alone
}

DWORD CleanFileGuard::MoveAside() {
    attributes = GetFileAttributesW(cleanPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return FailureCode();
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return ERROR_ACCESS_DENIED;  // what Windows says when a folder is opened as a file
    }

    for (unsigned number = 0; number < kNamesToTry; ++number) {
        std::wstring candidate = AsidePath(cleanPath, number);
        // Trying the move is not test enough: one onto the file's own name would succeed and move nothing.
        if (PathFileExistsW(candidate.c_str())) {
            continue;
        }
        if (!MoveFileExW(cleanPath.c_str(), candidate.c_str(), 0)) {
            return FailureCode();
        }
        asidePath = std::move(candidate);
        return ERROR_SUCCESS;
    }
    return ERROR_ALREADY_EXISTS;
}

void CleanFileGuard::Commit() {
    committed = true;
    if (!asidePath.empty() && !ForceDeleteFile(asidePath.c_str())) {
        LogLeftAside(GetLastError());
    }
}

CleanFileGuard::~CleanFileGuard() {
    if (committed || !*this) {
        return;
    }
    DeleteFileW(cleanPath.c_str());
    if (asidePath.empty()) {
        return;
    }
    if (MoveFileExW(asidePath.c_str(), cleanPath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        SetFileAttributesW(cleanPath.c_str(), attributes);  // a rename sets the archive attribute
    } else {
        LogLeftAside(GetLastError());
    }
}

void CleanFileGuard::LogLeftAside(DWORD reason) const {
    WriteLog(GetLogPath(), L"The earlier %s is left as %s (Error == %X)\r\n", cleanPath.c_str(), asidePath.c_str(),
             reason);
}
