#pragma once

#include <functional>
#include <string_view>

#include "frame/decrypto_interface.h"
#include "tests/support/folder.h"

// A small engine for testing the frame. Its files end in ".enc" and "decrypting" one copies it. It keeps the
// contract's defaults, except where a test fills in one of the members below.
class FakeEngine : public DecryptoInterface {
public:
    struct Parameters {
        std::vector<int32_t> options;
        std::wstring scanPath, auxText1, auxText2;
        void* hostContext = nullptr;
    };

    std::function<bool(std::wstring_view)> recognise = [](std::wstring_view path) { return path.ends_with(L".enc"); };
    std::function<int32_t(const wchar_t*, const wchar_t*)> decrypt = [](const wchar_t* from, const wchar_t* to) {
        WriteBytes(to, ReadBytes(from));
        return 1;
    };
    std::function<int32_t(InitResult&)> accept = [](InitResult&) { return 1; };
    std::function<int32_t()> initialise = [this] { return DecryptoInterface::FullInitialise(); };
    std::function<int32_t()> processList = [this] { return DecryptoInterface::ProcessFileList(); };
    std::function<std::string()> toolId = [] { return "0123456789abcdef01234567"; };
    std::function<const wchar_t*()> describe = [this] { return DecryptoInterface::GetDescription(); };
    int32_t systemScanOption = 0;

    Parameters received;

    void Release() override {}
    int32_t DecryptFile(const wchar_t* from, const wchar_t* to) override { return decrypt(from, to); }
    int32_t IsEncryptedFile(const wchar_t* path) override { return recognise(path); }
    void EmptyHook() override {}
    int32_t SetParameters(std::vector<int32_t> options, std::wstring scanPath, std::wstring auxText1,
                          std::wstring auxText2, void* hostContext, InitResult* result) override {
        received = {options, scanPath, auxText1, auxText2, hostContext};
        return accept(*result);
    }
    int32_t FullInitialise() override { return initialise(); }
    int32_t ProcessFileList() override { return processList(); }
    int32_t HasSystemScanOption() override { return systemScanOption; }
    std::string GetToolId() override { return toolId(); }
    std::vector<std::wstring> GetOptionNames() override { return {}; }
    std::vector<std::wstring> GetOptionDescriptions() override { return {}; }
    const wchar_t* GetDescription() override { return describe(); }
};
