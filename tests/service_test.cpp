#include <optional>

#include "service/finish_request.h"
#include "service/init_request.h"
#include "service/request_sender.h"
#include "tests/support/fixtures.h"
#include "tests/support/hooks.h"

namespace {

using testing::FieldsAre;
using namespace std::string_literals;

class Service : public FrameTest {
protected:
    // The body of the one request since the last call, which must be a JSON POST to `path`.
    std::string TakeBody(const char* path) {
        // Taking the requests also empties the record, so a second call sees what arrived since.
        // With no request at all, at() throws instead of reading past the end.
        const auto requests = service->TakeRequests();
        EXPECT_THAT(requests, ElementsAre(FieldsAre("POST", path, "application/json", testing::_)));
        return requests.at(0).body;
    }

    // Optional, so that a test can shut the service down with reset or replace it, certificate
    // included, with emplace.
    std::optional<StandInService> service{std::in_place};
};

LONG WINAPI SomeWindows(RTL_OSVERSIONINFOW* info) {
    // The caller must fill in the size before the call: five fields of 4 bytes and 128 characters
    // of 2 make 276.
    EXPECT_EQ(info->dwOSVersionInfoSize, 276u);
    info->dwMajorVersion = 10;
    info->dwMinorVersion = 0;
    info->dwBuildNumber = 19045;
    return 0;
}

// The hook works for as long as the returned object lives, so the caller must keep it in a
// variable. Null plays a system without the function, and other names go to the real lookup.
GetProcAddressHook ProvideRtlGetVersion(void* function) {
    return GetProcAddressHook([function](HMODULE module, const char* name) {
        return name == "RtlGetVersion"s ? reinterpret_cast<FARPROC>(function) : GetProcAddress(module, name);
    });
}

TEST_F(Service, TheThreeBodiesArriveByteForByte) {
    const auto windows = ProvideRtlGetVersion(reinterpret_cast<void*>(&SomeWindows));
    // The suffix keeps the zero byte inside the string. Together with the quote, the backslash,
    // the line break and the é, it tests the escaping in the later bodies.
    const std::string objectId = "\"a\\é\0\"\n"s;
    service->SetAnswer(kInitPath, {objectId});
    service->SetAnswer(kKeysPath, {"the keys"});
    service->SetAnswer(kFinishPath, {"thanks"});

    // U+0141 has the low byte 0x41, so it arrives as the letter A.
    SendInitRequest(L"\u0141h\r\n", 0);  // only the low byte of a unit is sent
    EXPECT_EQ(TakeBody(kInitPath),
              R"({"extra_data":{"init_message":"Ah\r\n","os_arch":"x64","process_arch":"x64"},"gmid":"TBD",)"
              R"("init_result":0,"os_build":"19045","os_version":"10.0","tool_id":"0123456789abcdef01234567"})");

    EXPECT_EQ(engine.SendIntermediateRequest(L"data"), "the keys");
    EXPECT_EQ(TakeBody(kKeysPath), R"({"extra_data":{"decryptor_data":"data"},"object_id":"\"a\\é\u0000\"\n",)"
                                   R"("tool_id":"0123456789abcdef01234567"})");

    // More than 32 bits can hold, so a narrower counter would show in both the body and the log.
    engine.decryptedCount = 5'000'000'000;
    // Given out of order, because the log must list them by number.
    engine.failedFiles = {{10, L"ten"}, {2, L"two"}};
    SendFinishRequest();
    EXPECT_EQ(TakeBody(kFinishPath),
              R"({"extra_data":{"decrypted":5000000000,"failed":2,"skipped":0},"finish_result":1,)"
              R"("object_id":"\"a\\é\u0000\"\n","tool_id":"0123456789abcdef01234567"})");

    // The id must come back from the answer unchanged, with its zero byte and without escapes.
    EXPECT_EQ(engine.objectId, objectId);
    EXPECT_EQ(TakeLog(),
              L"Sending init request.\nDone.\nSending intermediate request.\nDone.\nSending finish request.\nDone.\n"
              L"\r\nTotal decrypted files: [5000000000]\r\n\r\n"
              L"\r\nFailed to decrypt the following [2] files:\r\n[      2] [two]\r\n[     10] [ten]\r\n");
}

