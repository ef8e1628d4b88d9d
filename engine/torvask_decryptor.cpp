// The engine's description of itself. Its work on files is in recognition.cpp, key_search.cpp and restoration.cpp.
#include "engine/torvask_decryptor.h"

#include <utility>

#include "settings.h"

TorvaskDecryptor* g_engineInstance = nullptr;

void TorvaskDecryptor::Release() {
    // The pointer is cleared before the object goes, so DllMain skips its own Release on detach if
    // the engine has already been released.
    delete std::exchange(g_engineInstance, nullptr);
}

void TorvaskDecryptor::EmptyHook() {}

int32_t TorvaskDecryptor::SetParameters(std::vector<int32_t>, std::wstring scanPath, std::wstring, std::wstring, void*,
                                        InitResult*) {
    // Only the scan path is kept. AcquireKey searches it, so this must run before FullInitialise.
    scanRoot = std::move(scanPath);
    return 1;
}

int32_t TorvaskDecryptor::FullInitialise() {
    // The result is 1 only once `finalKey` is set, and DecryptFile needs that key for any file
    // that is not empty.
    return AcquireKey();
}

int32_t TorvaskDecryptor::HasSystemScanOption() {
    return 1;
}

std::string TorvaskDecryptor::GetToolId() {
    return kToolId;
}

std::vector<std::wstring> TorvaskDecryptor::GetOptionNames() {
    return {L"Scan entire system", L"Backup files", L"Overwrite existing clean files"};
}

std::vector<std::wstring> TorvaskDecryptor::GetOptionDescriptions() {
    // Entries match GetOptionNames by position.
    return {L"", L"", L"If the clean version of the encrypted file already exists, it will be overwritten"};
}

const wchar_t* TorvaskDecryptor::GetDescription() {
    return L"This tool decryptes files encrypted by Torvask V1 and V2.\r\n"
           L"This tool requires internet access!\r\n";
}
