/*
 * Takes one offered file from recognition to a result. A file that the engine recognises gets a
 * number and an open log line, then Restore derives the clean path, has a guard hold it, lets the
 * engine decrypt and commits. Until the commit, leaving Restore by a return or an exception makes
 * the guard undo what was written. The file number ties the log line to the entries in the
 * engine's failed and skipped lists.
 */
#include "frame/clean_file_guard.h"
#include "frame/decrypto_interface.h"
#include "frame/exports.h"
#include "frame/log.h"
#include "frame/restored_files.h"
#include "platform/file.h"

uint32_t g_fileCounter = 0;

namespace {

// Takes a recognised file to one of ScanFile's results, and sees that its open log line gets an outcome.
int32_t Restore(DecryptoInterface& engine, const wchar_t* path, uint32_t fileNumber) {
    PathParts parts;
    if (!parts.Split(engine, path)) {
        WriteLog(GetLogPath(), L"[ERR:NO CLEAN NAME]\r\n");
        return kFileFailed;
    }
    const std::wstring cleanPath = parts.CleanPath();
    // Nothing was cut from the name, as with `C:\a.b\file`, whose last dot is in the folder. Going
    // on would treat the source itself as a clean file in the way.
    if (cleanPath == path) {
        return kFileRestored;
    }

    CleanFileGuard guard(cleanPath);
    if (guard.Present() && engine.overwriteCleanFiles) {
        const RestoredFiles::Verdict verdict = g_restoredFiles.Judge(cleanPath.c_str(), path);
        if (verdict == RestoredFiles::Verdict::Failed) {
            return kFileFailed;
        }
        if (verdict == RestoredFiles::Verdict::Replace) {
            guard.Overwrite();
        }
    }
    // Asked again because Overwrite() may have cleared it. It still holds when overwriting is off
    // or the verdict was Keep.
    if (guard.Present()) {
        WriteLog(GetLogPath(), L"[WARN:CLEAN FILE-PRESENT]\r\n");
        engine.skippedFiles[fileNumber] = path;
        return kFileLeftAlone;
    }
    if (!guard) {
        LogOpenFailure(cleanPath.c_str(), guard.Error());
        return kFileFailed;
    }

    const int32_t outcome = engine.DecryptFile(path, cleanPath.c_str());
    if (outcome != kFileRestored) {
        // The engine's 0 must not pass through, since the host would read it as a file left alone:
        // 0 becomes -1, while 2 stays 2.
        return outcome == kFileFailedWithEngineCode ? outcome : kFileFailed;
    }

    // Recorded while the guard can still undo it: off the record, the file could be overwritten later in the run.
    RestoredFiles::Origin* origin = nullptr;
    if (engine.overwriteCleanFiles) {
        origin = g_restoredFiles.Add(cleanPath.c_str());
        if (!origin) {
            return kFileFailed;
        }
    }

    WriteLog(GetLogPath(), L"[OK]\r\n");
    ++engine.decryptedCount;
    // Must come before the encrypted file is deleted; otherwise an exception in between could cost
    // both copies.
    guard.Commit();
    const bool deleted = !engine.keepEncryptedFiles && ForceDeleteFile(path);
    if (origin && !deleted) {  // a deleted file's number may pass to another
        *origin = IdOf(path);
    }
    return kFileRestored;
}

}  // namespace

int32_t ScanFile(const wchar_t* path) noexcept try {
    DecryptoInterface& engine = *g_engine;
    if (!path || !engine.IsEncryptedFile(path)) {
        return kFileLeftAlone;
    }
    const uint32_t fileNumber = g_fileCounter++;
    WriteLog(GetLogPath(), L"Decrypt [%7d] [%s] ... ", fileNumber, path);

    int32_t result = kFileFailed;
    // This inner guard lets an exception still end the log line and enter the file among the
    // failed ones.
    try {
        result = Restore(engine, path, fileNumber);
    } catch (...) {
        WriteLog(GetLogPath(), L"[ERR:UNEXPECTED]\r\n");
    }
    if (result == kFileFailed || result == kFileFailedWithEngineCode) {
        engine.failedFiles[fileNumber] = path;
    }
    return result;
} catch (...) {
    return kFileFailed;
}
