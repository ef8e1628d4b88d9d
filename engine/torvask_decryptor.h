#pragma once

#include "engine/crypto.h"
#include "engine/trailer.h"
#include "frame/decrypto_interface.h"

// The engine for Torvask, versions 1 and 2.
//
// The first file that it recognises by a trailer marker teaches it the ransomware's extension and the trailer's
// layout. Both then hold for as long as the library is loaded.
class TorvaskDecryptor final : public DecryptoInterface {
public:
    void Release() override;
    int32_t DecryptFile(const wchar_t* encryptedPath, const wchar_t* cleanPath) override;
    int32_t SplitEncryptedPath(const wchar_t* path, wchar_t* name, wchar_t* folder, wchar_t* suffix) override;
    int32_t IsEncryptedFile(const wchar_t* path) override;
    void EmptyHook() override;
    int32_t SetParameters(std::vector<int32_t> options, std::wstring scanPath, std::wstring auxText1,
                          std::wstring auxText2, void* hostContext, InitResult* result) override;
    int32_t FullInitialise() override;
    int32_t HasSystemScanOption() override;
    std::string GetToolId() override;
    std::vector<std::wstring> GetOptionNames() override;
    std::vector<std::wstring> GetOptionDescriptions() override;
    const wchar_t* GetDescription() override;

private:
    class Restoration;  // one call of DecryptFile

    // Finds an encrypted file in `scanRoot`, tries the service's candidate keys on it, and keeps the key that fits.
    int32_t AcquireKey();
    // 1 when a file below the folder is accepted by IsEncryptedFile; the search ends there.
    int32_t FindFirstEncryptedFile(std::wstring folder);

    EncryptedFileTrailer LearntTrailer() const { return {formatVersion, markerOffsets[markerIndex]}; }

    CryptKey finalKey;      // the run's private key, which opens every file's key block
    CryptKey duplicateKey;  // a copy of it, only while one key block is being opened
    const MarkerOffsets markerOffsets = kMarkerOffsets;

    // What the first file taught.
    std::wstring encryptedExtension;  // with its dot; empty until learnt
    std::wstring foundFilePath;
    uint32_t formatVersion = 0;
    uint32_t markerIndex = 0;
    int32_t sizeFieldOffset = 0;

    std::wstring scanRoot;
};

// The engine that DllMain creates and Release destroys.
extern TorvaskDecryptor* g_engineInstance;
