// Finds the run's private key: one encrypted file, the service's candidates, and the first of them that fits.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/torvask_decryptor.h"
#include "frame/log.h"
#include "frame/scan_location.h"
#include "platform/file.h"
#include "platform/folder_walk.h"

namespace {

constexpr char kCandidatesMember[] = "message";

struct KeyBlocks {
    FileKeyBlock fileKeyBlock{};
    PrivateKeyBlock privateKeyBlock{};  // version 2 only
};

// Room for a private-key blob.
struct KeyBuffer {
    PrivateKeyBlock bytes{};
    DWORD length = 0;
};

// What cannot be read stays zero, and no candidate will open it.
KeyBlocks ReadKeyBlocks(File& file, const EncryptedFileTrailer& trailer) {
    KeyBlocks blocks;
    file.ReadFromEnd(trailer.FileKeyBlockOffset(), blocks.fileKeyBlock);
    if (trailer.version != Version1) {
        file.ReadFromEnd(EncryptedFileTrailer::kPrivateKeyBlockOffset, blocks.privateKeyBlock);
    }
    return blocks;
}

// Whether the candidate leads to the file's AES key: directly in version 1, and in version 2 by way of the private
// key that it unwraps into `unwrapped`. Decrypting spoils the blocks, so each candidate gets its own copy.
bool Fits(const std::string& candidate, uint32_t version, KeyBlocks blocks, KeyBuffer& unwrapped) {
    DWORD fileKeyLength = blocks.fileKeyBlock.size();
    if (version == Version1) {
        return DecodeKeyAndRsaDecrypt(candidate, blocks.fileKeyBlock.data(), &fileKeyLength, nullptr, nullptr);
    }
    DWORD privateKeyLength = blocks.privateKeyBlock.size();
    return DecodeKeyAndRsaDecrypt(candidate, blocks.privateKeyBlock.data(), &privateKeyLength, unwrapped.bytes.data(),
                                  &unwrapped.length) &&
           RsaDecryptWithKeyBlob(unwrapped.bytes.data(), unwrapped.length, blocks.fileKeyBlock.data(), &fileKeyLength,
                                 nullptr, nullptr);
}

// The run's key from a candidate that fits: the candidate itself in version 1, the unwrapped key in version 2.
CryptKey ImportFinalKey(const std::string& candidate, uint32_t version, KeyBuffer& keyBuffer) {
    CryptContext context = AcquireRsaContext();
    if (!context) {
        LogLastError(L"Error acquiring context for final key: %X\n");
        return {};
    }
    if (version == Version1) {
        const std::optional<DWORD> length = DecodeKey(candidate, keyBuffer.bytes);
        if (!length) {
            return {};
        }
        keyBuffer.length = *length;
    }
    CryptKey key = ImportKey(context, {keyBuffer.bytes.data(), keyBuffer.length});
    if (!key) {
        LogLastError(L"Error importing final key: %X\n");
        return {};
    }
    // The key lives in this context until DllMain destroys it. Releasing the context there could unload the
    // provider's DLL under the loader lock, so it stays acquired for the rest of the process.
    context.Detach();
    return key;
}

// Empty, with the reason logged, when the reply yields no key. The first candidate that fits is the only one imported.
CryptKey PickKey(const std::string& reply, uint32_t version, const KeyBlocks& blocks) {
    // Read in place: copying a JSON value recurses, and the service decides how deeply it is nested.
    const nlohmann::json parsed = nlohmann::json::parse(reply, nullptr, /*allow_exceptions=*/false);
    if (parsed.contains(kCandidatesMember)) {
        // This visits an array's elements, an object's values in the order of their names, or a single value itself.
        for (const nlohmann::json& element : parsed[kCandidatesMember]) {
            const auto* candidate = element.get_ptr<const std::string*>();
            KeyBuffer keyBuffer;
            if (candidate && Fits(*candidate, version, blocks, keyBuffer)) {
                return ImportFinalKey(*candidate, version, keyBuffer);
            }
        }
    }
    WriteLog(GetLogPath(), L"Could not determine any decryption key!\n");
    return {};
}

}  // namespace

int32_t TorvaskDecryptor::FindFirstEncryptedFile(std::wstring folder) {
    const auto stopAtEncrypted = [this](const std::wstring& path) {
        return IsEncryptedFile(path.c_str()) ? Walk::Stop : Walk::Continue;
    };
    return WalkFiles(folder, stopAtEncrypted) == Walk::Stop;
}

int32_t TorvaskDecryptor::AcquireKey() {
    WriteLog(GetLogPath(), L"Scanning for an encrypted file to determine the key...\n");
    const auto holdsEncryptedFile = [this](const std::wstring& folder) { return FindFirstEncryptedFile(folder) != 0; };
    if (std::ranges::none_of(FoldersToSearch(scanRoot), holdsEncryptedFile)) {
        WriteLog(GetLogPath(), L"Could not find any encrypted file!\n");
        return 0;
    }
    WriteLog(GetLogPath(), L"Found: %s\n", foundFilePath.c_str());

    const std::string reply = SendIntermediateRequest(L"");
    if (reply.find(kCandidatesMember) == reply.npos) {
        WriteLog(GetLogPath(), L"Could not obtain keys from the server!\n");
        return 0;
    }

    File file = File::OpenForReading(foundFilePath.c_str());
    if (!file) {
        WriteLog(GetLogPath(), L"Could not obtain access to the encrypted file!\n");
        return 0;
    }
    WriteLog(GetLogPath(), L"Computing the decryption key...\n");
    const KeyBlocks blocks = ReadKeyBlocks(file, LearntTrailer());
    file.Close();

    CryptKey key = PickKey(reply, formatVersion, blocks);
    if (!key) {
        return 0;
    }
    finalKey = std::move(key);
    WriteLog(GetLogPath(), L"Done! Found the decryption key!\n");
    return 1;
}
