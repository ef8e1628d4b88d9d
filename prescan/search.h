#pragma once

#include <cstdint>

// Adds the scan location's encrypted files to the engine's `foundFiles`, and ends the open log line with the size of
// that whole list, earlier searches included. Returns 1 unless the list is empty.
int32_t FindEncryptedFiles(const wchar_t* location);
