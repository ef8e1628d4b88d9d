#pragma once

#include <string>
#include <vector>

#include "platform/folder_walk.h"

// The files to offer, listed beforehand because restoring changes the folders that a walk would still be reading.
inline std::vector<std::wstring> ListFiles(const std::wstring& folder) {
    std::vector<std::wstring> files;
    WalkFiles(folder, [&](const std::wstring& path) {
        files.push_back(path);
        return Walk::Continue;
    });
    return files;
}
