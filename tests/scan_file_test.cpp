#include "platform/file.h"
#include "tests/support/fixtures.h"
#include "tests/support/hooks.h"

namespace {

class Offer : public FrameTest {
protected:
    // An engine that writes part of the clean file and then gives this result.
    void FailWith(std::function<int32_t()> result) {
        // The result is captured by value, because the engine calls this after FailWith has
        // returned. Writing first gives the frame a partial file to clear away.
        engine.decrypt = [result](const wchar_t*, const wchar_t* cleanPath) {
            WriteBytes(cleanPath, "partial");
            return result();
        };
    }

    std::wstring AddReadOnly(const std::wstring& name, const std::string& bytes) {
        const std::wstring path = folder.Add(name, bytes);
        // Windows refuses to delete or overwrite a read-only file, so the attribute has to be
        // dealt with first.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
        return path;
    }
};

TEST_F(Offer, NumbersLogsAndSumsUpEachKindOfFile) {
    engine.recognise = [](std::wstring_view path) { return !path.ends_with(L".txt"); };
    const std::wstring restored = AddReadOnly(L"a.enc", "A");
    const std::wstring skipped = folder.Add(L"b.enc", "B");
    const std::wstring foreign = folder.Add(L"c.txt", "C");
    // The last dot belongs to the folder, so the clean path is the file's own path. This gives 1,
    // but the log line has no ending and the total does not count it.
    const std::wstring ownCleanPath = folder.Add(L"d.dir\\d", "D");
    const std::wstring unsplit = folder.Add(L"e", "E");
    folder.Add(L"b", "mine");

    EXPECT_EQ(ScanFile(restored.c_str()), 1);
    // A foreign file and a null path take no number, which is why the numbers in the log run from
    // 0 to 3 for six calls.
    EXPECT_EQ(ScanFile(foreign.c_str()), 0);
    EXPECT_EQ(ScanFile(nullptr), 0);
    EXPECT_EQ(ScanFile(skipped.c_str()), 0);
    EXPECT_EQ(ScanFile(ownCleanPath.c_str()), 1);
    EXPECT_EQ(ScanFile(unsplit.c_str()), -1);
    Finish();

    EXPECT_TRUE(folder.HoldsExactly(
        {{L"a", "A"}, {L"b", "mine"}, {L"b.enc", "B"}, {L"c.txt", "C"}, {L"d.dir\\d", "D"}, {L"e", "E"}}));
    // clang-format off
    EXPECT_EQ(TakeLog(),
              L"Decrypt [      0] [" + restored + L"] ... [OK]\r\n"
              L"Decrypt [      1] [" + skipped + L"] ... [WARN:CLEAN FILE-PRESENT]\r\n"
              L"Decrypt [      2] [" + ownCleanPath + L"] ... "
              L"Decrypt [      3] [" + unsplit + L"] ... [ERR:NO CLEAN NAME]\r\n"
              L"\r\nTotal decrypted files: [1]\r\n\r\n"
              L"\r\nFailed to decrypt the following [1] files:\r\n"
              L"[      3] [" + unsplit + L"]\r\n"
              L"\r\nFor the following [1] files, we found their not encrypted equivalent and decryption is not "
              L"necessary, please check:\r\n"
              L"[      1] [" + skipped + L"]\r\n"
              L"Scan finished!\r\n");

    // The lists begin anew; the numbers and the total run on.
    engine.keepEncryptedFiles = 1;
    const std::wstring kept = folder.Add(L"f.enc", "F");
    EXPECT_EQ(ScanFile(kept.c_str()), 1);
    Finish();
    // The lists were emptied by the first Finish, and empty lists are not printed.
    EXPECT_EQ(TakeLog(),
              L"Decrypt [      4] [" + kept + L"] ... [OK]\r\n"
              L"\r\nTotal decrypted files: [2]\r\n\r\nScan finished!\r\n");
    // clang-format on
    EXPECT_EQ(ReadBytes(kept), "F");
}

TEST_F(Offer, AFailureLeavesTheFolderAsItWas) {
    // Of the engine's failures only 2 reaches the caller unchanged. Other values and exceptions
    // become -1.
    const std::pair<std::function<int32_t()>, int32_t> cases[] = {
        {[] { return 0; }, -1},
        {[] { return 2; }, 2},
        {[] { return 3; }, -1},
        {[]() -> int32_t { throw std::bad_alloc(); }, -1},
    };
    engine.overwriteCleanFiles = 1;
    // One file has no clean file to protect. The other has a read-only one that must be moved
    // aside and back.
    const std::wstring paths[] = {folder.Add(L"alone.enc", "new"), folder.Add(L"paired.enc", "new")};
    AddReadOnly(L"paired", "the user's own");
    const Snapshot before = folder.Look();

    for (const auto& [engineResult, result] : cases) {
        FailWith(engineResult);
        for (const std::wstring& path : paths) {
            engine.failedFiles.clear();
            EXPECT_EQ(ScanFile(path.c_str()), result);
            EXPECT_EQ(folder.Look(), before);
            // A result of 2 puts the file on the list of failures just as -1 does.
            EXPECT_THAT(engine.failedFiles, ElementsAre(Pair(g_fileCounter - 1, path)));
        }
    }
    EXPECT_EQ(engine.decryptedCount, 0u);
}

TEST_F(Offer, OverwritingDisplacesNoOtherFileAndLeavesNoneBehind) {
    // The clean file bears the very name that the guard would try first, and a bystander bears the second.
    engine.overwriteCleanFiles = 1;
    const std::wstring path = folder.Add(L"~REPLACED-0.enc", "new");
    AddReadOnly(L"~REPLACED-0", "old");
    folder.Add(L"~replaced-1", "bystander");

    // Names are compared without regard to case, so the first two names are taken and the guard
    // has to find a third. Neither the old content nor that third name may remain.
    EXPECT_EQ(ScanFile(path.c_str()), 1);

    EXPECT_TRUE(folder.HoldsExactly({{L"~REPLACED-0", "new"}, {L"~replaced-1", "bystander"}}));
}

TEST_F(Offer, MovingAsideStaysWithinTheFolderAndWithinMaxPath) {
    engine.overwriteCleanFiles = 1;
    // Makes the path of a.enc 259 characters long, the most that fits MAX_PATH with its
    // terminator. For a folder path of 40 characters that is 40 + 1 + 212 + 1 + 5. A name like
    // ~replaced-0 is 6 longer than a.enc and would make 265.
    const std::wstring deep = std::wstring(MAX_PATH - 1 - folder.path.size() - wcslen(L"\\\\a.enc"), L'd') + L'\\';
    const std::wstring path = folder.Add(deep + L"a.enc", "new");
    folder.Add(deep + L"a", "old");
    std::wstring aside;
    const MoveFileExWHook watch([&](const wchar_t* from, const wchar_t* to, DWORD flags) {
        aside = to;
        return MoveFileExW(from, to, flags);
    });

    EXPECT_EQ(ScanFile(path.c_str()), 1);

    // A move within one folder is a plain rename, so no content has to be copied.
    EXPECT_THAT(aside, StartsWith(folder / deep));
    EXPECT_LT(aside.size(), size_t{MAX_PATH});
    EXPECT_TRUE(folder.HoldsExactly({{deep + L"a", "new"}}));
}

TEST_F(Offer, WhatCannotBeMovedAsideIsUntouchedAndFailsTheFile) {
    engine.overwriteCleanFiles = 1;
    const std::wstring held = folder.Add(L"held", "old");
    folder.Add(L"held.enc", "new");
    folder.Add(L"folder\\inside", "old");
    folder.Add(L"folder.enc", "new");
    const Snapshot before = folder.Look();
    // The handle does not share deletion, so the file cannot be renamed while it is open.
    const File otherProgram = File::OpenForReading(held.c_str(), FILE_SHARE_READ | FILE_SHARE_WRITE);

    // The held file gives a sharing violation, hexadecimal 20. The other clean name belongs to a
    // folder, which gives 5, access denied.
    for (const auto& [name, error] : {std::pair{L"held", L"20"}, {L"folder", L"5"}}) {
        EXPECT_EQ(ScanFile((folder / name + L".enc").c_str()), -1);
        EXPECT_THAT(TakeLog(), EndsWith(L" ... Could not open " + folder / name + L" (Error == " + error + L")\n"));
    }
    EXPECT_EQ(folder.Look(), before);
    EXPECT_EQ(engine.failedFiles.size(), 2u);
}

TEST_F(Offer, AFileThatCannotBeMovedBackSurvivesAndTheLogSaysWhere) {
    engine.overwriteCleanFiles = 1;
    FailWith([] { return 0; });
    folder.Add(L"a", "old");
    int moves = 0;
    const MoveFileExWHook oneWay(
        [&](auto... arguments) { return moves++ ? Fail(ERROR_ACCESS_DENIED) : MoveFileExW(arguments...); });

    EXPECT_EQ(ScanFile(folder.Add(L"a.enc", "new").c_str()), -1);

    // The partial clean file is gone, and the old content survives under its temporary name.
    EXPECT_TRUE(folder.HoldsExactly({{L"a.enc", "new"}, {L"~replaced-0", "old"}}));
    EXPECT_THAT(TakeLog(), HasSubstr(L" is left as " + folder / L"~replaced-0"));
}

TEST_F(Offer, AnEngineThatThrowsWhileRecognisingFailsTheFile) {
    // An int is not a std::exception, so a handler for that type alone would let it escape.
    engine.recognise = [](std::wstring_view) -> bool { throw 42; };
    EXPECT_EQ(ScanFile(L"T:\\a.enc"), -1);
}

}  // namespace
