/*
 * Checks that the engine restores a file exactly or refuses it, leaves it unchanged and logs why.
 * Samples are encrypted in a given layout, then damaged, or offered while a hook makes one system
 * call fail. StartWithKey has to come before any file that should be restored, since without a key
 * the refusal is about the key. Refusal offers the bytes under the same name each time and hands
 * back the end of the log line for comparison.
 */
#include <random>

#include "platform/file.h"
#include "tests/support/fixtures.h"
#include "tests/support/hooks.h"

namespace {

const std::wstring kUnknownVersion = L"File encrypted by unknown version of Torvask!\n";
const std::wstring kNoFileKey = L"Could not obtain the decryption key for this file!\n";

// Version 1 gives 544 bytes for a marker at -16 and 536 for one at -8. In version 2 the marker's
// place makes no difference.
size_t TrailerSize(Layout layout) {
    return layout.version == 1 ? 528 - layout.markerAt : 2080;
}

std::string WithCleanSize(std::string file, Layout layout, int64_t cleanSize) {
    // The length lies at -32, except in version 1 with the marker at -8, where it lies at -24. The
    // negative offset wraps when it is added to the unsigned size, which still gives the right
    // position as long as the file is long enough.
    const int offset = layout.version == 1 ? layout.markerAt - 16 : -32;
    return file.replace(file.size() + offset, 8, reinterpret_cast<const char*>(&cleanSize), 8);
}

class Restoration : public EngineTest {
protected:
    // Offers a file that must fail and stay as it is. Returns what completed its log line.
    std::wstring Refusal(const std::string& bytes) {
        const std::wstring path = folder.Add(L"a.enc", bytes);
        EXPECT_EQ(ScanFile(path.c_str()), -1);
        // This also proves that no partly written clean file stays behind.
        EXPECT_TRUE(folder.HoldsExactly({{L"a.enc", bytes}}));
        const std::wstring line = TakeLog();
        // The separator has 6 characters, so the result starts right after it and is free of the
        // file's number and path.
        return line.substr(line.find(L"] ... ") + 6);
    }
};

TEST_F(Restoration, RefusesALengthThatDoesNotFitInFrontOfTheTrailer) {
    for (const Layout layout : kAllLayouts) {
        StartWithKey(layout);
        const std::string small = MakeSample(100, layout).encrypted;  // a body of 112 bytes
        // The body of 112 bytes is the bound, so 113 is the first length too many. The low 32 bits
        // of 2^32 + 100 are the true length, so a length cut to 32 bits would wrongly pass.
        for (const int64_t cleanSize : {INT64_MIN, -1LL, 113LL, int64_t(small.size()), (1LL << 32) + 100, INT64_MAX}) {
            EXPECT_EQ(Refusal(WithCleanSize(small, layout, cleanSize)), kUnknownVersion) << cleanSize;
        }
        EXPECT_EQ(Refusal(small.substr(1)), kUnknownVersion) << "the last AES block is cut";
        // The length still fits in the shortened body, so it cannot be what gives the file away.
        // The body is no longer a multiple of 16.
        EXPECT_EQ(Refusal(MakeSample(kMebibyte + 5, layout).encrypted.substr(1)), kUnknownVersion);
        EXPECT_EQ(Refusal(MakeSample(0, layout).encrypted.substr(1)), kUnknownVersion) << "shorter than a trailer";
    }
}

TEST_F(Restoration, AnEmptyFileMustCarryAMarkerThatAgreesWithItsLength) {
    const auto lengthAt = [](Layout layout) { return layout.version == 1 ? layout.markerAt - 16 : -32; };
    for (const Layout learnt : kAllLayouts) {
        StartWithKey(learnt);
        // Zeros read as a length of 0 in every layout. Without the demand for a marker, this file
        // would be replaced by an empty one.
        EXPECT_EQ(Refusal("an archive" + std::string(4096, '\0')), kUnknownVersion);

        for (const Layout own : kAllLayouts) {
            std::string bytes(4096, '\0');
            bytes.replace(bytes.size() + own.markerAt, 4, own.version == 1 ? "\x07\x03\x03\x01" : "\x08\x04\x04\x02");
            // The length is read where the learnt layout has it. A marker of the other version is
            // accepted too if its layout keeps the length in the same place, as {1, -16} and {2,
            // -16} do.
            if (lengthAt(own) != lengthAt(learnt)) {
                EXPECT_EQ(Refusal(bytes), kUnknownVersion);
                continue;
            }
            // The fixture's folder still holds the a.enc of an earlier refusal, so a success needs
            // a folder of its own to be compared exactly.
            const Folder other;
            EXPECT_EQ(ScanFile(other.Add(L"a.enc", bytes).c_str()), 1);
            EXPECT_TRUE(other.HoldsExactly({{L"a", ""}}));
            // The line of this success must go, or the next Refusal would find its separator first
            // and return the wrong text.
            TakeLog();
        }
    }
}

TEST_F(Restoration, AppendedBytesDoNotMakeAFileLookEmpty) {
    StartWithKey({2, -8});
    std::string bytes = MakeSample(5000, {2, -8}).encrypted;
    bytes.replace(bytes.size() - 24, 16, 16, '\0');  // the gap between the length and the marker
    // The 8 new bytes move the marker from -8 to -16 and the zeroed gap to -32, where the length
    // is read. The file now looks like an empty one of layout {2, -16}, though it holds 5000 bytes
    // of content.
    EXPECT_EQ(Refusal(bytes + std::string(8, '\0')), kUnknownVersion);
}

TEST_F(Restoration, SaysWhyAFileFailed) {
    const Layout layout = {2, -16};
    const std::string encrypted = MakeSample(kMebibyte + 5000, layout).encrypted;
    const std::wstring encryptedPath = folder / L"a.enc";
    const std::wstring cleanPath = folder / L"a";

    // This must come before StartWithKey, because it needs an engine without a key.
    EXPECT_THAT(Refusal(encrypted),
                AllOf(StartsWith(L"Error during key duplication. (Error == "), EndsWith(kNoFileKey)));

    StartWithKey(layout);
    std::string foreign = encrypted;
    // The first key block starts 2080 bytes before the end, and restoring depends on that one.
    foreign[foreign.size() - 2080] ^= 1;
    EXPECT_EQ(Refusal(foreign), L"Error during decryption. (Error == 80090005)\n" + kNoFileKey);
    {
        // Reports success but writes just 100 of 4096 bytes, so the engine has to compare the
        // count as well as the result. The log shows error codes in hexadecimal: 70 is 112,
        // ERROR_DISK_FULL. The braces end each hook before the next case.
        const WriteFileHook fullDisk([](HANDLE file, const void* bytes, DWORD size, DWORD* written, OVERLAPPED*) {
            const BOOL result = WriteFile(file, bytes, size == 4096 ? 100 : size, written, nullptr);
            return Fail(ERROR_DISK_FULL, result);
        });
        EXPECT_EQ(Refusal(encrypted), L"Could not write bytes to " + cleanPath + L" (Error == 70)\n");
    }
    {
        const ReadFileHook shortRead([](HANDLE file, void* bytes, DWORD size, DWORD* delivered, OVERLAPPED*) {
            return Fail(ERROR_CRC, ReadFile(file, bytes, size == 4096 ? 100 : size, delivered, nullptr));
        });
        EXPECT_EQ(Refusal(encrypted), L"Could not read bytes from " + encryptedPath + L" (Error == 17)\n");
    }
    {
        // More bytes than the clean file has, but one short of the end of its last AES block.
        const std::string small = MakeSample(100, layout).encrypted;
        // A check against the clean size alone would accept this read, since 111 is more than 100,
        // though the block ends at 112.
        const ReadFileHook cutBlock([](HANDLE file, void* bytes, DWORD size, DWORD* delivered, OVERLAPPED*) {
            return Fail(ERROR_CRC, ReadFile(file, bytes, size == 8192 ? 111 : size, delivered, nullptr));
        });
        EXPECT_EQ(Refusal(small), L"Could not read bytes from " + encryptedPath + L" (Error == 17)\n");
    }
    {
        const CryptAcquireContextWHook noProvider([](auto...) { return Fail(NTE_PROV_DLL_NOT_FOUND); });
        EXPECT_EQ(Refusal(encrypted), L"Error acquiring context for aes key: 8009001E\n");
    }
    {
        const CryptImportKeyHook badBlob([](auto...) { return Fail(NTE_BAD_TYPE); });
        EXPECT_EQ(Refusal(encrypted), L"Error importing aes key: 8009000A\n");
    }
    // Leaving out FILE_SHARE_DELETE makes an opening that asks for delete access fail with
    // hexadecimal 20, a sharing violation. FILE_SHARE_WRITE lets Refusal write a.enc once more
    // while this handle is open.
    const File otherProgram = File::OpenForReading(encryptedPath.c_str(), FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_EQ(Refusal(encrypted), L"Could not open " + encryptedPath + L" (Error == 20)\n");
}

TEST_F(Restoration, CreatesTheKeyContainerWhenItIsMissing) {
    StartWithKey({1, -16});
    std::vector<DWORD> attempts;
    // Installed after StartWithKey, so that the list holds the attempts made for the file and no
    // earlier ones.
    const CryptAcquireContextWHook noContainer([&](HCRYPTPROV* context, auto name, auto provider, DWORD type,
                                                   DWORD flags) {
        attempts.push_back(flags);
        // The second attempt gets a temporary context instead of a new container, so the test
        // leaves none on the machine.
        return flags ? CryptAcquireContextW(context, name, provider, type, CRYPT_VERIFYCONTEXT) : Fail(NTE_BAD_KEYSET);
    });

    EXPECT_EQ(ScanFile(folder.Add(L"a.enc", MakeSample(100, {1, -16}).encrypted).c_str()), 1);
    EXPECT_THAT(attempts, ElementsAre(0, CRYPT_NEWKEYSET));
}

// The seed fixes the damage; the keys, and so the bytes that it hits, are new in every run.
TEST_F(Restoration, ADamagedFileIsRestoredCorrectlyOrLeftUntouched) {
    std::mt19937_64 random(20261226);
    // Gives 1 to most, both included. The argument must not be 0.
    const auto upTo = [&](size_t most) { return 1 + random() % most; };
    // Half of the damages are at most 32 bytes long, so that they often end within the last fields
    // of the trailer.
    const auto shortOrLong = [&](size_t most) { return upTo(random() % 2 ? 32 : most); };
    int restored = 0;

    for (const Layout layout : kAllLayouts) {
        StartWithKey(layout);
        const std::function<void(std::string&)> damages[] = {
            [&](std::string& file) { file.resize(file.size() - shortOrLong(file.size())); },
            [&](std::string& file) { file.append(shortOrLong(5000), '\0'); },
            [&](std::string& file) { std::generate_n(std::back_inserter(file), shortOrLong(5000), std::ref(random)); },
            [&](std::string& file) {
                const size_t body = file.size() - TrailerSize(layout);
                // Both choices are lengths that cannot fit: 1 to 3000 more than the body, or a
                // negative number once the unsigned value is stored as int64_t.
                file = WithCleanSize(file, layout, random() % 2 ? body + upTo(3000) : -upTo(INT64_MAX));
            },
            // Anywhere in the key blocks. Restoring needs only the first, so some of these must succeed.
            [&](std::string& file) { file[file.size() - 32 - upTo(TrailerSize(layout) - 32)] ^= 1 << random() % 8; },
        };
        for (const size_t size : {size_t{1}, size_t{5000}, kMebibyte + 77}) {
            const Sample sample = MakeSample(size, layout);
            for (size_t round = 0; round < 40; ++round) {
                SCOPED_TRACE(testing::Message() << layout.version << layout.markerAt << ", " << size << ", " << round);
                std::string damaged = sample.encrypted;
                damages[round % std::size(damages)](damaged);

                if (ScanFile(folder.Add(L"a.enc", damaged).c_str()) == 1) {
                    ++restored;
                    ASSERT_TRUE(folder.HoldsExactly({{L"a", sample.clean}}));
                    // A clean file left here would still be in the folder in the next round and
                    // spoil its exact comparison.
                    DeleteFileW((folder / L"a").c_str());
                } else {
                    ASSERT_TRUE(folder.HoldsExactly({{L"a.enc", damaged}}));
                }
            }
        }
    }
    // An engine that refused everything would pass the checks above, so at least one success is
    // required.
    EXPECT_GT(restored, 0);
}

}  // namespace
