/*
 * Builds the record from which the host learns the engine's name, flags and options. Two local
 * owners hold the blocks until the record is filled, so a failure on the way frees both and gives
 * null; after that they are detached and the host has them.
 */
#include <new>

#include "frame/decrypto_interface.h"
#include "frame/exports.h"
#include "platform/text.h"
#include "platform/virtual_memory.h"

InfoRecord* GetInfo() noexcept {
    VirtualMemory recordMemory = AllocateVirtualMemory(sizeof(InfoRecord));
    VirtualMemory nameMemory = AllocateVirtualMemory(kEngineNameCapacity * sizeof(wchar_t));
    if (!recordMemory || !nameMemory) {
        return nullptr;
    }

    DecryptoInterface& engine = *g_engine;
    InfoRecord* record = new (recordMemory.Get()) InfoRecord();
    try {
        record->engineName = static_cast<wchar_t*>(nameMemory.Get());
        CopyText(engine.displayName, {record->engineName, kEngineNameCapacity});
        record->infoFlags = engine.GetInfoFlags();
        record->hasSystemScanOption = engine.HasSystemScanOption();
        record->optionNames = engine.GetOptionNames();
        record->optionDescriptions = engine.GetOptionDescriptions();
        CopyText(engine.GetDescription(), record->engineDescription);
        engine.SetPreScan(0);
        record->constantOne = 1;
    } catch (...) {
        // The block's owner gives back raw memory and knows nothing of the vectors and strings
        // inside, so they are destroyed by hand first.
        record->~InfoRecord();
        return nullptr;
    }

    recordMemory.Detach();
    nameMemory.Detach();
    return record;
}
