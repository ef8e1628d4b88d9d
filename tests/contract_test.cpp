// The engine contract and GetInfo.
#include <array>
#include <bit>

#include "tests/support/fixtures.h"
#include "tests/support/hooks.h"

namespace {

using Contract = FrameTest;

// In GCC's ABI, a pointer to a virtual function holds the slot's byte offset plus one.
template <typename Member>
size_t SlotOf(Member member) {
    // The slot with index 2 is stored as 2 * 8 + 1 = 17 in a 64-bit build, and 17 / 8 gives 2
    // again, as the division drops the one. The second element is the adjustment of `this`, which
    // is not needed here.
    return std::bit_cast<std::array<size_t, 2>>(member)[0] / sizeof(void*);
}

// Compiled callers reach virtual functions by slot and fields by offset. A virtual function or
// field put in among the others would shift those behind it, and this test would fail.
TEST_F(Contract, SlotsAndFieldsKeepTheirPlaces) {
    using I = DecryptoInterface;
    const std::array slots = {SlotOf(&I::Release),
                              SlotOf(&I::DecryptFile),
                              SlotOf(&I::SplitEncryptedPath),
                              SlotOf(&I::IsEncryptedFile),
                              SlotOf(&I::EmptyHook),
                              SlotOf(&I::SetParameters),
                              SlotOf(&I::FullInitialise),
                              SlotOf(&I::ProcessFileList),
                              SlotOf(&I::GetInfoFlags),
                              SlotOf(&I::HasSystemScanOption),
                              SlotOf(&I::GetToolId),
                              SlotOf(&I::GetOptionNames),
                              SlotOf(&I::GetOptionDescriptions),
                              SlotOf(&I::GetDescription),
                              SlotOf(&I::SetPreScan),
                              SlotOf(&I::GetPreScan),
                              SlotOf(&I::ConvertToNarrow)};
    EXPECT_THAT(slots, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16));

    // In this ABI a pointer to a data member is simply its byte offset, so the bits can be read as
    // a number.
    const auto at = [](auto field) { return std::bit_cast<ptrdiff_t>(field); };
    const std::array fields = {
        at(&I::objectId),     at(&I::failedFiles),    at(&I::skippedFiles),       at(&I::foundFiles),
        at(&I::displayName),  at(&I::decryptedCount), at(&I::keepEncryptedFiles), at(&I::overwriteCleanFiles),
        at(&I::moduleHandle), at(&I::preScan)};
    // The first 8 bytes hold the pointer to the virtual table. From there each offset is the one
    // before plus that field's size: `objectId` takes 32 bytes, so `failedFiles` starts at 8 + 32
    // = 40.
    EXPECT_THAT(fields, ElementsAre(8, 40, 88, 136, 160, 192, 200, 204, 208, 216));
}

// The expected text is folder, name and suffix with bars between them. The suffix starts at ".["
// if the path has one, otherwise at the last dot, and in either case the dot may lie in the folder
// part, which then leaves the name whole. Lower case reaches ASCII letters only, so "Ä" stays. A
// path without a backslash or without a dot is refused.
TEST_F(Contract, DefaultSplit) {
    // The 5 units are `C:\` and `.e`, so the path with `.e` has 263 units and still passes, while
    // `.en` makes 264 and is refused.
    const std::wstring longest(263 - 5, L'n');
    const std::pair<std::wstring, std::wstring> cases[] = {
        {LR"(C:\data\report.docx.[ID-42].LOCK)", LR"(C:\data\|report.docx|.[id-42].lock)"},
        {LR"(C:\data\archive.tar.GZÄ)", LR"(C:\data\|archive.tar|.gzÄ)"},
        {LR"(C:\data\.enc)", LR"(C:\data\||.enc)"},
        {LR"(C:\a.[x]\b.c)", LR"(C:\a.[x]\|b.c|.[x]\b.c)"},
        {LR"(C:\my.dir\report)", LR"(C:\my.dir\|report|.dir\report)"},
        {LR"(C:/data/report.enc)", L"refused"},
        {LR"(C:\data\report)", L"refused"},
        {L"C:\\" + longest + L".e", L"C:\\|" + longest + L"|.e"},
        {L"C:\\" + longest + L".en", L"refused"},
    };
    for (const auto& [path, parts] : cases) {
        EXPECT_EQ(SplitOf(path), parts);
    }
}

TEST_F(Contract, GetInfoCutsLongTextsAndClearsThePreScanFlag) {
    const std::wstring description(5000, L'd');
    engine.describe = [&] { return description.c_str(); };
    engine.displayName = std::wstring(5000, L'n');
    // Any value but zero would do: it shows that the zeros expected below come from GetInfo.
    engine.SetPreScan(7);

    const InfoRecord* info = GetInfo();

    EXPECT_EQ(info->engineName, std::wstring(129, L'n'));
    EXPECT_EQ(info->engineDescription, std::wstring(1023, L'd'));
    EXPECT_EQ(info->infoFlags, 0);
    EXPECT_EQ(engine.GetPreScan(), 0);
}

TEST_F(Contract, ARecordThatCannotBeMadeIsNull) {
    for (const size_t refusedSize : {2120, 260, 65540}) {
        // Refuses one size and passes the others on, so each turn fails a single kind of
        // allocation. The hook ends with the turn, so the last case below has memory again and
        // fails by the exception alone.
        const VirtualAllocHook noMemory([&](void* address, size_t size, auto... rest) {
            return size == refusedSize ? nullptr : VirtualAlloc(address, size, rest...);
        });
        // The size 65540 is tried through Init, the other two through GetInfo.
        EXPECT_TRUE(refusedSize == 65540 ? !Init(nullptr, nullptr, nullptr, nullptr, nullptr) : !GetInfo());
    }
    engine.describe = []() -> const wchar_t* { throw std::bad_alloc(); };
    EXPECT_EQ(GetInfo(), nullptr);
}

}  // namespace
