/*
 * Tries the engine on real files before the run relies on it. ProbeDecryption splits each path and
 * hands it to ProbeFile, which restores the file to its clean path and compares its first bytes
 * with the signatures for its extension. Skipped files count neither way, so the outcome is a race
 * between the fifth pass and the 101st failure.
 */
#include "prescan/probe.h"

#include "frame/clean_file_guard.h"
#include "frame/decrypto_interface.h"
#include "frame/log.h"
#include "platform/path.h"
#include "prescan/signature_check.h"

namespace {

constexpr int32_t kPassesNeeded = 5;
constexpr int32_t kFailuresAllowed = 100;

enum class Probe { Passed, Failed, Skipped };

Probe ProbeFile(DecryptoInterface& engine, const std::wstring& path, const PathParts& parts) {
    const std::wstring cleanPath = parts.CleanPath();
    // A copy restored to the found path itself would take the encrypted file's place.
    if (cleanPath == path || !HasKnownSignature(FromLastDot(parts.name))) {
        return Probe::Skipped;
    }
    WriteLog(GetLogPath(), L"Probing decryption on: [%s] ... ", path.c_str());

    // Never committed, so the restored copy goes again and a file that it displaced comes back.
    CleanFileGuard guard(cleanPath);
    if (guard.Present() && engine.overwriteCleanFiles) {
        guard.Overwrite();
    }
    if (!guard) {
        WriteLog(GetLogPath(), L" [ERR:file-present]\r\n");
        return Probe::Skipped;
    }

    // The signature is read while the guard still keeps the restored copy; returning destroys the
    // guard and undoes it. A decryption that fails is not checked further.
    if (!engine.DecryptFile(path.c_str(), cleanPath.c_str()) || !CheckFileSignature(cleanPath.c_str())) {
        return Probe::Failed;
    }
    WriteLog(GetLogPath(), L" [OK]\r\n");
    return Probe::Passed;
}

}  // namespace

// The list is taken by value, so the loop does not depend on the engine leaving `foundFiles`
// alone.
int32_t ProbeDecryption(std::vector<std::wstring> files) {
    DecryptoInterface& engine = *g_engine;
    WriteLog(GetLogPath(), L"Testing decryption for 5 encrypted files:\r\n");

    int32_t passCount = 0;
    int32_t failCount = 0;
    for (const std::wstring& path : files) {
        PathParts parts;
        // One path that cannot be split ends the probe with 0, even after four passes.
        if (!parts.Split(engine, path.c_str())) {
            WriteLog(GetLogPath(), L" [ERR:components-1] ");
            return 0;
        }
        if (!parts.name[0] || !parts.folder[0] || !parts.suffix[0]) {
            WriteLog(GetLogPath(), L" [ERR:components-2] ");
            return 0;
        }
        const Probe probe = ProbeFile(engine, path, parts);
        if (probe == Probe::Passed && ++passCount == kPassesNeeded) {
            return 1;
        }
        if (probe == Probe::Failed && ++failCount > kFailuresAllowed) {
            return 0;
        }
    }
    // Reached when the list runs out: three passes log "FAILED:3/5", and fewer than five files can
    // never succeed.
    WriteLog(GetLogPath(), L"Decryption probing [FAILED:%d/5]\r\n", passCount);
    return 0;
}
