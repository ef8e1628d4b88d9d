/*
 * Starts a run and reports its outcome in a record for the host. The engine is first offered the
 * options and the location, then the service is told whether it accepted, and after an acceptance
 * the engine finishes its preparation and may search for files. The three steps share the result
 * record: an error message from the first is what the start request carries. The options and the
 * log path are set before the location is checked, so that a refusal can be logged.
 */
#include <ctime>
#include <cwchar>
#include <new>

#include "frame/decrypto_interface.h"
#include "frame/exports.h"
#include "frame/log.h"
#include "frame/restored_files.h"
#include "frame/scan_location.h"
#include "platform/text.h"
#include "platform/virtual_memory.h"
#include "prescan/stage.h"
#include "service/init_request.h"

namespace {

constexpr wchar_t kInitFailed[] = L"Initialization FAILED!";

// A null pointer can neither become a std::wstring nor be relied on as a %s argument.
const wchar_t* OrEmpty(const wchar_t* text) {
    return text ? text : L"";
}

// With a whole-system choice, options {1, 0, 1} mean whole system, do not keep, overwrite; without
// one, {1, 0} mean keep, do not overwrite. A value missing from a short list counts as not chosen.
void ApplyOptions(DecryptoInterface& engine, const std::vector<int32_t>& options, wchar_t* scanPath) {
    const auto chosen = [&](size_t index) { return index < options.size() && options[index] != 0; };

    size_t next = 0;
    // The index moves on only when the engine has this option, and before `scanPath` is tested, so
    // a null path does not shift the two choices that follow.
    if (engine.HasSystemScanOption() && chosen(next++) && scanPath) {
        CopyText(kWholeSystem, {scanPath, kWholeSystem.size() + 1});
    }
    engine.keepEncryptedFiles = chosen(next);
    engine.overwriteCleanFiles = chosen(next + 1);
}

void StartLog(DecryptoInterface& engine) {
    GetLogPath() = ChooseLogPath();

    const __time64_t now = _time64(nullptr);
    const tm* localTime = _localtime64(&now);
    WriteLog(GetLogPath(), L"\r\nDecryptor Started at %S\r\n\r\n", localTime ? asctime(localTime) : "");
    WriteLog(GetLogPath(), L"%s\n", engine.GetDescription());
}

bool IsValidLocation(const wchar_t* location) {
    // The word is compared by content and case. A path that begins with a dot, such as `..\data`,
    // is refused even when it exists.
    return location == kWholeSystem || (PathFileExistsW(location) && location[0] != L'.');
}

// All that comes before the start request. True when the engine has accepted the run; else `result` says why not.
bool OfferRun(DecryptoInterface& engine, const std::vector<int32_t>& options, wchar_t* scanPath,
              const wchar_t* auxText1, const wchar_t* auxText2, void* hostContext, InitResult& result) {
    g_restoredFiles = {};  // the last run may have ended without Finish
    ApplyOptions(engine, options, scanPath);
    StartLog(engine);

    if (!scanPath || !IsValidLocation(scanPath)) {
        WriteLog(GetLogPath(), L"Invalid path: [%s]\r\n", OrEmpty(scanPath));
        result.SetError(L"Invalid Scan Path!\r\n");
        return false;
    }
    if (!engine.SetParameters(options, scanPath, OrEmpty(auxText1), OrEmpty(auxText2), hostContext, &result)) {
        WriteLog(GetLogPath(), L"[ERR:Init]\r\n");
        // A message that the engine left is kept, together with its status.
        if (result.statusMessage[0] == L'\0') {
            result.SetError(kInitFailed);
        }
        return false;
    }
    return true;
}

// All that comes after the start request, whose reply the engine needs in order to ask for keys.
void PrepareRun(DecryptoInterface& engine, const wchar_t* scanPath, InitResult& result) {
    if (!engine.FullInitialise()) {
        result.SetError(L"Full initialisation failed. Check log for more details!\r\n");
        return;
    }
    // When the stage returns false, `result` goes to the host as it stands, without the ready
    // status.
    if (engine.GetPreScan() && !RunPreScanStage(result, scanPath)) {
        return;
    }
    WriteLog(GetLogPath(), L"\r\nDecrypt Files ... \r\n\r\n");
    result.status = kStatusReady;
}

}  // namespace

InitResult* Init(const std::vector<int32_t>* options, wchar_t* scanPath, const wchar_t* auxText1,
                 const wchar_t* auxText2, void* hostContext) noexcept {
    VirtualMemory memory = AllocateVirtualMemory(sizeof(InitResult));
    if (!memory) {
        return nullptr;
    }
    // From here on the record is the host's, so later failures are written into it instead of
    // returning null.
    InitResult& result = *new (memory.Detach()) InitResult();
    DecryptoInterface& engine = *g_engine;

    // Two guarded halves, so that the service hears of the start however the first one ends.
    bool accepted = false;
    try {
        accepted = OfferRun(engine, options ? *options : std::vector<int32_t>(), scanPath, auxText1, auxText2,
                            hostContext, result);
    } catch (...) {
        result.SetError(kInitFailed);
    }
    try {
        // The bounded length keeps the read inside the buffer even if a message fills it without a
        // terminator.
        SendInitRequest({result.statusMessage, wcsnlen(result.statusMessage, std::size(result.statusMessage))},
                        accepted);
        if (accepted) {
            PrepareRun(engine, scanPath, result);
        }
    } catch (...) {
        result.SetError(kInitFailed);
    }
    return &result;
}
