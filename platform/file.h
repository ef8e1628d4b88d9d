#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "platform/unique_handle.h"

// Tells one file or folder from every other, under whichever name or link it was reached.
struct FileId {
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;

    bool operator==(const FileId&) const = default;
};

template <>
struct std::hash<FileId> {
    size_t operator()(const FileId& id) const noexcept {
        return uint64_t{id.volume ^ id.indexHigh} << 32 | id.indexLow;
    }
};

// An open file, with 64-bit sizes and positions. After an operation has failed, opening included, Error() is the
// Windows error code as it stood right after the failed call.
class File {
public:
    static File OpenForReading(const wchar_t* path, DWORD shareMode = 0);
    // Empties the file when it exists.
    static File CreateForWriting(const wchar_t* path);
    // Creates the file when it is missing and keeps its contents when it is not. Others may read meanwhile.
    static File OpenForWriting(const wchar_t* path);
    // A file or a folder. Good for Id() only, and in nobody's way.
    static File OpenForId(const wchar_t* path);

    explicit operator bool() const { return static_cast<bool>(handle); }
    DWORD Error() const { return error; }
    void Close() { handle.Reset(); }

    std::optional<int64_t> Size();
    // Empty too on a file system that does not number its files.
    std::optional<FileId> Id();

    // `origin` is FILE_BEGIN or FILE_END. A position before the start of the file fails.
    [[nodiscard]] bool Seek(int64_t offset, DWORD origin);

    // One read, which delivers less than `buffer` holds at the end of the file. Gives the number of bytes.
    std::optional<size_t> ReadSome(std::span<BYTE> buffer);
    // One read that succeeds when it delivers at least `least` bytes.
    [[nodiscard]] bool ReadAtLeast(size_t least, std::span<BYTE> buffer);
    [[nodiscard]] bool Read(std::span<BYTE> buffer) { return ReadAtLeast(buffer.size(), buffer); }

    // Fills `value` with the bytes at `offset` (negative) from the end of the file.
    template <typename Value>
    bool ReadFromEnd(int64_t offset, Value& value) {
        return Seek(offset, FILE_END) && Read({reinterpret_cast<BYTE*>(&value), sizeof value});
    }

    // One write that succeeds when all of `bytes` was written.
    bool Write(std::span<const BYTE> bytes);

private:
    struct Traits {
        using Type = HANDLE;
        static HANDLE None() { return INVALID_HANDLE_VALUE; }
        static void Close(HANDLE handle) { CloseHandle(handle); }
    };

    File(const wchar_t* path, DWORD access, DWORD shareMode, DWORD disposition, DWORD flags);
    bool Check(bool succeeded);

    UniqueHandle<Traits> handle;
    DWORD error = ERROR_SUCCESS;
};

// Of a file or a folder. Empty when it cannot be opened or has no number.
std::optional<FileId> IdOf(const wchar_t* path);

// Deletes a file, also a read-only one.
bool ForceDeleteFile(const wchar_t* path);
