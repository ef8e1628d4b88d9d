// The contract between the exports, which know no ransomware family, and the engine, which knows one.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "frame/host_records.h"
#include "platform/win32.h"

enum class RequestType : int32_t { Init = 0, Intermediate = 1, Finish = 2 };

// The size, in wide characters, of each buffer that SplitEncryptedPath fills.
constexpr size_t kPathPartCapacity = 1024;

// Offered paths by their file number.
using FileList = std::map<uint32_t, std::wstring>;

// The order of the virtual operations and of the fields is part of the contract. Operations are called one at a time
// and, unless they say otherwise, return 1 for success and 0 for failure.
class DecryptoInterface {
public:
    // Destroys the engine; there is no virtual destructor.
    virtual void Release() = 0;
    // Writes the clean file, and logs why when it cannot. Deletes neither file: that is the caller's decision.
    // Any result but 1 is a failure, and 2 is the one that the host gets to see.
    virtual int32_t DecryptFile(const wchar_t* encryptedPath, const wchar_t* cleanPath) = 0;
    // The clean file's path is `folder` followed by `name`; `suffix` is the ransomware's extension.
    // By default the extension begins at the path's last ".[", or else at its last dot.
    virtual int32_t SplitEncryptedPath(const wchar_t* path, wchar_t* name, wchar_t* folder, wchar_t* suffix);
    virtual int32_t IsEncryptedFile(const wchar_t* path) = 0;
    virtual void EmptyHook() = 0;
    // Accepts or refuses a run. An engine that refuses may leave its own status and message in `result`.
    virtual int32_t SetParameters(std::vector<int32_t> options, std::wstring scanPath, std::wstring auxText1,
                                  std::wstring auxText2, void* hostContext, InitResult* result) = 0;
    // Runs after the start request, so `objectId` is in place.
    virtual int32_t FullInitialise();
    // Accepts or refuses `foundFiles` after a pre-scan.
    virtual int32_t ProcessFileList();
    virtual int32_t GetInfoFlags();
    // Nonzero when the option lists begin with the whole-system choice. The choices to keep the encrypted files and
    // to overwrite clean ones come next, in that order.
    virtual int32_t HasSystemScanOption();
    virtual std::string GetToolId() = 0;
    virtual std::vector<std::wstring> GetOptionNames() = 0;
    virtual std::vector<std::wstring> GetOptionDescriptions() = 0;
    // The text stays the engine's.
    virtual const wchar_t* GetDescription();
    // GetInfo clears the flag, so an engine that wants a pre-scan sets it in SetParameters or FullInitialise.
    virtual void SetPreScan(int32_t value);
    virtual int32_t GetPreScan();
    virtual std::string ConvertToNarrow(std::wstring text);

    // Posts `body` to the service and collects the answer in `reply`, which may be null. On false, exactly one log
    // line has said why. The answer to a successful start request becomes `objectId`. (service/request_sender.cpp)
    bool SendTelemetryRequest(std::string body, RequestType type, std::string* reply);
    // Asks the service for keys and returns whatever arrived, unread. Sends nothing without an `objectId`.
    // (service/intermediate_request.cpp)
    std::string SendIntermediateRequest(std::wstring decryptorData);
    // Appends to `foundFiles` each file below the folder that IsEncryptedFile accepts. (prescan/search.cpp)
    void ScanFolder(std::wstring folderPath);

    std::string objectId;
    FileList failedFiles;
    FileList skippedFiles;
    std::vector<std::wstring> foundFiles;  // never emptied
    std::wstring displayName;
    uint64_t decryptedCount = 0;  // over all runs
    int32_t keepEncryptedFiles = 0;
    int32_t overwriteCleanFiles = 0;
    HINSTANCE moduleHandle = nullptr;
    int32_t preScan = 0;

protected:
    ~DecryptoInterface() = default;
};

// The one engine of the process, set when the library is loaded.
extern DecryptoInterface* g_engine;

// The buffers for one call of SplitEncryptedPath.
struct PathParts {
    wchar_t name[kPathPartCapacity];
    wchar_t folder[kPathPartCapacity];
    wchar_t suffix[kPathPartCapacity];

    bool Split(DecryptoInterface& engine, const wchar_t* path) {
        return engine.SplitEncryptedPath(path, name, folder, suffix) == 1;
    }
    std::wstring CleanPath() const { return std::wstring(folder) + name; }
};
