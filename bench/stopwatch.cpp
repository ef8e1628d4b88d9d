// Times one piece of work for bench.py, and prints the figures as JSON.
//
//     stopwatch.exe restore FOLDER    a run of the built DLL, keeping the encrypted files
//     stopwatch.exe copy FROM TO      the yardstick: a plain Win32 copy in pieces of 4,096 bytes
#include <chrono>
#include <cstdio>

#include "platform/file.h"
#include "standins/file_list.h"
#include "standins/plugin.h"

#include <psapi.h>

namespace {

template <typename Work>
double Seconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Require(bool condition, const char* failure) {
    if (!condition) {
        throw std::runtime_error(failure);
    }
}

void Restore(const std::wstring& folder) {
    const std::vector<std::wstring> files = ListFiles(folder);
    CreateDirectoryW(L"CVRansomDecryptor", nullptr);  // logging is part of the work
    const Plugin plugin;

    const double init = Seconds([&] {
        Require(plugin.Start(folder, /*keepEncrypted=*/true, /*overwrite=*/false).status == kStatusReady, "no start");
    });
    const double scan = Seconds([&] {
        for (const std::wstring& path : files) {
            Require(plugin.ScanFile(path.c_str()) == kFileRestored, "a file was not restored");
        }
    });
    plugin.Finish();

    PROCESS_MEMORY_COUNTERS memory;
    Require(GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory), "no memory figures");
    std::printf("{\"init\": %f, \"scan\": %f, \"peak\": %zu}\n", init, scan, memory.PeakWorkingSetSize);
}

void Copy(const wchar_t* from, const wchar_t* to) {
    const double copy = Seconds([&] {
        File source = File::OpenForReading(from);
        File target = File::CreateForWriting(to);
        BYTE piece[4096];
        while (const size_t length = source.ReadSome(piece).value()) {
            Require(target.Write({piece, length}), "the copy failed");
        }
    });
    std::printf("{\"copy\": %f}\n", copy);
}

}  // namespace

int wmain(int argc, wchar_t** argv) try {
    if (argc == 3 && argv[1] == std::wstring_view(L"restore")) {
        Restore(argv[2]);
    } else {
        Require(argc == 4 && argv[1] == std::wstring_view(L"copy"), "usage: restore FOLDER | copy FROM TO");
        Copy(argv[2], argv[3]);
    }
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::fprintf(stderr, "stopwatch: %s\n", error.what());
    return EXIT_FAILURE;
}
