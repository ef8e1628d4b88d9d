#include "tests/support/hooks.h"

extern "C" {

// Each takes the place of the import table's pointer to the function.
#define DEFINE_HOOK(name) constinit auto* __wrap___imp_##name = &name##Hook::Dispatch;
FOR_EACH_HOOKED_IMPORT(DEFINE_HOOK)

CURL* __wrap_curl_easy_init() {
    return CurlEasyInitHook::Dispatch();
}

void* __wrap__Znwy(size_t size) {
    return OperatorNewHook::Dispatch(size);
}
}
