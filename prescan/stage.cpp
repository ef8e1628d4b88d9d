/*
 * Runs three steps in a fixed order: the search fills the engine's `foundFiles`, the engine
 * processes that list, and the probe decrypts files from it. The first step that fails puts its
 * answer into `result` and ends the stage.
 */
#include "prescan/stage.h"

#include "frame/decrypto_interface.h"
#include "frame/log.h"
#include "prescan/probe.h"
#include "prescan/search.h"

bool RunPreScanStage(InitResult& result, const wchar_t* scanPath) {
    WriteLog(GetLogPath(), L"\r\nSearching for encrypted files ... ");
    if (!FindEncryptedFiles(scanPath)) {
        result.status = kStatusNothingToDo;
        return false;
    }
    if (!g_engine->ProcessFileList()) {
        result.SetError(L"File list process [ERR]!\r\n");
        return false;
    }
    if (!ProbeDecryption(g_engine->foundFiles)) {
        WriteLog(GetLogPath(), L"\r\nIf you need further assistance, please contact Corvanta Labs!\r\n");
        result.SetError(L"Decryption TEST FAILED!");
        return false;
    }
    return true;
}
