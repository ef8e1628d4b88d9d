// Restores one file: its length and key from the trailer, the first mebibyte decrypted, the rest copied.
#include <algorithm>
#include <optional>
#include <vector>

#include "engine/torvask_decryptor.h"
#include "frame/log.h"
#include "platform/file.h"

namespace {

constexpr int64_t kBufferUnit = 8192;
constexpr int64_t kCopyPieceSize = 4096;

// The read of the encrypted part must end exactly where the plain rest begins.
static_assert(kEncryptedPrefixSize % kBufferUnit == 0 && kBufferUnit % kAesBlockSize == 0);

bool UnknownVersion() {
    WriteLog(GetLogPath(), L"File encrypted by unknown version of Torvask!\n");
    return false;
}

bool NoFileKey(const wchar_t* lastErrorFormat) {
    LogLastError(lastErrorFormat);
    WriteLog(GetLogPath(), L"Could not obtain the decryption key for this file!\n");
    return false;
}

}  // namespace

// Each step returns false once it has logged why the file cannot be restored.
class TorvaskDecryptor::Restoration {
public:
    TorvaskDecryptor& engine;
    const wchar_t* encryptedPath;
    const wchar_t* cleanPath;
    File encrypted;
    File clean;

    bool Run() {
        const std::optional<int64_t> fileSize = encrypted.Size();
        if (!fileSize) {
            return ReadFailed();
        }
        int64_t cleanSize = 0;
        if (!ReadCleanSize(*fileSize, cleanSize)) {
            return false;
        }
        if (cleanSize == 0) {
            return ConfirmEmptyFile(*fileSize);
        }

        FileKeyBlock aesKeyBlob;
        DWORD aesKeyBlobLength = aesKeyBlob.size();
        if (!OpenFileKey(aesKeyBlob, aesKeyBlobLength)) {
            return false;
        }

        const int64_t firstPiece = std::min(cleanSize, kEncryptedPrefixSize);
        std::vector<BYTE> buffer(RoundUp(firstPiece, kBufferUnit));
        if (!encrypted.Seek(0, FILE_BEGIN) || !encrypted.ReadAtLeast(RoundUp(firstPiece, kAesBlockSize), buffer)) {
            return ReadFailed();
        }
        return AesDecryptWithKeyBlob(aesKeyBlob.data(), aesKeyBlobLength, buffer.data(),
                                     static_cast<DWORD>(buffer.size())) &&
               Write(std::span(buffer).first(firstPiece)) && CopyPlainRest(cleanSize - firstPiece, buffer);
    }

private:
    bool ReadCleanSize(int64_t fileSize, int64_t& cleanSize) {
        const EncryptedFileTrailer trailer = engine.LearntTrailer();
        if (fileSize < trailer.LeastFileSize()) {
            return UnknownVersion();
        }
        if (!encrypted.ReadFromEnd(engine.sizeFieldOffset, cleanSize)) {
            return ReadFailed();
        }
        return trailer.HasRoomFor(cleanSize, fileSize) || UnknownVersion();
    }

    // Any file that ends in zeros reads as empty, and an empty file needs no key that would prove it the family's.
    // So it must carry a marker of its own, one that puts the length where it was read.
    bool ConfirmEmptyFile(int64_t fileSize) {
        for (const int32_t markerOffset : engine.markerOffsets) {
            uint32_t trailerMarker = 0;
            if (!encrypted.ReadFromEnd(markerOffset, trailerMarker)) {
                return ReadFailed();
            }
            const auto trailer = EncryptedFileTrailer::FromMarker(trailerMarker, markerOffset);
            if (trailer && trailer->CleanSizeOffset() == engine.sizeFieldOffset) {
                return ConfirmNotExtended(*trailer, fileSize);
            }
        }
        return UnknownVersion();
    }

    // Bytes appended to a file can push its marker from the last place to the first. Version 2's length does not go by
    // the marker, so the zero would then be a gap's, and the true length would lie that much further back. A file
    // that is really empty has RSA ciphertext there, which does not pass for a length.
    bool ConfirmNotExtended(const EncryptedFileTrailer& trailer, int64_t fileSize) {
        const int32_t appended = engine.markerOffsets.back() - trailer.markerOffset;
        if (trailer.version == Version1 || appended == 0) {
            return true;
        }
        int64_t trueSize = 0;
        if (!encrypted.ReadFromEnd(trailer.CleanSizeOffset() - appended, trueSize)) {
            return ReadFailed();
        }
        const bool extended = trueSize > 0 && trailer.HasRoomFor(trueSize, fileSize - appended);
        return !extended || UnknownVersion();
    }

    // Reads the file's key block and opens it in place.
    bool OpenFileKey(FileKeyBlock& fileKeyBlock, DWORD& length) {
        if (!encrypted.ReadFromEnd(engine.LearntTrailer().FileKeyBlockOffset(), fileKeyBlock)) {
            return ReadFailed();
        }
        engine.duplicateKey = DuplicateKey(engine.finalKey);
        if (!engine.duplicateKey) {
            return NoFileKey(L"Error during key duplication. (Error == %X)\n");
        }
        const bool opened = DecryptInPlace(engine.duplicateKey, fileKeyBlock.data(), &length);
        engine.duplicateKey.Reset();
        return opened || NoFileKey(L"Error during decryption. (Error == %X)\n");
    }

    bool CopyPlainRest(int64_t remaining, std::span<BYTE> buffer) {
        for (; remaining > 0; remaining -= kCopyPieceSize) {
            const std::span<BYTE> piece = buffer.first(std::min(remaining, kCopyPieceSize));
            if (!encrypted.Read(piece)) {
                return ReadFailed();
            }
            if (!Write(piece)) {
                return false;
            }
        }
        return true;
    }

    bool Write(std::span<const BYTE> bytes) {
        if (clean.Write(bytes)) {
            return true;
        }
        encrypted.Close();
        clean.Close();
        WriteLog(GetLogPath(), L"Could not write bytes to %s (Error == %X)\n", cleanPath, clean.Error());
        return false;
    }

    bool ReadFailed() const {
        WriteLog(GetLogPath(), L"Could not read bytes from %s (Error == %X)\n", encryptedPath, encrypted.Error());
        return false;
    }
};

int32_t TorvaskDecryptor::DecryptFile(const wchar_t* encryptedPath, const wchar_t* cleanPath) {
    File clean = File::CreateForWriting(cleanPath);
    if (!clean) {
        LogOpenFailure(cleanPath, clean.Error());
        return 0;
    }
    File encrypted = File::OpenForReading(encryptedPath);
    if (!encrypted) {
        LogOpenFailure(encryptedPath, encrypted.Error());
        return 0;
    }
    return Restoration{*this, encryptedPath, cleanPath, std::move(encrypted), std::move(clean)}.Run();
}
