// The log: UTF-16LE text without a byte-order mark, only ever appended to.
#pragma once

#include <cstdint>
#include <string>

// The process-wide path of the log file. It is empty, and nothing is logged, until Init sets it.
std::wstring& GetLogPath();

// Where this process keeps its log: in a folder beside the host's executable, which is the host's to create.
std::wstring ChooseLogPath();

// Appends exactly the formatted text, cut to 8,191 characters, or drops it silently when the file cannot be written.
// The format follows Microsoft's convention: %s takes a wide string and %S a narrow one.
void WriteLog(const std::wstring& path, const wchar_t* format, ...) noexcept;

// Logs a text whose one conversion takes the thread's last error. Call it right after the failed call.
void LogLastError(const wchar_t* format) noexcept;

// The line for a file that is out of reach, the same whether the frame or the engine finds it so.
void LogOpenFailure(const wchar_t* path, uint32_t error) noexcept;
