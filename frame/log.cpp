#include "frame/log.h"

#include <cstdarg>
#include <cwchar>
#include <memory>

#include "platform/file.h"
#include "platform/path.h"

namespace {

constexpr size_t kLongestText = 8191;

std::wstring ExecutablePath() {
    // A path cut short by a smaller buffer could name the wrong folder.
    std::wstring path(UNICODE_STRING_MAX_CHARS, L'\0');
    path.resize(GetModuleFileNameW(GetModuleHandleW(nullptr), path.data(), static_cast<DWORD>(path.size())));
    return path;
}

}  // namespace

std::wstring& GetLogPath() {
    static std::wstring g_logPath;
    return g_logPath;
}

std::wstring ChooseLogPath() {
    const std::wstring folder(FolderOf(ExecutablePath()));
    const std::wstring path = folder + L"CVRansomDecryptor\\CorvantaLog.txt";
    const bool usable = !folder.empty() && path.size() < MAX_PATH && PathFileExistsW(folder.c_str());
    return usable ? path : L"C:\\CorvantaLog.txt";
}

void WriteLog(const std::wstring& path, const wchar_t* format, ...) noexcept {
    if (path.empty()) {
        return;
    }
    // Zero-filled, because _vsnwprintf writes no terminator behind a text that it had to cut.
    const std::unique_ptr<wchar_t[]> text(new (std::nothrow) wchar_t[kLongestText + 1]());
    if (!text) {
        return;
    }

    // MinGW's own vswprintf would read %s as a narrow string.
    va_list values;
    va_start(values, format);
    _vsnwprintf(text.get(), kLongestText, format, values);
    va_end(values);

    File log = File::OpenForWriting(path.c_str());
    if (log && log.Seek(0, FILE_END)) {
        log.Write({reinterpret_cast<const BYTE*>(text.get()), wcslen(text.get()) * sizeof(wchar_t)});
    }
}

void LogLastError(const wchar_t* format) noexcept {
    const DWORD error = GetLastError();
    WriteLog(GetLogPath(), format, error);
}

void LogOpenFailure(const wchar_t* path, uint32_t error) noexcept {
    WriteLog(GetLogPath(), L"Could not open %s (Error == %X)\n", path, error);
}
