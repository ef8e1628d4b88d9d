// The one place that says which engine stands behind the exports.
#include <new>

#include "engine/torvask_decryptor.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) {
        try {
            if (!g_engineInstance) {
                g_engineInstance = new TorvaskDecryptor();
            }
            g_engine = g_engineInstance;
            g_engine->displayName = L"Torvask ransomware";
            g_engine->moduleHandle = module;
        } catch (const std::bad_alloc&) {
            return FALSE;  // no export could work without an engine
        }
    } else if (reason == DLL_PROCESS_DETACH && g_engineInstance) {
        g_engine->Release();
    }
    return TRUE;
}
