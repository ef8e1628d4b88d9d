#pragma once

#include <string>

#include "platform/win32.h"

// Makes a restoration all or nothing. Unless Commit() is called, the end of the guard leaves the clean path as the
// guard found it: what the engine wrote there is deleted, and a file that was there before is back.
class CleanFileGuard {
public:
    // `occupied` says that something exists at the path; a file is then moved aside within its folder.
    CleanFileGuard(std::wstring cleanPath, bool occupied);
    CleanFileGuard(const CleanFileGuard&) = delete;
    CleanFileGuard& operator=(const CleanFileGuard&) = delete;
    ~CleanFileGuard();

    // False when the path holds a folder, or a file that cannot be moved. It is untouched and must not be written.
    explicit operator bool() const { return error == ERROR_SUCCESS; }
    DWORD Error() const { return error; }

    // Keeps the restored file and deletes the one that it replaces.
    void Commit();

private:
    DWORD MoveAside();
    void LogLeftAside(DWORD reason) const;

    std::wstring cleanPath;
    std::wstring asidePath;  // empty when nothing was moved
    DWORD attributes = 0;
    DWORD error = ERROR_SUCCESS;
    bool committed = false;
};
