/*
 * Gives an engine the behaviour it inherits for operations it does not override. The defaults
 * accept the start and the pre-scan result and report no whole-system option; the one with real
 * logic is the path split, from which PathParts builds the clean path.
 */
#include "frame/decrypto_interface.h"

#include "platform/path.h"
#include "platform/text.h"

DecryptoInterface* g_engine = nullptr;

// Cuts `C:\d\a.txt.[id].abc` into folder `C:\d\`, name `a.txt` and suffix `.[id].abc`. On 0 the
// buffers are left unwritten, so a caller must not read them.
int32_t DecryptoInterface::SplitEncryptedPath(const wchar_t* path, wchar_t* name, wchar_t* folder, wchar_t* suffix) {
    constexpr size_t kLongestPath = 263;

    const std::wstring_view text = path;
    size_t splitPoint = text.rfind(L".[");
    if (splitPoint == text.npos) {
        splitPoint = text.rfind(L'.');
    }
    const size_t nameStart = FolderOf(text).size();
    // The length limit also keeps each part well inside its 1,024-unit buffer.
    if (text.size() > kLongestPath || splitPoint == text.npos || nameStart == 0) {
        return 0;
    }

    // A split point inside a folder's name leaves the file's name whole.
    const size_t nameEnd = splitPoint < nameStart ? text.size() : splitPoint;
    CopyText(text.substr(0, nameStart), {folder, kPathPartCapacity});
    CopyText(text.substr(nameStart, nameEnd - nameStart), {name, kPathPartCapacity});
    CopyText(ToAsciiLower(text.substr(splitPoint)), {suffix, kPathPartCapacity});
    return 1;
}

int32_t DecryptoInterface::FullInitialise() {
    return 1;
}

int32_t DecryptoInterface::ProcessFileList() {
    return 1;
}

int32_t DecryptoInterface::GetInfoFlags() {
    return 0;
}

int32_t DecryptoInterface::HasSystemScanOption() {
    return 0;
}

const wchar_t* DecryptoInterface::GetDescription() {
    return L"Empty description";
}

void DecryptoInterface::SetPreScan(int32_t value) {
    preScan = value;
}

int32_t DecryptoInterface::GetPreScan() {
    return preScan;
}

std::string DecryptoInterface::ConvertToNarrow(std::wstring) {
    return {};
}
