// Part of the DLL only. libstdc++ sets some 70 KB aside for throwing when memory has run out, and leaves them for the
// end of the process to take back. Linked into a DLL, it would lose them with every unloading.

namespace __gnu_cxx {
void __freeres() noexcept;
}

[[gnu::destructor]] static void FreeRuntimeReserve() {
    __gnu_cxx::__freeres();
}
