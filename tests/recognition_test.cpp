/*
 * Checks how the engine tells encrypted files from others and how it splits their paths. After a
 * Reload the first file must prove itself by its size and a marker near its end, and its extension
 * is then learnt. From there on a path is judged by that extension without a look at the file.
 * What a test sees therefore depends on what was offered since the last Reload.
 */
#include "platform/file.h"
#include "tests/support/fixtures.h"

namespace {

const std::string kMarker1 = "\x07\x03\x03\x01";
const std::string kMarker2 = "\x08\x04\x04\x02";

// A file of `size` bytes with these four bytes 16 and 8 bytes before its end.
std::string WithMarkers(size_t size, const std::string& at16, const std::string& at8) {
    // The size must be at least 16, or the unsigned subtraction wraps around.
    return std::string(size - 16, 'x') + at16 + "xxxx" + at8 + "xxxx";
}

class Recognition : public EngineTest {
protected:
    bool Recognises(const std::wstring& path) { return g_engine->IsEncryptedFile(path.c_str()); }
    void Learn(const std::wstring& extension) {
        Reload();
        ASSERT_TRUE(Recognises(folder.Add(L"first" + extension, WithMarkers(600, kMarker1, "xxxx"))));
    }
};

TEST_F(Recognition, TheFirstFileNeedsADotAMarkerAndTheLeastSize) {
    const struct {
        const wchar_t* name;
        std::string bytes;
        bool recognised;
    } cases[] = {
        {L"least.enc", WithMarkers(536, "xxxx", kMarker1), true},
        {L"second version.enc", WithMarkers(536, kMarker2, "xxxx"), true},
        {L"short.enc", WithMarkers(535, kMarker1, kMarker1), false},
        {L"reversed.enc", WithMarkers(600, "\x01\x03\x03\x07", "xxxx"), false},
        {L"no dot", WithMarkers(600, kMarker1, kMarker1), false},
    };
    for (const auto& test : cases) {
        // Without this, the first recognised case would teach .enc and the later ones would be
        // judged by name.
        Reload();
        EXPECT_EQ(Recognises(folder.Add(test.name, test.bytes)), test.recognised) << test.name;
    }
    EXPECT_FALSE(Recognises(folder / L"missing.enc"));
    // The last Reload was followed by refusals alone, so no extension is known and even this path
    // cannot be split.
    EXPECT_EQ(SplitOf(folder / L"least.enc"), L"refused");
    EXPECT_EQ(TakeLog(), L"");
}

TEST_F(Recognition, TheMarkerAt16WinsOverOneAt8) {
    Sample sample = MakeSample(100, {1, -16});
    // Read as version 2, the file would need a trailer of 2080 bytes, but it has 112 + 544 = 656
    // in all.
    sample.encrypted.replace(sample.encrypted.size() - 8, 4, kMarker2);
    const std::wstring path = folder.Add(L"a.enc", sample.encrypted);
    service.OfferKeys({RightKey()});

    ASSERT_EQ(Start(folder.path).status, 1);
    EXPECT_EQ(ScanFile(path.c_str()), 1);
    EXPECT_TRUE(folder.HoldsExactly({{L"a", sample.clean}}));
}

TEST_F(Recognition, SizesHave64Bits) {
    const std::wstring path = folder / L"sparse.enc";
    const std::string end = WithMarkers(100, kMarker2, "xxxx");
    File file = File::CreateForWriting(path.c_str());
    // The size becomes 2^32 + 100. Cut to 32 bits it would be 100, below the least size of 536.
    ASSERT_TRUE(file.Seek(int64_t{1} << 32, FILE_BEGIN));
    ASSERT_TRUE(file.Write({reinterpret_cast<const BYTE*>(end.data()), end.size()}));
    file.Close();

    EXPECT_TRUE(Recognises(path));
}

TEST_F(Recognition, AfterTheFirstFileOnlyTheExtensionCounts) {
    Learn(L".abcde");
    EXPECT_TRUE(Recognises(LR"(D:\missing\photo.jpg.abcde)"));
    for (const wchar_t* path :
         {LR"(D:\photo.ABCDE)", LR"(D:\photo.abcde.bak)", LR"(D:\x.abcde\photo)", LR"(D:\abcde)"}) {
        EXPECT_FALSE(Recognises(path)) << path;
    }
    EXPECT_FALSE(Recognises(folder.Add(L"marked.other", WithMarkers(600, kMarker1, "xxxx"))));
}

TEST_F(Recognition, SplitsAtTheLearntExtension) {
    Learn(L".enc");
    const std::wstring longest(1023, L'n');
    // Repeated extensions at the end go together, and a path that ends otherwise is cut at the
    // first match in its name. A name of 1023 characters passes, while 1024 are refused for the
    // name and for the folder with its backslash.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {LR"(C:\d\report.docx.enc)", LR"(C:\d\|report.docx|.enc)"},
        {LR"(C:\d\my.encore.mp3.enc)", LR"(C:\d\|my.encore.mp3|.enc)"},
        {LR"(C:\d\x.enc.y.enc.enc)", LR"(C:\d\|x.enc.y|.enc)"},
        {LR"(C:\d\x.encore.enc.bak)", LR"(C:\d\|x|.enc)"},
        {LR"(C:\d\.enc.enc)", LR"(C:\d\||.enc)"},
        {LR"(C:\old.encore\report.enc)", L"refused"},
        {LR"(C:\d\report.ENC)", L"refused"},
        {LR"(C:/d/report.enc)", L"refused"},
        {L"C:\\" + longest + L".enc", L"C:\\|" + longest + L"|.enc"},
        {L"C:\\" + longest + L"n.enc", L"refused"},
        {longest + L"\\a.enc", L"refused"},
    };
    for (const auto& [path, parts] : cases) {
        EXPECT_EQ(SplitOf(path), parts);
    }
}

}  // namespace
