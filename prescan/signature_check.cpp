/*
 * Judges by a file's first bytes whether it is what its extension says. The extension is put into
 * upper case to match the table, and its rows are tried in turn until one fits, so a type may
 * begin in several ways.
 */
#include "prescan/signature_check.h"

#include <algorithm>

#include "frame/log.h"
#include "platform/file.h"
#include "platform/text.h"
#include "prescan/signature_table.h"

namespace {

// Must not fall below the 12 bytes that a table row can hold.
constexpr size_t kHeadSize = 16;

}  // namespace

bool HasKnownSignature(std::wstring_view extension) {
    return std::ranges::find(g_signatureTable, ToAsciiUpper(extension), &SignatureEntry::extension) !=
           g_signatureTable.end();
}

bool CheckFileSignature(const wchar_t* path) {
    const std::wstring extension = ToAsciiUpper(PathFindExtensionW(path));
    for (const SignatureEntry& row : g_signatureTable) {
        if (row.extension != extension) {
            continue;
        }
        // Opened anew for each row, so that every read starts at offset 0.
        File file = File::OpenForReading(path, FILE_SHARE_READ);
        if (!file) {
            WriteLog(GetLogPath(), L" [ERR:SIG-ACC:%d]\r\n", file.Error());
            return false;
        }
        std::array<BYTE, kHeadSize> head;
        const std::optional<size_t> headLength = file.ReadSome(head);
        if (!headLength) {
            WriteLog(GetLogPath(), L" [ERR:SIG-RD:%d]\r\n", file.Error());
            return false;
        }
        // The length comes first: behind `headLength`, `head` is uninitialised.
        if (*headLength >= row.signatureLength &&
            std::equal(head.begin(), head.begin() + row.signatureLength, row.signatureBytes.begin())) {
            return true;
        }
    }
    WriteLog(GetLogPath(), L" [ERR:SIG-FAIL]\r\n");
    return false;
}
