// The Windows headers. Include them through this file only.
#pragma once

#include <windows.h>

#include <shlwapi.h>
#include <wincrypt.h>

// Windows defines this name for its Encrypting File System, which would rename the engine's own operation.
#undef DecryptFile
