// The trailer that the ransomware appends to a file; docs/trailer.md draws it. Every offset counts back from the end
// of the file and is therefore negative.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/win32.h"

enum TrailerVersion : uint32_t { Version1 = 1, Version2 = 2 };

constexpr uint32_t MarkerVersion1 = 0x01030307;
constexpr uint32_t MarkerVersion2 = 0x02040408;

// The places at which a marker can lie, in the order in which they are tried.
using MarkerOffsets = std::array<int32_t, 2>;
constexpr MarkerOffsets kMarkerOffsets = {-16, -8};

constexpr size_t kRsaBlockSize = 256;
constexpr int64_t kAesBlockSize = 16;

// Only this much of a file is encrypted; the rest is stored as it was.
constexpr int64_t kEncryptedPrefixSize = 1024 * 1024;

using FileKeyBlock = std::array<BYTE, kRsaBlockSize>;
using PrivateKeyBlock = std::array<BYTE, 6 * kRsaBlockSize>;

constexpr int64_t RoundUp(int64_t size, int64_t unit) {
    return (size + unit - 1) / unit * unit;
}

// Where the fields lie in a trailer of one version with its marker at one place.
struct EncryptedFileTrailer {
    uint32_t version;
    int32_t markerOffset;

    // The trailer that the four bytes found at `markerOffset` announce, if they are a marker.
    static constexpr std::optional<EncryptedFileTrailer> FromMarker(uint32_t trailerMarker, int32_t markerOffset) {
        if (trailerMarker != MarkerVersion1 && trailerMarker != MarkerVersion2) {
            return std::nullopt;
        }
        return EncryptedFileTrailer{trailerMarker == MarkerVersion1 ? Version1 : Version2, markerOffset};
    }

    constexpr int32_t CleanSizeOffset() const { return version == Version1 ? markerOffset - 16 : -32; }
    constexpr int32_t FileKeyBlockOffset() const { return version == Version1 ? markerOffset - 528 : -2080; }
    static constexpr int32_t kPrivateKeyBlockOffset = -1568;  // version 2 only

    // The key block is the trailer's first known field.
    constexpr int64_t LeastFileSize() const { return -FileKeyBlockOffset(); }

    // Whether a file of `fileSize` bytes has room in front of its trailer for the body of such a clean file.
    constexpr bool HasRoomFor(int64_t cleanSize, int64_t fileSize) const {
        if (cleanSize < 0) {
            return false;
        }
        // A body that ends in its encrypted part ends with a whole AES block.
        const int64_t bodySize = cleanSize < kEncryptedPrefixSize ? RoundUp(cleanSize, kAesBlockSize) : cleanSize;
        return bodySize <= fileSize - LeastFileSize();
    }
};

// No layout fits into a shorter file.
constexpr int64_t kLeastEncryptedFileSize = EncryptedFileTrailer{Version1, kMarkerOffsets.back()}.LeastFileSize();
