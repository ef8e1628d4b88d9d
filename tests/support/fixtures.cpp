#include "tests/support/fixtures.h"

#include <filesystem>

#include "frame/log.h"
#include "frame/restored_files.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void* reserved);

std::wstring LogFile() {
    // The harness starts this program in its own folder.
    return std::filesystem::current_path() / L"CVRansomDecryptor" / L"CorvantaLog.txt";
}

std::wstring TakeLog() {
    const std::string bytes = ReadBytes(LogFile());
    std::filesystem::remove(LogFile());
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

const InitResult& Start(std::wstring location, const std::vector<int32_t>& options) {
    return *Init(&options, location.data(), nullptr, nullptr, nullptr);
}

std::wstring SplitOf(const std::wstring& path) {
    PathParts parts;
    if (!parts.Split(*g_engine, path.c_str())) {
        return L"refused";
    }
    return std::wstring(parts.folder) + L'|' + parts.name + L'|' + parts.suffix;
}

LibraryTest::LibraryTest() {
    std::filesystem::create_directory(L"CVRansomDecryptor");
    TakeLog();
    GetLogPath() = LogFile();
    g_fileCounter = 0;
    g_restoredFiles = {};
}

EngineTest::EngineTest() {
    DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr);
}

EngineTest::~EngineTest() {
    DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
}

void EngineTest::Reload() {
    DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
    DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr);
}

void EngineTest::StartWithKey(Layout layout) {
    Reload();
    const Folder teacher;
    teacher.Add(L"first.enc", MakeSample(100, layout).encrypted);
    service.OfferKeys({RightKey()});
    if (Start(teacher.path).status != kStatusReady) {
        throw std::runtime_error("The run did not start: " + ToLowBytes(TakeLog()));
    }
    TakeLog();
}
