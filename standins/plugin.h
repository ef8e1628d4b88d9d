#pragma once

#include <stdexcept>
#include <string>

#include "frame/exports.h"
#include "platform/unique_handle.h"

// The built DLL as a host sees it: loaded from the program's own folder, and unloaded with this object.
class Plugin {
    struct ModuleTraits {
        using Type = HMODULE;
        static HMODULE None() { return nullptr; }
        static void Close(HMODULE module) { FreeLibrary(module); }
    };

    template <typename Function>
    Function* Find(const char* name) const {
        const FARPROC address = module ? GetProcAddress(module.Get(), name) : nullptr;
        if (!address) {
            throw std::runtime_error("Could not load TorvaskDecryptLib.dll: error " + std::to_string(GetLastError()));
        }
        return reinterpret_cast<Function*>(reinterpret_cast<void*>(address));
    }

    UniqueHandle<ModuleTraits> module{LoadLibraryW(L"TorvaskDecryptLib.dll")};

public:
    decltype(::GetInfo)* const GetInfo = Find<decltype(::GetInfo)>("GetInfo");
    decltype(::Init)* const Init = Find<decltype(::Init)>("Init");
    decltype(::ScanFile)* const ScanFile = Find<decltype(::ScanFile)>("ScanFile");
    decltype(::Finish)* const Finish = Find<decltype(::Finish)>("Finish");

    // Init for one folder, with the values in the order of the Torvask engine's options.
    const InitResult& Start(std::wstring folder, bool keepEncrypted, bool overwrite) const {
        const std::vector<int32_t> options = {false, keepEncrypted, overwrite};
        const InitResult* result = Init(&options, folder.data(), nullptr, nullptr, nullptr);
        if (!result) {
            throw std::bad_alloc();
        }
        return *result;
    }
};
