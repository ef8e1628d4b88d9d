// With overwriting on, no restoration replaces another of the same run.
#include "tests/support/fixtures.h"
#include "tests/support/hooks.h"

namespace {

// Offers two encrypted files that lead to one clean name while overwriting is on. The clean
// contents have 100 and 200 bytes, so a test can tell whose content is in the clean file.
class SharedCleanName : public EngineTest {
protected:
    SharedCleanName() {
        StartWithKey(kLayout);
        g_engine->overwriteCleanFiles = 1;
    }

    int32_t Offer(const std::wstring& name) { return ScanFile((folder / name).c_str()); }

    static constexpr Layout kLayout = {1, -16};
    const Sample first = MakeSample(100, kLayout);
    const Sample second = MakeSample(200, kLayout);
};

TEST_F(SharedCleanName, TheLaterFileIsSkippedHoweverTheNameIsSpelt) {
    // The pairs meet through a repeated extension, through case, also beyond ASCII, through a
    // trailing dot or space, which Windows drops from a name, and through a folder link.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"a.enc", L"a.enc.enc"}, {L"A.enc", L"a.enc.enc"}, {L"Ü.enc", L"ü.enc.enc"},
        {L"a.enc", L"a..enc"},    {L"a.enc", L"a .enc"},    {L"a.enc", L"..\\link\\a.enc.enc"},
    };
    for (const auto& [one, other] : cases) {
        // Both orders are tried, because either spelling may be the one that has to be remembered.
        for (const auto& [earlier, later] : {std::pair(one, other), std::pair(other, one)}) {
            for (const bool keepEncrypted : {false, true}) {
                SCOPED_TRACE(testing::Message() << earlier << ", then " << later << ", backups " << keepEncrypted);
                g_engine->keepEncryptedFiles = keepEncrypted;
                g_engine->skippedFiles.clear();
                const Folder files;
                const std::wstring real = files / L"real\\";
                // Creates the folder that the link needs as its target.
                files.Add(L"real\\bystander", "");
                MakeFolderLink(files / L"link", files / L"real");
                WriteBytes(real + earlier, first.encrypted);
                WriteBytes(real + later, second.encrypted);

                EXPECT_EQ(ScanFile((real + earlier).c_str()), 1);
                const Snapshot before = files.Look();
                // Without backups the first encrypted file is already gone, so replacing its clean
                // file would destroy the last copy of that content.
                EXPECT_EQ(ScanFile((real + later).c_str()), 0);

                EXPECT_EQ(files.Look(), before);
                EXPECT_THAT(TakeLog(), EndsWith(later + L"] ... [WARN:CLEAN FILE-PRESENT]\r\n"));
                // The counter has already moved past the skipped file, so its number is one less.
                EXPECT_THAT(g_engine->skippedFiles, ElementsAre(Pair(g_fileCounter - 1, real + later)));
            }
        }
    }
}

TEST_F(SharedCleanName, TheSameFileIsRestoredAgainAndSoIsAnyInTheNextRun) {
    // The encrypted files are offered several times, so they must outlive their restoration.
    g_engine->keepEncryptedFiles = 1;
    folder.Add(L"a", "from before the run");
    folder.Add(L"a.enc", first.encrypted);
    folder.Add(L"a.enc.enc", second.encrypted);

    EXPECT_EQ(Offer(L"a.enc"), 1);
    // This is the same encrypted file in another spelling. Restoring it again loses nothing, so it
    // is not skipped.
    EXPECT_EQ(Offer(L"A.enc"), 1);
    // The file from before the run could be replaced, but the one restored in this run may not.
    EXPECT_EQ(Offer(L"a.enc.enc"), 0);
    EXPECT_EQ(ReadBytes(folder / L"a"), first.clean);

    // The end of the run forgets what it restored, so the other file may now take the name.
    Finish();
    EXPECT_EQ(Offer(L"a.enc.enc"), 1);
    EXPECT_EQ(ReadBytes(folder / L"a"), second.clean);

    Start(folder.path, {0, 1, 1});  // with no Finish before it
    EXPECT_EQ(Offer(L"a.enc"), 1);
    EXPECT_EQ(ReadBytes(folder / L"a"), first.clean);
}

TEST_F(SharedCleanName, NumbersThatAreMissingOrUsedAgainCostNoFile) {
    for (const DWORD everyFilesNumber : {0, 7}) {
        // Ends the previous round's run, so that files remembered there do not count in this one.
        Finish();
        g_engine->keepEncryptedFiles = everyFilesNumber == 0;
        const GetFileInformationByHandleHook numbering([&](HANDLE, BY_HANDLE_FILE_INFORMATION* info) {
            *info = {};
            // With 0 the files have no number to go by. With 7 all of them look like one file, so
            // the second could pass for the first being restored again. In both cases the second
            // must be skipped.
            info->nFileIndexLow = everyFilesNumber;
            return TRUE;
        });
        const Folder files;

        EXPECT_EQ(ScanFile(files.Add(L"a.enc", first.encrypted).c_str()), 1);
        EXPECT_EQ(ScanFile(files.Add(L"a.enc.enc", second.encrypted).c_str()), 0);
        EXPECT_EQ(ReadBytes(files / L"a"), first.clean);
    }
}

TEST_F(SharedCleanName, RunningOutOfMemoryCostsNoFile) {
    // Round n makes the nth allocation fail. If a restoration needs 20, rounds 1 to 20 each break
    // a different one and round 21 runs undisturbed and ends the loop.
    for (int number = 1;; ++number) {
        SCOPED_TRACE(testing::Message() << "allocation " << number);
        const Folder files;
        const std::wstring path = files.Add(L"a.enc", first.encrypted);
        const std::wstring other = files.Add(L"a.enc.enc", second.encrypted);
        files.Add(L"a", "from before the run");
        const Snapshot before = files.Look();

        int allocations = 0;
        int32_t result;
        {
            // The hook lives just for this call, so the allocations of the checks below are
            // neither counted nor broken.
            const OperatorNewHook noMemory(
                [&](size_t size) { return ++allocations == number ? throw std::bad_alloc() : operator new(size); });
            result = ScanFile(path.c_str());
        }
        if (result == 1) {
            // A restoration may succeed in spite of a failed allocation. The run must then still
            // know that the clean file is its own.
            EXPECT_EQ(ScanFile(other.c_str()), 0);
            EXPECT_TRUE(files.HoldsExactly({{L"a", first.clean}, {L"a.enc.enc", second.encrypted}}));
        } else {
            EXPECT_EQ(files.Look(), before);
        }
        // Fewer allocations than the number means that none failed, so the result must be a
        // success. The check against 0 shows that the hook was reached at all.
        if (allocations < number) {
            EXPECT_EQ(result, 1);
            EXPECT_GT(allocations, 0);
            return;
        }
    }
}

TEST_F(SharedCleanName, ARunWithoutOverwritingIdentifiesNoFile) {
    g_engine->overwriteCleanFiles = 0;
    g_engine->keepEncryptedFiles = 1;
    folder.Add(L"a.enc", first.encrypted);
    testing::MockFunction<BOOL(HANDLE, BY_HANDLE_FILE_INFORMATION*)> identify;
    EXPECT_CALL(identify, Call).Times(0);
    const GetFileInformationByHandleHook watch(identify.AsStdFunction());

    EXPECT_EQ(Offer(L"a.enc"), 1);
    // The clean file that now exists is reason enough to skip, so the files need not be compared.
    EXPECT_EQ(Offer(L"a.enc"), 0);
}

}  // namespace
