#include "frame/exports.h"
#include "frame/log.h"
#include "service/finish_request.h"

void Finish() noexcept {
    SendFinishRequest();
    WriteLog(GetLogPath(), L"Scan finished!\r\n");
}
