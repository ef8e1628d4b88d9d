#pragma once

#include <string>

#include "platform/win32.h"

// Makes a restoration all or nothing. Unless Commit() is called, the end of the guard leaves the clean path as the
// guard found it: what the engine wrote there is deleted, and a file that was there before is back.
class CleanFileGuard {
public:
    explicit CleanFileGuard(std::wstring cleanPath);
    CleanFileGuard(const CleanFileGuard&) = delete;
    CleanFileGuard& operator=(const CleanFileGuard&) = delete;
    ~CleanFileGuard();

    // False when the path is not known to be free. Whatever it holds is untouched, and it must not be written.
    explicit operator bool() const { return !present && error == ERROR_SUCCESS; }
    // Something is there, and Overwrite() has not been called.
    bool Present() const { return present; }
    // Why the path could not be examined or cleared; a folder never is.
    DWORD Error() const { return error; }

    // Moves what is Present() aside within its folder.
    void Overwrite();
    // Keeps the restored file and deletes the one that it replaces.
    void Commit();

private:
    DWORD MoveAside();
    void LogLeftAside(DWORD reason) const;

    std::wstring cleanPath;
    std::wstring asidePath;  // empty when nothing was moved
    DWORD attributes = 0;
    DWORD error = ERROR_SUCCESS;
    bool present = false;
    bool committed = false;
};
