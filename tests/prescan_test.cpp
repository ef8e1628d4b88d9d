#include "platform/file.h"
#include "prescan/probe.h"
#include "prescan/signature_check.h"
#include "tests/support/fixtures.h"
#include "tests/support/hooks.h"

namespace {

using namespace std::string_literals;

const std::wstring kSigFail = L" [ERR:SIG-FAIL]\r\n";
const std::wstring kTesting = L"Testing decryption for 5 encrypted files:\r\n";
const std::wstring kAssistance = L"\r\nIf you need further assistance, please contact Corvanta Labs!\r\n";

std::wstring Probing(const std::wstring& path) {
    return L"Probing decryption on: [" + path + L"] ... ";
}

std::wstring RanOutAfter(int passes) {
    return L"Decryption probing [FAILED:" + std::to_wstring(passes) + L"/5]\r\n";
}

using SignatureCheck = LibraryTest;

TEST_F(SignatureCheck, MatchesAnyRowOfTheExtensionAtOffsetZero) {
    const struct {
        const wchar_t* name;
        std::string bytes;
        bool accepted;
    } cases[] = {
        {L"report.Pdf", "%PDF", true},
        {L"later row.tar.zip", "PK\x05\x06 and so on, for more than sixteen bytes", true},
        {L"longest.mp4", "\0\0\0\x18"s + "ftypmp42", true},
        {L"last byte.mp4", "\0\0\0\x18"s + "ftypmp41", false},
        {L"short.ico", "\0\0\x01"s, false},  // the missing byte would be zero
        {L"shifted.pdf", " %PDF", false},
        {L"other type.png", "%PDF", false},
        {L"no wildcard.tar", "ustar", false},
        {L"folder.pdf\\no extension", "%PDF", false},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(CheckFileSignature(folder.Add(test.name, test.bytes).c_str()), test.accepted) << test.name;
        EXPECT_EQ(TakeLog(), test.accepted ? L"" : kSigFail);
    }
}

TEST_F(SignatureCheck, GivesAccessErrorsInDecimal) {
    const std::wstring path = folder.Add(L"a.jpg", "");
    {
        const File writer = File::OpenForWriting(path.c_str());
        EXPECT_FALSE(CheckFileSignature(path.c_str()));
    }
    {
        const ReadFileHook badSector([](auto...) { return Fail(ERROR_CRC); });
        EXPECT_FALSE(CheckFileSignature(path.c_str()));
    }
    EXPECT_EQ(TakeLog(), L" [ERR:SIG-ACC:32]\r\n [ERR:SIG-RD:23]\r\n");
}

class Probe : public FrameTest {
protected:
    // The probe test, which must leave the folder and the run's counts as they were.
    int32_t Run(const std::vector<std::wstring>& files) {
        const Snapshot before = folder.Look();
        const int32_t result = ProbeDecryption(files);
        EXPECT_EQ(folder.Look(), before);
        EXPECT_EQ(engine.decryptedCount + engine.failedFiles.size() + engine.skippedFiles.size() + g_fileCounter, 0u);
        return result;
    }

