// A scan location is a folder, or the word that stands for every suitable drive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

constexpr std::wstring_view kWholeSystem = L"SYSTEM";

// The suitable drives as they are now, or else the one folder, unchanged.
std::vector<std::wstring> FoldersToSearch(std::wstring_view location);
