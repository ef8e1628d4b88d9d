#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Tests the run's key: restores `files` in turn until five of them begin as files of their type do. Returns 1 then,
// and 0 when the list runs out, more than 100 fail, or the engine cannot split a path. Either way every folder is
// left holding what it held before.
int32_t ProbeDecryption(std::vector<std::wstring> files);
