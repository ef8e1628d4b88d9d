#pragma once

#include "platform/unique_handle.h"

struct VirtualMemoryTraits {
    using Type = void*;
    static void* None() { return nullptr; }
    static void Close(void* memory) { VirtualFree(memory, 0, MEM_RELEASE); }
};

using VirtualMemory = UniqueHandle<VirtualMemoryTraits>;

// Zero-filled, writable memory that another module can free with VirtualFree. Empty when there is none to be had.
inline VirtualMemory AllocateVirtualMemory(size_t size) {
    return VirtualMemory(VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE));
}
