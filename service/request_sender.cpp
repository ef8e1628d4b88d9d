// The one place where the library talks to the network.
#include "service/request_sender.h"

#include <curl/curl.h>

#include <optional>

#include "frame/log.h"
#include "settings.h"

namespace {

constexpr long kMostRedirects = 30;

const char* PathOf(RequestType type) {
    switch (type) {
        case RequestType::Init:
            return "/tool-telemetry-api/v1/init";
        case RequestType::Intermediate:
            return "/tool-telemetry-api/v1/intermediate";
        case RequestType::Finish:
            return "/tool-telemetry-api/v1/finish";
    }
    return nullptr;
}

// One transfer, with nothing of libcurl left over afterwards. Empty when libcurl gave no handle.
// Nothing in here can throw, so the clean-up is always reached.
std::optional<CURLcode> Post(const std::string& address, const std::string& body, std::string& reply) noexcept {
    curl_global_init(CURL_GLOBAL_ALL);
    CURL* curl = curl_easy_init();
    if (!curl) {
        curl_global_cleanup();
        return std::nullopt;
    }

    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendToString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Replies carry private keys, so a redirect must not lead out of TLS.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // Left to itself, libcurl would follow a loop for ever.
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMostRedirects);

    const CURLcode code = curl_easy_perform(curl);

    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    curl_global_cleanup();
    return code;
}

}  // namespace

size_t AppendToString(const char* data, size_t size, size_t count, void* sink) noexcept {
    if (!sink) {
        return 0;
    }
    try {
        static_cast<std::string*>(sink)->append(data, size * count);
        return size * count;
    } catch (const std::exception&) {
        return 0;
    }
}

bool DecryptoInterface::SendTelemetryRequest(std::string body, RequestType type, std::string* reply) {
    static std::string ownReply;
    ownReply.clear();
    std::string& answer = reply ? *reply : ownReply;
    answer.clear();

    const char* path = PathOf(type);
    if (!path) {
        WriteLog(GetLogPath(), L"Unknown request type: %d\n", static_cast<int32_t>(type));
        return false;
    }

    const std::optional<CURLcode> code = Post(std::string(kServiceAddress) + path, body, answer);
    if (!code) {
        WriteLog(GetLogPath(), L"Could not init curl!\n");
        return false;
    }
    if (*code == CURLE_HTTP_RETURNED_ERROR) {
        WriteLog(GetLogPath(), L"HTTP response error (probably invalid ID)\n");
        return false;
    }
    if (*code != CURLE_OK) {
        LogRequestFailure(curl_easy_strerror(*code));
        return false;
    }
    if (type == RequestType::Init) {
        objectId = answer;
    }
    return true;
}

bool SendJsonRequest(DecryptoInterface& engine, const nlohmann::json& body, RequestType type, std::string* reply) {
    std::string text;
    try {
        text = body.dump();
    } catch (const nlohmann::json::type_error&) {
        // The exception's own text quotes the offending byte, which may be from a reply.
        LogRequestFailure("Not sent, because its body is not valid UTF-8");
        return false;
    }
    if (!engine.SendTelemetryRequest(std::move(text), type, reply)) {
        return false;
    }
    WriteLog(GetLogPath(), L"Done.\n");
    return true;
}

void LogRequestFailure(const char* reason) noexcept {
    WriteLog(GetLogPath(), L"Request failed: %S\n", reason);
}
