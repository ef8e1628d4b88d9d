#pragma once

#include <cstdint>
#include <string>

// Reports the start of a run, with a few facts about the system. `initOutcome` is 1 when the engine accepted the run
// and 0 when not. The service's answer becomes the engine's object id.
void SendInitRequest(std::wstring initMessage, int32_t initOutcome);
