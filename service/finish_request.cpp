/*
 * Ends a run in two parts: a report of the counts to the service, then a summary in the log. The
 * report must come first, because writing the summary empties the lists that it counts.
 */
#include "service/finish_request.h"

#include "frame/log.h"
#include "service/request_sender.h"

namespace {

void ReportCounts(DecryptoInterface& engine) {
    nlohmann::json body;
    body["extra_data"]["decrypted"] = engine.decryptedCount;
    body["extra_data"]["failed"] = engine.failedFiles.size();
    body["extra_data"]["skipped"] = engine.skippedFiles.size();
    body["finish_result"] = 1;
    body["object_id"] = engine.objectId;
    body["tool_id"] = engine.GetToolId();

    WriteLog(GetLogPath(), L"Sending finish request.\n");
    SendJsonRequest(engine, body, RequestType::Finish, nullptr);
}

// `headerFormat` must take exactly one value, the number of files. An empty list leaves no header
// behind, and clearing keeps a second call from listing the same files again.
void LogAndEmpty(FileList& files, const wchar_t* headerFormat) {
    if (files.empty()) {
        return;
    }
    WriteLog(GetLogPath(), headerFormat, files.size());
    for (const auto& [fileNumber, path] : files) {
        WriteLog(GetLogPath(), L"[%7d] [%s]\r\n", fileNumber, path.c_str());
    }
    files.clear();
}

}  // namespace

void SendFinishRequest() noexcept {
    DecryptoInterface& engine = *g_engine;
    // The id is the service's reply to the init request, so it is empty when that request failed.
    if (!engine.objectId.empty()) {
        // Building the JSON can throw, and an exception leaving this noexcept function would
        // terminate the process.
        try {
            ReportCounts(engine);
        } catch (...) {
            // The summary is the user's only list of the files that still need attention, so it must follow.
            LogRequestFailure("Unexpected error");
        }
    }

    WriteLog(GetLogPath(), L"\r\nTotal decrypted files: [%I64u]\r\n\r\n", engine.decryptedCount);
    LogAndEmpty(engine.failedFiles, L"\r\nFailed to decrypt the following [%I64u] files:\r\n");
    LogAndEmpty(engine.skippedFiles,
                L"\r\nFor the following [%I64u] files, we found their not encrypted equivalent and decryption is not "
                L"necessary, please check:\r\n");
}
