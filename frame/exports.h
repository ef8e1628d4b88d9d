// The library's four exports. A run is Init, ScanFile for each file, and Finish, all called one at a time.
// No exception leaves them. The records that they return come from VirtualAlloc and belong to the host.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/host_records.h"

// ScanFile's results.
constexpr int32_t kFileRestored = 1;   // or there was nothing to do: the clean path is the offered path
constexpr int32_t kFileLeftAlone = 0;  // not this family's, or its clean file exists and may not be overwritten
constexpr int32_t kFileFailed = -1;
constexpr int32_t kFileFailedWithEngineCode = 2;

extern "C" {

// Describes the engine and its options. Null when the record cannot be made.
InfoRecord* GetInfo() noexcept;

// Starts a run. `options` holds one value for each option name, nonzero for chosen. `scanPath` is a folder or
// "SYSTEM", in a buffer of at least 7 units: choosing the whole-system option writes "SYSTEM" into it. The other
// arguments go to the engine and may be null. Null when the record cannot be allocated.
InitResult* Init(const std::vector<int32_t>* options, wchar_t* scanPath, const wchar_t* auxText1,
                 const wchar_t* auxText2, void* hostContext) noexcept;

// Restores the file at the full path `path` if the family encrypted it.
int32_t ScanFile(const wchar_t* path) noexcept;

// Ends the run: reports it to the service and writes the summary into the log.
void Finish() noexcept;
}

// The number that the next recognised file gets. It runs on from one run to the next.
extern uint32_t g_fileCounter;
