/*
 * Closes a run: the restored files are forgotten first, then the service is told and the log gets
 * its last line.
 */
#include "frame/exports.h"
#include "frame/log.h"
#include "frame/restored_files.h"
#include "service/finish_request.h"

void Finish() noexcept {
    g_restoredFiles = {};
    SendFinishRequest();
    WriteLog(GetLogPath(), L"Scan finished!\r\n");
}
