/*
 * Gathers encrypted files into the engine's `foundFiles`. FindEncryptedFiles sends each folder of
 * the location through ScanFolder, where the engine's own IsEncryptedFile picks the files, and
 * then answers from the list as a whole.
 */
#include "prescan/search.h"

#include "frame/decrypto_interface.h"
#include "frame/log.h"
#include "frame/scan_location.h"
#include "platform/folder_walk.h"

void DecryptoInterface::ScanFolder(std::wstring folderPath) {
    // An empty text would stand for the root of the current drive.
    if (folderPath.empty()) {
        return;
    }
    if (folderPath.back() == L'\\') {
        // WalkFiles puts in its own backslash, so `C:\` is cut to `C:` and gives `C:\name`, not
        // `C:\\name`.
        folderPath.pop_back();
    }
    WalkFiles(folderPath, [this](const std::wstring& path) {
        if (IsEncryptedFile(path.c_str())) {
            foundFiles.push_back(path);
        }
        return Walk::Continue;
    });
}

int32_t FindEncryptedFiles(const wchar_t* location) {
    DecryptoInterface& engine = *g_engine;
    for (const std::wstring& folder : FoldersToSearch(location)) {
        engine.ScanFolder(folder);
    }
    if (engine.foundFiles.empty()) {
        WriteLog(GetLogPath(), L"[NONE]\r\n");
        return 0;
    }
    WriteLog(GetLogPath(), L"[FOUND:%d]\r\n", static_cast<int32_t>(engine.foundFiles.size()));
    return 1;
}