TEST_F(Service, ReportsOtherSystems) {
    // Without RtlGetVersion both the version and the build are reported as unknown.
    const auto noVersion = ProvideRtlGetVersion(nullptr);
    const struct {
        WORD processor;
        BOOL answers, emulated;
        const char* facts;
    } cases[] = {
        {0, TRUE, FALSE, R"("os_arch":"x86","process_arch":"x86")"},
        {9, TRUE, TRUE, R"("os_arch":"x64","process_arch":"x86")"},
        {9, FALSE, TRUE, R"("os_arch":"x64","process_arch":"x64")"},
        {12, TRUE, FALSE, R"("os_arch":"unknown","process_arch":"unknown")"},
    };
    for (const auto& test : cases) {
        const GetNativeSystemInfoHook processor(
            [&](SYSTEM_INFO* info) { info->wProcessorArchitecture = test.processor; });
        const IsWow64ProcessHook emulation([&](HANDLE, BOOL* emulated) {
            *emulated = test.emulated;
            return test.answers;
        });
        SendInitRequest(L"", 1);
        EXPECT_THAT(TakeBody(kInitPath),
                    AllOf(HasSubstr(test.facts), HasSubstr(R"("os_build":"unknown","os_version":"unknown")")));
    }
}

TEST_F(Service, EachFailureGetsItsLineAndTheRunGoesOn) {
    const auto expectAllToFail = [&](const std::wstring& line, const std::string& partialReply = "") {
        // Set anew for each kind of failure. The id must survive a failed init request, and the
        // list must be emptied even though the finish request fails.
        engine.objectId = "earlier";
        engine.skippedFiles = {{1, L"one"}};
        SendInitRequest(L"", 1);
        // Whatever arrived before the connection broke is still handed to the caller.
        EXPECT_EQ(engine.SendIntermediateRequest(L""), partialReply);
        SendFinishRequest();

        EXPECT_EQ(engine.objectId, "earlier");
        EXPECT_THAT(engine.skippedFiles, IsEmpty());
        EXPECT_THAT(TakeLog(),
                    StartsWith(L"Sending init request.\n" + line + L"Init request failed.\n" +
                               L"Sending intermediate request.\n" + line + L"Intermediate request failed.\n" +
                               L"Sending finish request.\n" + line + L"\r\nTotal decrypted files: [0]"));
    };
    const auto answerAll = [&](const StandInService::Answer& answer) {
        for (const char* path : {kInitPath, kKeysPath, kFinishPath}) {
            service->SetAnswer(path, answer);
        }
    };

    // The body of an error answer is dropped, so the expected reply stays empty.
    answerAll({.body = "no", .status = 400});
    expectAllToFail(L"HTTP response error (probably invalid ID)\n");
    answerAll({.body = "half", .breakOff = true});
    expectAllToFail(L"Request failed: Failure when receiving data from the peer\n", "half");
    // Nothing listens at the address any more, so the connection itself fails.
    service.reset();
    expectAllToFail(L"Request failed: Couldn't connect to server\n");
    const CurlEasyInitHook noHandle([] { return nullptr; });
    expectAllToFail(L"Could not init curl!\n");
}

TEST_F(Service, AnEmptyObjectIdSilencesTheLaterRequests) {
    engine.objectId = "earlier";
    // The request succeeds, so its empty answer does replace the earlier id.
    service->SetAnswer(kInitPath, {""});
    SendInitRequest(L"", 1);

    EXPECT_EQ(engine.SendIntermediateRequest(L""), "");
    SendFinishRequest();

    // TakeBody expects exactly one request, which proves that the two later ones were not sent.
    TakeBody(kInitPath);
    EXPECT_EQ(TakeLog(), L"Sending init request.\nDone.\n\r\nTotal decrypted files: [0]\r\n\r\n");
}

TEST_F(Service, WhatCannotBeBuiltIsNotSent) {
    // The old content must be cleared even when the request is refused before it is sent.
    std::string reply = "stale";
    EXPECT_FALSE(engine.SendTelemetryRequest("{}", RequestType{3}, &reply));
    EXPECT_EQ(reply, "");
    EXPECT_EQ(TakeLog(), L"Unknown request type: 3\n");

    const std::wstring why = L"Request failed: Not sent, because its body is not valid UTF-8\n";
    // The euro sign is U+20AC. Its low byte 0xAC cannot stand alone in UTF-8.
    SendInitRequest(L"€", 0);
    EXPECT_EQ(TakeLog(), L"Sending init request.\n" + why + L"Init request failed.\n");
    engine.objectId = "\xFF";
    SendFinishRequest();
    EXPECT_THAT(TakeLog(), StartsWith(L"Sending finish request.\n" + why + L"\r\nTotal"));

    // Building the finish request now throws. The lists and the closing line must still reach the
    // log.
    engine.toolId = []() -> std::string { throw std::bad_alloc(); };
    engine.failedFiles = {{1, L"one"}};
    Finish();
    EXPECT_THAT(TakeLog(), EndsWith(L"[      1] [one]\r\nScan finished!\r\n"));
    EXPECT_THAT(service->TakeRequests(), IsEmpty());
}

