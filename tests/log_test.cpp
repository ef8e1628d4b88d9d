#include "frame/log.h"

#include "tests/support/fixtures.h"
#include "tests/support/hooks.h"

namespace {

using Log = LibraryTest;
using namespace std::string_literals;

TEST_F(Log, AppendsBareUtf16InMicrosoftsFormatConvention) {
    WriteLog(GetLogPath(), L"\r\n");
    WriteLog(GetLogPath(), L"€");
    EXPECT_EQ(ReadBytes(LogFile()), "\r\0\n\0\xAC\x20"s);

    TakeLog();
    WriteLog(GetLogPath(), L"%s|%S|%7d|%d|%X", L"wide 100%", "narrow", 5, -3, 0x8009000Fu);
    EXPECT_EQ(TakeLog(), L"wide 100%|narrow|      5|-3|8009000F");
}

TEST_F(Log, CutsALongTextToFit) {
    for (const size_t length : {8191, 8192, 50000}) {
        WriteLog(GetLogPath(), L"%s", std::wstring(length, L'x').c_str());
        EXPECT_EQ(TakeLog(), std::wstring(8191, L'x'));
    }
}

TEST_F(Log, DropsTextsWithoutAPathOrAFolder) {
    WriteLog(L"", L"lost");
    WriteLog(folder / L"missing\\log.txt", L"lost");
    EXPECT_THAT(folder.Look(), IsEmpty());
}

TEST_F(Log, APassingFailureCostsNoEarlierText) {
    WriteLog(GetLogPath(), L"earlier ");
    {
        int opens = 0;
        const CreateFileWHook busyOnce([&](auto... arguments) {
            return opens++ ? CreateFileW(arguments...) : Fail(ERROR_SHARING_VIOLATION, INVALID_HANDLE_VALUE);
        });
        WriteLog(GetLogPath(), L"lost ");
    }
    {
        const SetFilePointerExHook noSeek([](auto...) { return Fail(ERROR_SEEK); });
        WriteLog(GetLogPath(), L"lost ");
    }
    WriteLog(GetLogPath(), L"later");
    EXPECT_EQ(TakeLog(), L"earlier later");
}

TEST_F(Log, LiesBesideTheHostWhenThatFitsAndElseOnDriveC) {
    const std::wstring fallback = L"C:\\CorvantaLog.txt";
    const std::wstring name = L"CVRansomDecryptor\\CorvantaLog.txt";
    const auto folderOfLength = [&](size_t length) {
        const std::wstring path = folder / std::wstring(length - folder.path.size() - 2, L'f');
        CreateDirectoryW(path.c_str(), nullptr);
        return path + L'\\';
    };
    const std::wstring longest = folderOfLength(259 - name.size());
    const std::pair<std::wstring, std::wstring> cases[] = {
        {longest + std::wstring(100, L'h') + L".exe", longest + name},
        {folderOfLength(260 - name.size()) + L"host.exe", fallback},
        {folder / L"missing\\host.exe", fallback},
        {L"host.exe", fallback},
        {L"", fallback},
    };
    for (const auto& [executable, logPath] : cases) {
        const GetModuleFileNameWHook host([&](HMODULE, wchar_t* buffer, DWORD size) {
            CopyText(executable, {buffer, size});
            return std::min<DWORD>(executable.size(), size);
        });
        EXPECT_EQ(ChooseLogPath(), logPath);
    }
}

}  // namespace
