// Holds an import-table hook for the kit's end-to-end case: the game loads
// it, starts the hook, and asks how many conversions reached it.
// Built into a DLL of its own, since the kit never hooks the module that
// holds the hook, and the case needs the game's executable hooked.
#include <windows.h>

#include <atomic>

#include "hookkit/hookkit.h"

namespace {

decltype(&MultiByteToWideChar) TrueMultiByteToWideChar = nullptr;
std::atomic<int> conversions{0};

int WINAPI CountMultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length,
                                    LPWSTR wide, int wideLength) {
  ++conversions;
  return TrueMultiByteToWideChar(codePage, flags, text, length, wide, wideLength);
}

const hookkit::ImportedFunction kMultiByteToWideChar{
    "MultiByteToWideChar", {"kernel32.dll", "kernelbase.dll", "api-ms-win-core-string-*"}};

}  // namespace

extern "C" __declspec(dllexport) long KitHookGameImports() {
  return hookkit::HookGameImports(kMultiByteToWideChar,
                                  reinterpret_cast<void**>(&TrueMultiByteToWideChar),
                                  reinterpret_cast<void*>(CountMultiByteToWideChar));
}

// One module, now: its bound slots get the hook, its unbound ones are counted.
extern "C" __declspec(dllexport) long KitCountModuleSlots(HMODULE module, int* hooked,
                                                          int* unbound) {
  hookkit::ImportSlotCount count;
  const long rc = hookkit::HookModuleImports(module, kMultiByteToWideChar,
                                             reinterpret_cast<void*>(CountMultiByteToWideChar),
                                             &count);
  *hooked = count.hooked;
  *unbound = count.unbound;
  return rc;
}

extern "C" __declspec(dllexport) int KitConversions() { return conversions; }
