#pragma once

#include "frame/host_records.h"

// The end of Init for an engine that asks for a pre-scan: finds its files, shows it the list and tests the key.
// True when the run may go on; otherwise `result` holds Init's answer.
bool RunPreScanStage(InitResult& result, const wchar_t* scanPath);
