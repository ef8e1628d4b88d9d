/*
 * Decrypts buffers through CryptoAPI: it acquires a provider context, imports a key blob into it
 * and works on the caller's bytes in place. DecodeKeyAndRsaDecrypt turns Base64 text into a blob
 * for RsaDecryptWithKeyBlob, which checks the key's size before it touches a block.
 * AesDecryptWithKeyBlob takes the same path through the AES provider. Both hold context and key in
 * locals, so one call leaves no key behind for the next.
 */
#include "engine/crypto.h"

#include <algorithm>
#include <array>
#include <climits>

#include "engine/trailer.h"
#include "frame/log.h"

namespace {

constexpr size_t kLongestCandidateKey = 4096;

CryptContext AcquireContext(const wchar_t* provider, DWORD providerType, DWORD flags) {
    HCRYPTPROV context = 0;
    return CryptContext(CryptAcquireContextW(&context, nullptr, provider, providerType, flags) ? context : 0);
}

CryptContext AcquireAesContext() {
    CryptContext context = AcquireContext(MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, 0);
    // A null container name means the user's default container. NTE_BAD_KEYSET says that there is
    // none yet, so the second call creates it.
    if (!context && GetLastError() == static_cast<DWORD>(NTE_BAD_KEYSET)) {
        context = AcquireContext(MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, CRYPT_NEWKEYSET);
    }
    return context;
}

// A symmetric key opens no RSA block, and Wine overruns its own storage when it imports an overlong one.
CryptKey ImportRsaKey(const CryptContext& context, std::span<const BYTE> keyBlob) {
    if (!keyBlob.empty() && keyBlob.front() == PLAINTEXTKEYBLOB) {
        // No API call has failed here, yet the caller logs GetLastError.
        SetLastError(static_cast<DWORD>(NTE_BAD_TYPE));
        return {};
    }
    return ImportKey(context, keyBlob);
}

// A key of another length opens no block. Wine writes outside the block when the key is longer, and also when its
// modulus is shorter than its header says.
bool FitsRsaBlock(const CryptKey& key, std::span<const BYTE> keyBlob) {
    // The modulus follows the two headers with its lowest byte first, so its top byte is at 8 + 12
    // + 256 - 1 = 275.
    constexpr size_t kTopByteOfModulus = sizeof(BLOBHEADER) + sizeof(RSAPUBKEY) + kRsaBlockSize - 1;

    DWORD bits = 0;
    DWORD size = sizeof bits;
    // The key must have 256 * 8 = 2048 bits. The blob's size is tested before the index, as a
    // shorter blob has no byte 275.
    return CryptGetKeyParam(key.Get(), KP_KEYLEN, reinterpret_cast<BYTE*>(&bits), &size, 0) &&
           bits == kRsaBlockSize * CHAR_BIT && keyBlob.size() > kTopByteOfModulus && keyBlob[kTopByteOfModulus] != 0;
}

// The size of `blocks` must be a multiple of 256, because each round hands over a whole block. If
// the third block fails, `offset` stops at 512 and the result is true with two plaintexts joined;
// if the first fails, or the row is empty, it is false.
bool DecryptBlocks(const CryptKey& key, std::span<BYTE> blocks, BYTE* output, DWORD& outputLength) {
    outputLength = 0;
    size_t offset = 0;
    for (; offset < blocks.size(); offset += kRsaBlockSize) {
        // Set anew in each round, since decryption replaces it with the plaintext's length.
        DWORD length = kRsaBlockSize;
        if (!DecryptInPlace(key, &blocks[offset], &length)) {
            break;
        }
        std::copy_n(&blocks[offset], length, output + outputLength);
        outputLength += length;
    }
    return offset > 0;
}

}  // namespace

CryptContext AcquireRsaContext() {
    // An imported private key replaces the one in a stored container, so keep it in memory only.
    return AcquireContext(nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT);
}

CryptKey ImportKey(const CryptContext& context, std::span<const BYTE> keyBlob) {
    HCRYPTKEY key = 0;
    const DWORD length = static_cast<DWORD>(keyBlob.size());
    return CryptKey(CryptImportKey(context.Get(), keyBlob.data(), length, 0, 0, &key) ? key : 0);
}

CryptKey DuplicateKey(const CryptKey& key) {
    HCRYPTKEY duplicate = 0;
    return CryptKey(CryptDuplicateKey(key.Get(), nullptr, 0, &duplicate) ? duplicate : 0);
}

bool DecryptInPlace(const CryptKey& key, BYTE* data, DWORD* length) {
    // With Final as FALSE, a block cipher's chaining state runs on into the next call with the
    // same key.
    return CryptDecrypt(key.Get(), 0, FALSE, 0, data, length);
}

std::optional<DWORD> DecodeKey(const std::string& keyText, std::span<BYTE> buffer) {
    // Goes in as the buffer's capacity and comes back as the number of bytes decoded.
    DWORD length = static_cast<DWORD>(buffer.size());
    if (!CryptStringToBinaryA(keyText.c_str(), static_cast<DWORD>(keyText.size()), CRYPT_STRING_BASE64, buffer.data(),
                              &length, nullptr, nullptr)) {
        LogLastError(L"Error decoding key: %X\n");
        return std::nullopt;
    }
    return length;
}

int32_t AesDecryptWithKeyBlob(const BYTE* keyBlob, DWORD keyBlobLength, BYTE* data, DWORD dataLength) {
    const CryptContext context = AcquireAesContext();
    if (!context) {
        LogLastError(L"Error acquiring context for aes key: %X\n");
        return 0;
    }
    const CryptKey key = ImportKey(context, {keyBlob, keyBlobLength});
    if (!key) {
        LogLastError(L"Error importing aes key: %X\n");
        return 0;
    }
    // `dataLength` must be a multiple of the 16-byte AES block.
    if (!DecryptInPlace(key, data, &dataLength)) {
        LogLastError(L"Error during decryption. (Error == %X)\n");
        return 0;
    }
    return 1;
}

int32_t RsaDecryptWithKeyBlob(const BYTE* keyBlob, DWORD keyBlobLength, BYTE* data, DWORD* dataLength, BYTE* output,
                              DWORD* outputLength) {
    const CryptContext context = AcquireRsaContext();
    if (!context) {
        LogLastError(L"Error acquiring context: %X\n");
        return 0;
    }
    const CryptKey key = ImportRsaKey(context, {keyBlob, keyBlobLength});
    if (!key) {
        LogLastError(L"Error importing key: %X\n");
        return 0;
    }
    if (!FitsRsaBlock(key, {keyBlob, keyBlobLength})) {
        return 0;
    }
    // A row leaves `*dataLength` as it was; a single block has it overwritten below.
    if (output && outputLength) {
        return DecryptBlocks(key, {data, *dataLength}, output, *outputLength);
    }
    return DecryptInPlace(key, data, dataLength);
}

int32_t DecodeKeyAndRsaDecrypt(std::string keyText, BYTE* data, DWORD* dataLength, BYTE* output, DWORD* outputLength) {
    std::array<BYTE, kLongestCandidateKey> keyBlob{};
    const std::optional<DWORD> keyBlobLength = DecodeKey(keyText, keyBlob);
    // When decoding fails, DecodeKey has already logged it, and the result is 0.
    return keyBlobLength &&
           RsaDecryptWithKeyBlob(keyBlob.data(), *keyBlobLength, data, dataLength, output, outputLength);
}
