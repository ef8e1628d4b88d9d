#include <nlohmann/json.hpp>
#include <regex>

#include "tests/support/fixtures.h"

namespace {

class RunStart : public FrameTest {
protected:
    // "init_result:init_message" of each start request since the last call.
    std::vector<std::string> TakeReports() {
        std::vector<std::string> reports;
        for (const auto& request : service.TakeRequests()) {
            const auto body = nlohmann::json::parse(request.body);
            reports.push_back(body["init_result"].dump() + ':' + std::string(body["extra_data"]["init_message"]));
        }
        return reports;
    }

    StandInService service;
};

TEST_F(RunStart, HandsOverTheParametersAndReportsBeforeTheEngineInitialises) {
    const std::vector<int32_t> options = {0, 0, 9, 9};
    std::string idSeenByEngine;
    engine.initialise = [&] {
        idSeenByEngine = engine.objectId;
        return 1;
    };

    const InitResult* result = Init(&options, folder.path.data(), L"one", nullptr, this);

    EXPECT_EQ(result->status, 1);
    EXPECT_STREQ(result->statusMessage, L"");
    EXPECT_THAT(engine.received, testing::FieldsAre(options, folder.path, L"one", L"", this));
    EXPECT_EQ(idSeenByEngine, "stand-in-run");
    EXPECT_THAT(TakeReports(), ElementsAre("1:"));
    const std::wregex startTime(LR"(\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4})");
    EXPECT_EQ(std::regex_replace(TakeLog(), startTime, L"<time>"),
              L"\r\nDecryptor Started at <time>\n\r\n\r\nEmpty description\nSending init request.\nDone.\n"
              L"\r\nDecrypt Files ... \r\n\r\n");
}

TEST_F(RunStart, MapsTheOptions) {
    const struct {
        int32_t offersSystem;
        std::vector<int32_t> options;
        bool wholeSystem;
        int32_t keep, overwrite;
    } cases[] = {
        {1, {5, -1, 0}, true, 1, 0}, {1, {0, 0, 7}, false, 0, 1}, {0, {2, 0}, false, 1, 0},
        {0, {0, 2}, false, 0, 1},    {1, {0, 1}, false, 1, 0},    {1, {}, false, 0, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.options));
        engine.systemScanOption = test.offersSystem;
        std::wstring buffer = folder.path;

        EXPECT_EQ(Init(&test.options, buffer.data(), nullptr, nullptr, nullptr)->status, 1);

        EXPECT_EQ(engine.received.scanPath, test.wholeSystem ? L"SYSTEM" : folder.path);
        EXPECT_EQ(engine.received.scanPath, buffer.c_str());
        EXPECT_EQ(engine.keepEncryptedFiles, test.keep);
        EXPECT_EQ(engine.overwriteCleanFiles, test.overwrite);
    }
}

TEST_F(RunStart, ChecksTheLocation) {
    for (const std::wstring location : {L"", L".", L"..", L"system", L"SYSTEM\\", L"T:\\no such folder"}) {
        const InitResult& result = Start(location);
        EXPECT_EQ(result.status, -1);
        EXPECT_STREQ(result.statusMessage, L"Invalid Scan Path!\r\n");
        EXPECT_THAT(TakeLog(), HasSubstr(L"Invalid path: [" + location + L"]\r\nSending init request.\n"));
        EXPECT_THAT(TakeReports(), ElementsAre("0:Invalid Scan Path!\r\n"));
    }

    engine.systemScanOption = 1;
    const std::vector<int32_t> wholeSystem = {1};
    EXPECT_STREQ(Init(&wholeSystem, nullptr, nullptr, nullptr, nullptr)->statusMessage, L"Invalid Scan Path!\r\n");
    EXPECT_EQ(Start(L"SYSTEM").status, 1);
    EXPECT_EQ(Start(folder.Add(L"a file", "")).status, 1);
}

TEST_F(RunStart, EachFailureReachesTheHostAndTheServiceHearsOnce) {
    const auto yes = [](auto&...) { return 1; };
    const auto no = [](auto&...) { return 0; };
    const auto throws = [](auto&...) -> int32_t { throw std::bad_alloc(); };
    const auto explains = [](InitResult& result) {
        CopyText(L"Not today", result.statusMessage);
        return 0;
    };
    const struct {
        std::function<int32_t(InitResult&)> accept;
        std::function<int32_t()> initialise;
        int32_t status;
        const wchar_t* message;
        const char* report;
        const wchar_t* lineBeforeRequest;
    } cases[] = {
        {no, yes, -1, L"Initialization FAILED!", "0:Initialization FAILED!", L"[ERR:Init]\r\n"},
        {explains, yes, 0, L"Not today", "0:Not today", L"[ERR:Init]\r\n"},
        {throws, yes, -1, L"Initialization FAILED!", "0:Initialization FAILED!", L"description\n"},
        {yes, no, -1, L"Full initialisation failed. Check log for more details!\r\n", "1:", L"description\n"},
        {yes, throws, -1, L"Initialization FAILED!", "1:", L"description\n"},
    };
    for (const auto& test : cases) {
        engine.accept = test.accept;
        engine.initialise = test.initialise;

        const InitResult& result = Start(folder.path);

        EXPECT_EQ(result.status, test.status);
        EXPECT_STREQ(result.statusMessage, test.message);
        EXPECT_THAT(TakeReports(), ElementsAre(test.report));
        EXPECT_THAT(TakeLog(), EndsWith(test.lineBeforeRequest + std::wstring(L"Sending init request.\nDone.\n")));
    }
}

}  // namespace
