#pragma once

#include <map>
#include <string>

// Writes a whole file, and the folders above it.
void WriteBytes(const std::wstring& path, const std::string& bytes);
// Empty when the file cannot be read.
std::string ReadBytes(const std::wstring& path);

// Everything below a folder by its relative name, each with its attributes, size and a hash of its contents.
using Snapshot = std::map<std::wstring, std::string>;

// A new, empty folder in the harness's scratch folder. No dot occurs in its path.
class Folder {
public:
    Folder();

    std::wstring operator/(const std::wstring& name) const { return path + L'\\' + name; }
    // Returns the file's path.
    std::wstring Add(const std::wstring& name, const std::string& bytes) const;

    Snapshot Look() const;
    // Whether it holds these files, with these contents, and no other.
    bool HoldsExactly(const std::map<std::wstring, std::string>& files) const;

    std::wstring path;
};
