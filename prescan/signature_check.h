#pragma once

#include <string_view>

// Whether the signature table has a row for this extension, given with its dot and in any case.
bool HasKnownSignature(std::wstring_view extension);

// Whether the file begins with a signature listed for its extension. When it does not, the reason ends the open
// log line.
bool CheckFileSignature(const wchar_t* path);
