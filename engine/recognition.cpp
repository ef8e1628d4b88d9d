// Which files are the family's, and what they were called before.
#include <algorithm>

#include "engine/torvask_decryptor.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/text.h"

namespace {

// `fileName` holds `extension` somewhere. At the name's end it goes with its direct repeats, and an earlier look-alike
// (my.encore.mp3.enc) stays; a name that does not end in it is cut at its first occurrence.
std::wstring_view CleanName(std::wstring_view fileName, std::wstring_view extension) {
    if (!fileName.ends_with(extension)) {
        // With the extension .enc, a.enc.bak becomes a.
        return fileName.substr(0, fileName.find(extension));
    }
    // Turns a.txt.enc.enc into a.txt. The extension must not be empty: every name ends with an
    // empty one, and the loop would never finish.
    while (fileName.ends_with(extension)) {
        fileName.remove_suffix(extension.size());
    }
    return fileName;
}

}  // namespace

// Until an extension is learnt, the trailer decides, and the first hit fills in all the learnt
// fields together. After that the extension alone decides, and the file is not opened.
int32_t TorvaskDecryptor::IsEncryptedFile(const wchar_t* path) {
    const std::wstring_view extension = FromLastDot(path);
    if (extension.empty()) {
        return 0;
    }
    if (!encryptedExtension.empty()) {
        return extension == encryptedExtension;
    }

    File file = File::OpenForReading(path);
    // The limit is 528 + 8 = 536 bytes. A size that cannot be read counts as 0 and is refused.
    if (!file || file.Size().value_or(0) < kLeastEncryptedFileSize) {
        return 0;
    }
    for (uint32_t index = 0; index < markerOffsets.size(); ++index) {
        uint32_t trailerMarker = 0;
        if (!file.ReadFromEnd(markerOffsets[index], trailerMarker)) {
            continue;
        }
        if (const auto trailer = EncryptedFileTrailer::FromMarker(trailerMarker, markerOffsets[index])) {
            formatVersion = trailer->version;
            markerIndex = index;
            // A version 1 marker at -8 puts the size at -24, and one at -16 puts it at -32;
            // version 2 has it at -32 either way.
            sizeFieldOffset = trailer->CleanSizeOffset();
            foundFilePath = path;
            encryptedExtension = extension;
            return 1;
        }
    }
    return 0;
}

int32_t TorvaskDecryptor::SplitEncryptedPath(const wchar_t* path, wchar_t* name, wchar_t* folder, wchar_t* suffix) {
    const std::wstring_view text = path;
    const std::wstring_view folderPart = FolderOf(text);
    const size_t firstOccurrence = text.find(encryptedExtension);
    // These tests give CleanName what it relies on: an extension that is not empty and occurs
    // within the name.
    if (encryptedExtension.empty() || folderPart.empty() || firstOccurrence == text.npos ||
        firstOccurrence < folderPart.size()) {
        return 0;
    }

    const std::wstring_view namePart = CleanName(text.substr(folderPart.size()), encryptedExtension);
    // Equality is refused too, which leaves room for a terminating zero. All three parts are
    // measured before the first copy, so a refusal leaves the caller's buffers untouched.
    if (std::max({folderPart.size(), namePart.size(), encryptedExtension.size()}) >= kPathPartCapacity) {
        return 0;
    }
    CopyText(folderPart, {folder, kPathPartCapacity});
    CopyText(namePart, {name, kPathPartCapacity});
    CopyText(encryptedExtension, {suffix, kPathPartCapacity});
    return 1;
}
