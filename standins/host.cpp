// The least that a host does: loads the DLL, starts a run, offers each file of a folder and ends the run.
//
//     host.exe FOLDER [--delete-encrypted] [--overwrite]
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "standins/file_list.h"
#include "standins/plugin.h"

namespace {

// The program returns 1 when the run took place but a file failed, and 2 when it never started or
// an exception ended it.
constexpr int kExitFileFailed = 1;
constexpr int kExitStartFailed = 2;

std::string ToUtf8(std::wstring_view text) {
    const std::u8string utf8 = std::filesystem::path(text).u8string();
    return std::string(utf8.begin(), utf8.end());
}

// The library writes its log only when this folder exists.
void CreateLogFolder() {
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    // Swaps the program's file name for the folder's, so `C:\x\host.exe` gives
    // `C:\x\CVRansomDecryptor`. A folder that already exists is no error.
    std::filesystem::create_directory(std::filesystem::path(program).replace_filename(L"CVRansomDecryptor"));
}

int Run(std::wstring folder, bool keepEncrypted, bool overwrite) {
    CreateLogFolder();
    const Plugin plugin;
    // The walk adds its own backslash, and the output below counts on exactly one: with `C:\data`,
    // the path `C:\data\a\b.lock` is cut after 7 + 1 units and printed as `a\b.lock`.
    if (folder.ends_with(L'\\')) {
        folder.pop_back();
    }

    const InitResult& start = plugin.Start(folder, keepEncrypted, overwrite);
    if (start.status != kStatusReady) {
        const std::string message = ToUtf8(start.statusMessage);
        // Cuts the message at its first carriage return. Without one, find gives npos and the
        // whole message is printed.
        std::printf("The run did not start: %s\n", message.substr(0, message.find('\r')).c_str());
        plugin.Finish();
        return kExitStartFailed;
    }

    size_t restored = 0;
    size_t failed = 0;
    const std::vector<std::wstring> files = ListFiles(folder);
    for (const std::wstring& path : files) {
        const int32_t result = plugin.ScanFile(path.c_str());
        if (result != kFileLeftAlone) {
            // Any result other than restored or left alone counts as a failure.
            ++(result == kFileRestored ? restored : failed);
            std::printf("%-9s %s\n", result == kFileRestored ? "restored" : "FAILED",
                        ToUtf8(path.substr(folder.size() + 1)).c_str());
            // Output into a pipe is buffered in blocks, so without this the progress would not
            // show file by file.
            std::fflush(stdout);
        }
    }
    plugin.Finish();

    std::printf("%zu restored, %zu failed, %zu left alone (not encrypted, or the clean file exists)\n", restored,
                failed, files.size() - restored - failed);
    return failed ? kExitFileFailed : EXIT_SUCCESS;
}

}  // namespace

// The try block spans the whole function, so a DLL that does not load or a log folder that cannot
// be made also ends in a message and exit code 2.
int wmain(int argc, wchar_t** argv) try {
    _setmode(_fileno(stdout), _O_BINARY);  // the reader is a Linux terminal: UTF-8 and plain line feeds
    if (argc < 2) {
        throw std::invalid_argument("usage: host.exe FOLDER [--delete-encrypted] [--overwrite]");
    }
    // The search starts behind the folder, so a folder named like a flag is not taken for one. It
    // needs the check of `argc` above, or `argv + 2` would lie past the end.
    const auto given = [&](std::wstring_view flag) { return std::find(argv + 2, argv + argc, flag) != argv + argc; };
    return Run(argv[1], !given(L"--delete-encrypted"), given(L"--overwrite"));
} catch (const std::exception& error) {
    std::printf("%s\n", error.what());
    return kExitStartFailed;
}
