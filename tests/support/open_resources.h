#pragma once

#include "tests/support/hooks.h"

// Counts the files, listings, keys and provider contexts that are opened while it lives, less those that are closed.
class OpenResources {
public:
    int files = 0;
    int listings = 0;
    int keys = 0;
    int contexts = 0;

private:
    template <typename Result>
    static Result Count(int& open, int change, Result result) {
        if constexpr (std::is_same_v<Result, HANDLE>) {
            open += result != INVALID_HANDLE_VALUE ? change : 0;
        } else {
            open += result ? change : 0;
        }
        return result;
    }

    template <typename AnyHook>
    static AnyHook Counting(int& open, int change) {
        return AnyHook(
            [&open, change](auto... arguments) { return Count(open, change, AnyHook::Dispatch(arguments...)); });
    }

    CreateFileWHook createFile = Counting<CreateFileWHook>(files, +1);
    CloseHandleHook closeHandle = Counting<CloseHandleHook>(files, -1);
    FindFirstFileWHook findFirst = Counting<FindFirstFileWHook>(listings, +1);
    FindCloseHook findClose = Counting<FindCloseHook>(listings, -1);
    CryptImportKeyHook importKey = Counting<CryptImportKeyHook>(keys, +1);
    CryptDuplicateKeyHook duplicateKey = Counting<CryptDuplicateKeyHook>(keys, +1);
    CryptDestroyKeyHook destroyKey = Counting<CryptDestroyKeyHook>(keys, -1);
    CryptAcquireContextWHook acquire = Counting<CryptAcquireContextWHook>(contexts, +1);
    CryptReleaseContextHook release = Counting<CryptReleaseContextHook>(contexts, -1);
};
