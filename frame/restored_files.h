#pragma once

#include <optional>
#include <unordered_map>

#include "platform/file.h"

// The files that a run has restored, each with the encrypted file that it came from. Two encrypted files can have one
// clean name, and overwriting must not put the second in the place of the first. Files go by their identity, because
// one file has many spellings.
class RestoredFiles {
public:
    enum class Verdict { Replace, Keep, Failed };

    // The encrypted file behind a restored one. Empty matches no file.
    using Origin = std::optional<FileId>;

    // Keep when the run has restored the existing file at `cleanPath` from another file than `encryptedPath`.
    // Failed, after a log line, when Windows cannot be asked.
    Verdict Judge(const wchar_t* cleanPath, const wchar_t* encryptedPath) const;

    // Records a restored file and gives its origin, still empty, to be filled in. Null, after a log line, when Windows
    // cannot be asked.
    Origin* Add(const wchar_t* cleanPath);

private:
    // Files without a number cannot be told apart, so they share the empty key: once one is restored, all are kept.
    std::unordered_map<std::optional<FileId>, Origin> origins;
};

// Filled only while overwriting is on. Init and Finish empty it.
extern RestoredFiles g_restoredFiles;
