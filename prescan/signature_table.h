#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One way in which a file of one type can begin.
struct SignatureEntry {
    using Bytes = std::array<uint8_t, 12>;

    struct Signature {
        uint32_t length;
        Bytes bytes;
    };

    SignatureEntry(const wchar_t* extension, const Signature& signature, int32_t reserved);

    std::wstring extension;  // in upper case, with its dot
    uint32_t signatureLength;
    Bytes signatureBytes;  // zero behind the signature
    int32_t reserved;
};

// In look-up order. Extensions are compared literally and signatures are matched at offset 0, so a few rows (".TAR*",
// ".ISO") never match an ordinary file, and two are there twice.
extern const std::vector<SignatureEntry> g_signatureTable;
