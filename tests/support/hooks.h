// Lets a test answer a platform call in Windows' stead, for as long as the hook object lives:
//
//     WriteFileHook fullDisk([](auto...) { return Fail(ERROR_DISK_FULL); });
//
// Inside a hook, calling the function itself (or Dispatch) passes the call on, to an older hook or else to Windows.
// Hooks reach the library's code inside the test program, not the built DLL.
#pragma once

#include <curl/curl.h>

#include <functional>
#include <utility>

#include "platform/win32.h"

template <auto RealFunction>
class Hook;

template <typename Result, typename... Arguments, Result (*const* RealFunction)(Arguments...)>
class Hook<RealFunction> {
public:
    explicit Hook(std::function<Result(Arguments...)> replacement) : replacement(std::move(replacement)) {}
    Hook(const Hook&) = delete;
    ~Hook() { current = previous; }

    static Result Dispatch(Arguments... arguments) {
        if (!current || current->thread != GetCurrentThreadId()) {
            return (*RealFunction)(arguments...);
        }
        struct StepAside {
            Hook* hook = std::exchange(current, current->previous);
            ~StepAside() { current = hook; }
        } running;
        return running.hook->replacement(arguments...);
    }

private:
    static inline Hook* current = nullptr;
    std::function<Result(Arguments...)> replacement;
    DWORD thread = GetCurrentThreadId();  // libcurl's resolver threads are not the tests' business
    Hook* previous = std::exchange(current, this);
};

template <typename Result = BOOL>
Result Fail(DWORD error, Result result = FALSE) {
    SetLastError(error);
    return result;
}

// tests/CMakeLists.txt reads this list.
#define FOR_EACH_HOOKED_IMPORT(HOOK) \
    HOOK(CloseHandle)                \
    HOOK(CreateFileW)                \
    HOOK(CryptAcquireContextW)       \
    HOOK(CryptDecrypt)               \
    HOOK(CryptDestroyKey)            \
    HOOK(CryptDuplicateKey)          \
    HOOK(CryptImportKey)             \
    HOOK(CryptReleaseContext)        \
    HOOK(DeleteFileW)                \
    HOOK(FindClose)                  \
    HOOK(FindFirstFileW)             \
    HOOK(GetDriveTypeW)              \
    HOOK(GetFileAttributesW)         \
    HOOK(GetFileInformationByHandle) \
    HOOK(GetFileSizeEx)              \
    HOOK(GetModuleFileNameW)         \
    HOOK(GetNativeSystemInfo)        \
    HOOK(GetProcAddress)             \
    HOOK(IsWow64Process)             \
    HOOK(MoveFileExW)                \
    HOOK(PathFileExistsW)            \
    HOOK(ReadFile)                   \
    HOOK(SetFileAttributesW)         \
    HOOK(SetFilePointerEx)           \
    HOOK(VirtualAlloc)               \
    HOOK(WriteFile)

#define DECLARE_HOOK(name)                                \
    extern "C" decltype(&name) const __real___imp_##name; \
    using name##Hook = Hook<&__real___imp_##name>;
FOR_EACH_HOOKED_IMPORT(DECLARE_HOOK)
#undef DECLARE_HOOK

extern "C" CURL* __real_curl_easy_init();
inline constexpr auto kRealCurlEasyInit = &__real_curl_easy_init;
using CurlEasyInitHook = Hook<&kRealCurlEasyInit>;

// _Znwy is the linker's name for operator new(size_t).
extern "C" void* __real__Znwy(size_t size);
inline constexpr auto kRealOperatorNew = &__real__Znwy;
using OperatorNewHook = Hook<&kRealOperatorNew>;
