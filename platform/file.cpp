/*
 * Wraps Win32 file calls so that a failure shows in the return value and its code stays readable
 * in Error(). The factory functions differ in access, sharing and disposition, and they meet in
 * one constructor; later operations work on the handle it opened. Results pass through Check,
 * which stores the code of a failure and leaves an earlier one in place on success.
 */
#include "platform/file.h"

File File::OpenForReading(const wchar_t* path, DWORD shareMode) {
    return File(path, GENERIC_READ, shareMode, OPEN_EXISTING, 0);
}

File File::CreateForWriting(const wchar_t* path) {
    return File(path, GENERIC_WRITE, 0, CREATE_ALWAYS, 0);
}

File File::OpenForWriting(const wchar_t* path) {
    // OPEN_ALWAYS starts at the beginning of an existing file, so whoever appends must seek to the
    // end first, as WriteLog does.
    return File(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL);
}

File File::OpenForId(const wchar_t* path) {
    // Zero access and full sharing let it open files that others are using; the backup flag is
    // what makes Windows open a folder.
    return File(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                FILE_FLAG_BACKUP_SEMANTICS);
}

File::File(const wchar_t* path, DWORD access, DWORD shareMode, DWORD disposition, DWORD flags)
    : handle(CreateFileW(path, access, shareMode, nullptr, disposition, flags, nullptr)) {
    Check(static_cast<bool>(handle));
}

bool File::Check(bool succeeded) {
    // The code is read on failure alone, because a successful CreateFileW with OPEN_ALWAYS also
    // sets one, ERROR_ALREADY_EXISTS.
    if (!succeeded) {
        error = GetLastError();
    }
    return succeeded;
}

std::optional<int64_t> File::Size() {
    LARGE_INTEGER size;
    if (!Check(GetFileSizeEx(handle.Get(), &size))) {
        return std::nullopt;
    }
    return size.QuadPart;
}

std::optional<FileId> File::Id() {
    BY_HANDLE_FILE_INFORMATION info;
    // An index of zero counts as no number and leaves Error() unchanged, which lets Identify tell
    // it from a failed query.
    if (!Check(GetFileInformationByHandle(handle.Get(), &info)) ||
        (info.nFileIndexHigh == 0 && info.nFileIndexLow == 0)) {
        return std::nullopt;
    }
    return FileId{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

bool File::Seek(int64_t offset, DWORD origin) {
    return Check(SetFilePointerEx(handle.Get(), LARGE_INTEGER{.QuadPart = offset}, nullptr, origin));
}

std::optional<size_t> File::ReadSome(std::span<BYTE> buffer) {
    DWORD delivered = 0;
    if (!Check(ReadFile(handle.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &delivered, nullptr))) {
        return std::nullopt;
    }
    return delivered;
}

bool File::ReadAtLeast(size_t least, std::span<BYTE> buffer) {
    const std::optional<size_t> delivered = ReadSome(buffer);
    return delivered && Check(*delivered >= least);
}

bool File::Write(std::span<const BYTE> bytes) {
    DWORD written = 0;
    return Check(WriteFile(handle.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                 written == bytes.size());
}

std::optional<FileId> IdOf(const wchar_t* path) {
    File file = File::OpenForId(path);
    return file ? file.Id() : std::nullopt;
}

bool ForceDeleteFile(const wchar_t* path) {
    // DeleteFileW refuses a read-only file, so the attributes are reset first. That result is
    // ignored, as the deletion decides the outcome.
    SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    return DeleteFileW(path);
}
