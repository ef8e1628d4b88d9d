// Wide text, handled unit by unit and without regard to any locale.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

// Copies `text` and a terminating zero to the start of `buffer`, cutting the text to fit.
inline void CopyText(std::wstring_view text, std::span<wchar_t> buffer) {
    buffer[text.copy(buffer.data(), buffer.size() - 1)] = L'\0';
}

inline std::wstring ToAsciiLower(std::wstring_view text) {
    std::wstring lower(text);
    std::ranges::transform(lower, lower.begin(),
                           [](wchar_t unit) { return unit >= L'A' && unit <= L'Z' ? unit - L'A' + L'a' : unit; });
    return lower;
}

inline std::wstring ToAsciiUpper(std::wstring_view text) {
    std::wstring upper(text);
    std::ranges::transform(upper, upper.begin(),
                           [](wchar_t unit) { return unit >= L'a' && unit <= L'z' ? unit - L'a' + L'A' : unit; });
    return upper;
}

// Keeps the low byte of each unit.
inline std::string ToLowBytes(std::wstring_view text) {
    return std::string(text.begin(), text.end());
}
