#pragma once

#include <utility>

#include "platform/win32.h"

// The sole owner of a handle. `Traits` gives its `Type`, the value `None()` that is no handle, and `Close()`.
// Closing leaves the thread's last error alone, so clean-up cannot overwrite an error about to be reported.
template <typename Traits>
class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() = default;
    explicit UniqueHandle(Type handle) : handle(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle(other.Detach()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        Reset(other.Detach());
        return *this;
    }
    ~UniqueHandle() { Reset(); }

    explicit operator bool() const { return handle != Traits::None(); }
    Type Get() const { return handle; }

    // Gives up ownership without closing.
    Type Detach() { return std::exchange(handle, Traits::None()); }

    void Reset(Type replacement = Traits::None()) {
        if (*this) {
            const DWORD lastError = GetLastError();
            Traits::Close(handle);
            SetLastError(lastError);
        }
        handle = replacement;
    }

private:
    Type handle = Traits::None();
};
