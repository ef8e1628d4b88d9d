// The pieces of a path, as text: nothing is looked up, and only a backslash separates.
#pragma once

#include <string_view>

// Up to and including the last backslash; empty when there is none.
inline std::wstring_view FolderOf(std::wstring_view path) {
    const size_t backslash = path.rfind(L'\\');
    return backslash == path.npos ? std::wstring_view() : path.substr(0, backslash + 1);
}

// From the last dot to the end, wherever that dot is; empty when there is none.
inline std::wstring_view FromLastDot(std::wstring_view path) {
    const size_t dot = path.rfind(L'.');
    return dot == path.npos ? std::wstring_view() : path.substr(dot);
}