    const std::wstring good = folder.Add(L"good.Pdf.enc", "%PDF");
    const std::wstring bad = folder.Add(L"bad.pdf.enc", "noise");
};

TEST_F(Probe, PassesAtFiveAndFailsAfterAHundred) {
    const struct {
        size_t bad, good;
        int32_t result;
        size_t badProbed, goodProbed;
        std::wstring lastLine;
    } cases[] = {
        {0, 6, 1, 0, 5, L""},
        {100, 5, 1, 100, 5, L""},
        {102, 5, 0, 101, 0, L""},
        {1, 4, 0, 1, 4, RanOutAfter(4)},
    };
    for (const auto& test : cases) {
        std::vector<std::wstring> files(test.bad, bad);
        files.insert(files.end(), test.good, good);
        std::wstring log = kTesting;
        for (size_t index = 0; index < test.badProbed + test.goodProbed; ++index) {
            log += index < test.badProbed ? Probing(bad) + kSigFail : Probing(good) + L" [OK]\r\n";
        }

        EXPECT_EQ(Run(files), test.result);
        EXPECT_EQ(TakeLog(), log + test.lastLine);
    }
}

TEST_F(Probe, AnyNonzeroResultGoesOnToTheCheck) {
    for (const int32_t result : {2, 0}) {
        engine.decrypt = [&](const wchar_t*, const wchar_t* cleanPath) {
            WriteBytes(cleanPath, "%PDF");
            return result;
        };
        EXPECT_EQ(Run(std::vector(5, good)), result != 0);
    }
}

TEST_F(Probe, SkipsSilentlyWhatItCannotJudgeOrMustNotReplace) {
    engine.overwriteCleanFiles = 1;
    const std::wstring ownCleanPath = folder.Add(L"a.[x]\\b.pdf", "%PDF");
    EXPECT_EQ(Run({folder.Add(L"report.enc", ""), folder.Add(L"notes.txt.enc", ""), ownCleanPath}), 0);
    EXPECT_EQ(TakeLog(), kTesting + RanOutAfter(0));
}

TEST_F(Probe, EndsAtAPathThatDoesNotSplit) {
    EXPECT_EQ(Run({folder / L"no dot", good}), 0);
    EXPECT_EQ(TakeLog(), kTesting + L" [ERR:components-1] ");
    EXPECT_EQ(Run({folder / L".enc", good}), 0);
    EXPECT_EQ(TakeLog(), kTesting + L" [ERR:components-2] ");
}

TEST_F(Probe, AnExistingCleanFileOutlivesIt) {
    const std::wstring present = L" [ERR:file-present]\r\n";
    const std::wstring mine = folder.Add(L"good.Pdf", "mine");
    SetFileAttributesW(folder.Add(L"bad.pdf", "mine too").c_str(), FILE_ATTRIBUTE_READONLY);

    Run({good});
    EXPECT_EQ(TakeLog(), kTesting + Probing(good) + present + RanOutAfter(0));

    engine.overwriteCleanFiles = 1;
    Run({good, bad});
    EXPECT_EQ(TakeLog(), kTesting + Probing(good) + L" [OK]\r\n" + Probing(bad) + kSigFail + RanOutAfter(1));

    const File otherProgram = File::OpenForReading(mine.c_str(), FILE_SHARE_READ | FILE_SHARE_WRITE);
    Run({good});
    EXPECT_EQ(TakeLog(), kTesting + Probing(good) + present + RanOutAfter(0));
}

using PreScanStage = FrameTest;

TEST_F(PreScanStage, EndsInitInEachOfItsWays) {
    const std::wstring searching = L"\r\nSearching for encrypted files ... ";
    const auto expectEnd = [&](int32_t status, const wchar_t* message, const std::wstring& lastLines) {
        const InitResult& result = Start(folder.path);
        EXPECT_EQ(result.status, status);
        EXPECT_STREQ(result.statusMessage, message);
        EXPECT_THAT(TakeLog(), EndsWith(searching + lastLines));
    };
    engine.accept = [&](InitResult& result) {
        engine.SetPreScan(1);
        result.status = 7;
        return 1;
    };

    expectEnd(0, L"", L"[NONE]\r\n");
    folder.Add(L"notes.txt.enc", "");
    expectEnd(-1, L"Decryption TEST FAILED!", L"[FOUND:1]\r\n" + kTesting + RanOutAfter(0) + kAssistance);
    engine.processList = [] { return 0; };
    expectEnd(-1, L"File list process [ERR]!\r\n", L"[FOUND:2]\r\n");
}

using RealPreScan = EngineTest;

TEST_F(RealPreScan, ConfirmsTheKeyOnFiveRestorationsAndLeavesNoTrace) {
    std::wstring probes;
    for (const std::wstring name : {L"1", L"2", L"3", L"4", L"5"}) {
        probes += Probing(folder.Add(name + L".pdf.enc", MakeSample(5000, {2, -8}, "%PDF").encrypted)) + L" [OK]\r\n";
    }
    folder.Add(L"3.pdf", "the user's own");
    const Snapshot before = folder.Look();
    service.OfferKeys({RightKey()});
    g_engine->SetPreScan(1);

    EXPECT_EQ(Start(folder.path, {0, 0, /*overwrite=*/1}).status, 1);

    EXPECT_THAT(TakeLog(), EndsWith(L"Found the decryption key!\n\r\nSearching for encrypted files ... [FOUND:5]\r\n" +
                                    kTesting + probes + L"\r\nDecrypt Files ... \r\n\r\n"));
    EXPECT_EQ(folder.Look(), before);
}

}  // namespace
