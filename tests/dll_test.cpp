// The DLL that ships, through LoadLibrary and its four exports alone.
#include "settings.h"
#include "standins/plugin.h"
#include "tests/support/fixtures.h"

namespace {

using Dll = LibraryTest;

TEST_F(Dll, DescribesItselfInRecordsThatOutliveIt) {
    const InfoRecord* info;
    {
        const Plugin plugin;
        info = plugin.GetInfo();
        EXPECT_NE(plugin.GetInfo(), info);
        plugin.Finish();  // before Init there is no log to write to
    }
    EXPECT_STREQ(info->engineName, L"Torvask ransomware");
    EXPECT_STREQ(
        info->engineDescription,
        L"This tool decryptes files encrypted by Torvask V1 and V2.\r\nThis tool requires internet access!\r\n");
    EXPECT_THAT((std::array{info->infoFlags, info->hasSystemScanOption, info->constantOne}), ElementsAre(0, 1, 1));
    EXPECT_THAT(info->optionNames,
                ElementsAre(L"Scan entire system", L"Backup files", L"Overwrite existing clean files"));
    EXPECT_THAT(
        info->optionDescriptions,
        ElementsAre(L"", L"", L"If the clean version of the encrypted file already exists, it will be overwritten"));
    EXPECT_EQ(TakeLog(), L"");
}

TEST_F(Dll, RestoresEveryLayoutAndSizeByteForByte) {
    const size_t sizes[] = {0,
                            1,
                            15,
                            16,
                            17,
                            8191,
                            8192,
                            8193,
                            kMebibyte - 17,
                            kMebibyte - 1,
                            kMebibyte,
                            kMebibyte + 1,
                            kMebibyte + 4096,
                            3'000'000};
    StandInService service;
    service.OfferKeys({WrongKey(), RightKey()});

    for (const Layout layout : kAllLayouts) {
        SCOPED_TRACE(testing::Message() << "version " << layout.version << ", marker at " << layout.markerAt);
        const Folder files;
        std::map<std::wstring, std::string> originals;
        for (const size_t size : sizes) {
            const std::wstring name = L"Fotos ü\\日本 😀 %s " + std::to_wstring(size) + L".jpg";
            const Sample sample = MakeSample(size, layout);
            files.Add(name + L".t0rv", sample.encrypted);
            originals[name] = sample.clean;
        }

        const Plugin plugin;
        ASSERT_EQ(plugin.Start(files.path, /*keepEncrypted=*/false, /*overwrite=*/false).status, 1);
        for (const auto& [name, bytes] : originals) {
            EXPECT_EQ(plugin.ScanFile((files / name + L".t0rv").c_str()), 1);
        }
        plugin.Finish();

        EXPECT_TRUE(files.HoldsExactly(originals));
    }
}

TEST_F(Dll, AWholeRunInTheLogAndAtTheService) {
    StandInService service;
    service.OfferKeys({RightKey()});
    const Sample sample = MakeSample(100, {1, -16});
    const std::wstring path = folder.Add(L"a.enc", sample.encrypted);
    folder.Add(L"a", "outdated");

    const Plugin plugin;
    EXPECT_EQ(plugin.Start(folder.path, /*keepEncrypted=*/true, /*overwrite=*/true).status, 1);
    EXPECT_EQ(plugin.ScanFile(path.c_str()), 1);
    plugin.Finish();

    EXPECT_TRUE(folder.HoldsExactly({{L"a", sample.clean}, {L"a.enc", sample.encrypted}}));
    // The whole text, so no key and no reply can be in it.
    // clang-format off
    EXPECT_THAT(TakeLog(), EndsWith(
        L"This tool requires internet access!\r\n\n"
        L"Sending init request.\nDone.\n"
        L"Scanning for an encrypted file to determine the key...\nFound: " + path + L"\n"
        L"Sending intermediate request.\nDone.\n"
        L"Computing the decryption key...\nDone! Found the decryption key!\n"
        L"\r\nDecrypt Files ... \r\n\r\n"
        L"Decrypt [      0] [" + path + L"] ... [OK]\r\n"
        L"Sending finish request.\nDone.\n"
        L"\r\nTotal decrypted files: [1]\r\n\r\nScan finished!\r\n"));
    // clang-format on
    const auto requests = service.TakeRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].body, R"({"extra_data":{"decryptor_data":""},"object_id":"stand-in-run","tool_id":")" +
                                    std::string(kToolId) + R"("})");
}

size_t HeapBytesInUse() {
    size_t total = 0;
    _HEAPINFO block{};
    while (_heapwalk(&block) == _HEAPOK) {
        total += block._useflag == _USEDENTRY ? block._size : 0;
    }
    return total;
}

TEST_F(Dll, LoadsAndUnloadsWithoutLeavingAnythingBehind) {
    StandInService service;
    const auto loadRunAndUnload = [&](int times) {
        for (int round = 0; round < times; ++round) {
            const Plugin plugin;
            plugin.Start(folder.path, false, false);
            plugin.Finish();
        }
        const DWORD freeTlsSlot = TlsAlloc();
        TlsFree(freeTlsSlot);
        return std::pair(HeapBytesInUse(), freeTlsSlot);
    };
    const auto [heapBefore, slotBefore] = loadRunAndUnload(2);
    const auto [heapAfter, slotAfter] = loadRunAndUnload(20);

    EXPECT_EQ(GetModuleHandleW(L"TorvaskDecryptLib.dll"), nullptr);
    EXPECT_LT(heapAfter, heapBefore + 4096);
    EXPECT_EQ(slotAfter, slotBefore);
}

TEST_F(Dll, AHostMayExitWithoutUnloadingIt) {
    EXPECT_EXIT(
        {
            const Plugin plugin;
            {
                StandInService service;
                service.OfferKeys({RightKey()});
                folder.Add(L"a.enc", MakeSample(100, {2, -16}).encrypted);
                std::fprintf(stderr, "status %d", plugin.Start(folder.path, false, false).status);
            }
            std::exit(42);
        },
        testing::ExitedWithCode(42), "status 1");
}

}  // namespace
