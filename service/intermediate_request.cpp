/*
 * Sends the engine's data to the service in the middle of a run and returns the reply. It depends
 * on the object id from the init request: without one, nothing is sent and the result is empty.
 */
#include "frame/decrypto_interface.h"
#include "frame/log.h"
#include "platform/text.h"
#include "service/request_sender.h"

std::string DecryptoInterface::SendIntermediateRequest(std::wstring decryptorData) {
    if (objectId.empty()) {
        return {};
    }
    nlohmann::json body;
    body["extra_data"]["decryptor_data"] = ToLowBytes(decryptorData);
    body["object_id"] = objectId;
    body["tool_id"] = GetToolId();

    WriteLog(GetLogPath(), L"Sending intermediate request.\n");
    std::string reply;
    if (!SendJsonRequest(*this, body, RequestType::Intermediate, &reply)) {
        WriteLog(GetLogPath(), L"Intermediate request failed.\n");
    }
    return reply;
}
