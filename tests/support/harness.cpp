#include "tests/support/harness.h"

#include <curl/curl.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/text.h"
#include "service/request_sender.h"
#include "tests/support/hooks.h"

using nlohmann::json;

namespace {

std::string Call(const std::string& method, const json& arguments = json::object()) {
    const char* harness = std::getenv("TORVASK_TEST_HARNESS");
    if (!harness) {
        throw std::runtime_error("These tests need their harness: run them with scripts/test.");
    }
    const std::string body = arguments.dump();
    std::string reply;

    CURL* curl = __real_curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, (harness + ('/' + method)).c_str());
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendToString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);

    if (code != CURLE_OK) {
        throw std::runtime_error("The harness failed in " + method + ": " + curl_easy_strerror(code));
    }
    return reply;
}

}  // namespace

Sample MakeSample(size_t size, Layout layout, const std::string& head) {
    const std::string both =
        Call("sample", {{"size", size}, {"version", layout.version}, {"marker_at", layout.markerAt}, {"head", head}});
    return {both.substr(0, size), both.substr(size)};
}

std::string RightKey() {
    return Call("right_key");
}

std::string WrongKey(int bits) {
    return Call("new_key", {{"bits", bits}});
}

void MakeFolderLink(const std::wstring& path, const std::wstring& target) {
    Call("link", {{"path", ToLowBytes(path)}, {"target", ToLowBytes(target)}});
}

StandInService::StandInService(const std::string& host) {
    const json started = json::parse(Call("start_service", {{"host", host}}));
    address = started["address"];
    certificate = started["certificate"];
    previousProxy = std::getenv("https_proxy");
    _putenv_s("https_proxy", address.c_str());
}

StandInService::~StandInService() {
    _putenv_s("https_proxy", previousProxy.c_str());
    Call("stop_service");
}

void StandInService::SetAnswer(const std::string& path, const Answer& answer) {
    Call("answer", {{"path", path},
                    {"body", std::vector<uint8_t>(answer.body.begin(), answer.body.end())},
                    {"status", answer.status},
                    {"location", answer.location},
                    {"break_off", answer.breakOff}});
}

void StandInService::OfferKeys(const std::vector<std::string>& keys) {
    SetAnswer(kKeysPath, {json{{"message", keys}}.dump()});
}

std::vector<StandInService::Request> StandInService::TakeRequests() {
    std::vector<Request> requests;
    for (const json& request : json::parse(Call("received"))) {
        requests.push_back({request["method"], request["path"], request["content_type"], request["body"]});
    }
    return requests;
}
