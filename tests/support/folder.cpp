#include "tests/support/folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win32.h"

namespace fs = std::filesystem;

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream file(fs::path(path), std::ios::binary);
    file.exceptions(std::ios::failbit | std::ios::badbit);
    file << bytes;
}

std::string ReadBytes(const std::wstring& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(fs::path(path), std::ios::binary).rdbuf();
    return bytes.str();
}

Folder::Folder() {
    static int count = 0;
    path = fs::current_path() / ("folder" + std::to_string(++count));
    fs::create_directory(path);
}

std::wstring Folder::Add(const std::wstring& name, const std::string& bytes) const {
    WriteBytes(*this / name, bytes);
    return *this / name;
}

Snapshot Folder::Look() const {
    Snapshot snapshot;
    for (const fs::path& entry : fs::recursive_directory_iterator(path)) {
        const std::string bytes = ReadBytes(entry);
        snapshot[entry.native().substr(path.size() + 1)] =
            "attributes " + std::to_string(GetFileAttributesW(entry.c_str())) + ", size " +
            std::to_string(bytes.size()) + ", hash " + std::to_string(std::hash<std::string>()(bytes));
    }
    return snapshot;
}

bool Folder::HoldsExactly(const std::map<std::wstring, std::string>& files) const {
    std::map<std::wstring, std::string> held;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path)) {
        if (!entry.is_directory()) {
            held[entry.path().native().substr(path.size() + 1)] = ReadBytes(entry.path());
        }
    }
    return held == files;
}
