/*
 * Describes the system and the outcome of the start in a JSON body and sends it. The two queries
 * answer "unknown" where they cannot tell, so a gap there does not hold up the report. When the
 * request succeeds, the reply is kept as the engine's `objectId`, without which the later requests
 * are not sent.
 */
#include "service/init_request.h"

#include "frame/log.h"
#include "platform/text.h"
#include "service/request_sender.h"

namespace {

struct Architectures {
    const char* os = "unknown";
    const char* process = "unknown";
};

Architectures QueryArchitectures() {
    SYSTEM_INFO system{};
    // Answers for the machine even inside a 32-bit process, where GetSystemInfo would describe the
    // emulated processor.
    GetNativeSystemInfo(&system);
    if (system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL) {
        return {"x86", "x86"};
    }
    if (system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64) {
        BOOL emulated = FALSE;
        // A 32-bit process on 64-bit Windows gives "x64" and "x86". If IsWow64Process fails, the
        // process counts as "x64".
        return {"x64", IsWow64Process(GetCurrentProcess(), &emulated) && emulated ? "x86" : "x64"};
    }
    // Other processors, such as ARM64, leave both fields "unknown".
    return {};
}

struct WindowsVersion {
    std::string version = "unknown";
    std::string build = "unknown";
};

// RtlGetVersion tells the truth, where GetVersionEx answers according to the host's manifest.
WindowsVersion QueryWindowsVersion() {
    using RtlGetVersion = LONG(WINAPI*)(RTL_OSVERSIONINFOW*);
    // ntdll is loaded in every Windows process, so its handle is looked up without taking a
    // reference that would need releasing.
    const HMODULE ntdll = GetModuleHandleA("ntdll");
    const FARPROC address = ntdll ? GetProcAddress(ntdll, "RtlGetVersion") : nullptr;
    if (!address) {
        return {};
    }
    RTL_OSVERSIONINFOW info{};
    // The size must be filled in before the call, as it tells the function which structure it was
    // given.
    info.dwOSVersionInfoSize = sizeof info;
    reinterpret_cast<RtlGetVersion>(reinterpret_cast<void*>(address))(&info);
    return {std::to_string(info.dwMajorVersion) + '.' + std::to_string(info.dwMinorVersion),
            std::to_string(info.dwBuildNumber)};
}

}  // namespace

void SendInitRequest(std::wstring initMessage, int32_t initOutcome) {
    DecryptoInterface& engine = *g_engine;
    const Architectures architectures = QueryArchitectures();
    const WindowsVersion windows = QueryWindowsVersion();

    nlohmann::json body;
    body["extra_data"]["init_message"] = ToLowBytes(initMessage);
    body["extra_data"]["os_arch"] = architectures.os;
    body["extra_data"]["process_arch"] = architectures.process;
    body["gmid"] = "TBD";
    body["init_result"] = initOutcome;
    body["os_build"] = windows.build;
    body["os_version"] = windows.version;
    body["tool_id"] = engine.GetToolId();

    WriteLog(GetLogPath(), L"Sending init request.\n");
    // A failure is just logged; the run goes on without an object id.
    if (!SendJsonRequest(engine, body, RequestType::Init, nullptr)) {
        WriteLog(GetLogPath(), L"Init request failed.\n");
    }
}
