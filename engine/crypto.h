// The engine's use of CryptoAPI. Keys travel as CryptoAPI key blobs. Routines return 1 or 0 and log why they failed,
// except that a block which does not open with an RSA key is no error and gets no line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/unique_handle.h"

struct CryptKeyTraits {
    using Type = HCRYPTKEY;
    static HCRYPTKEY None() { return 0; }
    static void Close(HCRYPTKEY key) { CryptDestroyKey(key); }
};

struct CryptContextTraits {
    using Type = HCRYPTPROV;
    static HCRYPTPROV None() { return 0; }
    static void Close(HCRYPTPROV context) { CryptReleaseContext(context, 0); }
};

using CryptKey = UniqueHandle<CryptKeyTraits>;
using CryptContext = UniqueHandle<CryptContextTraits>;

// These four log nothing. After an empty or false result, GetLastError says why.
CryptContext AcquireRsaContext();
CryptKey ImportKey(const CryptContext& context, std::span<const BYTE> keyBlob);
CryptKey DuplicateKey(const CryptKey& key);
bool DecryptInPlace(const CryptKey& key, BYTE* data, DWORD* length);

// Decodes Base64 into `buffer` and gives the length, or logs why not; a text too long for the buffer fails.
std::optional<DWORD> DecodeKey(const std::string& keyText, std::span<BYTE> buffer);

// Decrypts `data` in place: CBC with a zero initialisation vector, and no padding removed.
int32_t AesDecryptWithKeyBlob(const BYTE* keyBlob, DWORD keyBlobLength, BYTE* data, DWORD dataLength);

// Opens 256-byte RSA blocks in place with a private key.
//
// Without `output` and `outputLength`, `data` is one block and `*dataLength` becomes the plaintext's length.
// With them, `data` is a row of blocks whose plaintexts are joined in `output`, which holds `*dataLength` bytes. The
// first block that does not open ends the row, and the result is 1 when at least one did.
int32_t RsaDecryptWithKeyBlob(const BYTE* keyBlob, DWORD keyBlobLength, BYTE* data, DWORD* dataLength, BYTE* output,
                              DWORD* outputLength);

// RsaDecryptWithKeyBlob for a key given as Base64 text.
int32_t DecodeKeyAndRsaDecrypt(std::string keyText, BYTE* data, DWORD* dataLength, BYTE* output, DWORD* outputLength);