TEST_F(Service, AReplyWithoutRoomFailsTheTransferWithoutThrowing) {
    std::string sink;
    // One byte more than a string can ever hold. The exception must not pass through libcurl's C
    // code, and a count of 0 tells libcurl that the write failed.
    EXPECT_EQ(AppendToString("x", 1, sink.max_size() + 1, &sink), 0u);
    EXPECT_EQ(AppendToString("x", 1, 1, nullptr), 0u);
}

TEST_F(Service, FollowsARedirectToHttpsOnly) {
    service->SetAnswer("/moved", {"final"});
    service->SetAnswer(kInitPath, {.body = "see there", .status = 302, .location = "/moved"});
    EXPECT_TRUE(engine.SendTelemetryRequest("{}", RequestType::Init, nullptr));
    // The body of the redirect itself must not end up in front of the final one.
    EXPECT_EQ(engine.objectId, "final");
    // Clears the two requests of the first half, so that TakeBody below counts from here.
    service->TakeRequests();

    // The stand-in would answer in the clear too, so only the library can be what stops this.
    SetEnvironmentVariableA("no_proxy", "127.0.0.1");
    service->SetAnswer(kInitPath, {.status = 307, .location = service->address + "/moved"});
    EXPECT_FALSE(engine.SendTelemetryRequest("{}", RequestType::Init, nullptr));
    SetEnvironmentVariableA("no_proxy", nullptr);
    EXPECT_EQ(TakeLog(), L"Request failed: Unsupported protocol\n");
    // Just the init request arrived, so the redirect was refused before its target was contacted.
    TakeBody(kInitPath);
}

TEST_F(Service, FollowsThirtyRedirectsAndNoMore) {
    // A chain and not a loop, so that a missing limit fails the test instead of hanging it.
    const auto hop = [](int remaining) { return "/hop" + std::to_string(remaining); };
    service->SetAnswer(hop(0), {"final"});
    for (int remaining = 1; remaining <= 30; ++remaining) {
        service->SetAnswer(hop(remaining), {.status = 307, .location = hop(remaining - 1)});
    }

    // The init answer is the first redirect and hops 29 to 1 add 29 more, which makes 30. Starting
    // at hop 30 makes 31, one too many.
    service->SetAnswer(kInitPath, {.status = 307, .location = hop(29)});
    EXPECT_TRUE(engine.SendTelemetryRequest("{}", RequestType::Init, nullptr));
    EXPECT_EQ(engine.objectId, "final");

    service->SetAnswer(kInitPath, {.status = 307, .location = hop(30)});
    EXPECT_FALSE(engine.SendTelemetryRequest("{}", RequestType::Init, nullptr));
    EXPECT_EQ(TakeLog(), L"Request failed: Number of redirects hit maximum amount\n");
}

// Wine's own TLS accepts any certificate. Given a file of trusted ones, libcurl does the checking itself, but only as
// far as the library has asked for it.
TEST_F(Service, VerifiesTheCertificateAndItsHostName) {
    const auto sendTrusting = [&](const std::string& certificate) {
        const std::string file = ToLowBytes(folder.Add(L"trusted.pem", certificate));
        const CurlEasyInitHook trust([&] {
            // The options are set on the handle before the library gets it, so whatever the
            // library sets itself still applies on top.
            CURL* curl = curl_easy_init();
            curl_easy_setopt(curl, CURLOPT_CAINFO, file.c_str());
            curl_easy_setopt(curl, CURLOPT_SSL_OPTIONS, long{CURLSSLOPT_NO_REVOKE});
            return curl;
        });
        engine.SendTelemetryRequest("{}", RequestType::Init, nullptr);
        // The log and the number of requests that got through tell more than the return value.
        return std::pair(TakeLog(), service->TakeRequests().size());
    };
    const auto refused = Pair(L"Request failed: SSL peer certificate or SSH remote key was not OK\n", 0);

    // A copy, because emplace below destroys the service that owns the original.
    const std::string firstCertificate = service->certificate;
    EXPECT_THAT(sendTrusting(firstCertificate), Pair(L"", 1));
    service.emplace();
    EXPECT_THAT(sendTrusting(firstCertificate), refused);
    // This certificate is the trusted one, but it names another host, so the name alone must cause
    // the refusal.
    service.emplace("elsewhere.invalid");
    EXPECT_THAT(sendTrusting(service->certificate), refused);
}

}  // namespace
