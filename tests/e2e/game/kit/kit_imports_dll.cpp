// Holds an import-table hook for the kit's end-to-end case: the game loads
// it, starts the hook, and asks how many conversions reached it.
// Built into a DLL of its own, since the kit never hooks the module that
// holds the hook, and the case needs the game's executable hooked.
#include <windows.h>

#include <atomic>

#include "core/game_modules_win.h"
#include "hookkit/hookkit.h"

namespace {

decltype(&MultiByteToWideChar) TrueMultiByteToWideChar = nullptr;
std::atomic<int> conversions{0};

int WINAPI CountMultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length,
                                    LPWSTR wide, int wideLength) {
  ++conversions;
  return TrueMultiByteToWideChar(codePage, flags, text, length, wide, wideLength);
}

}  // namespace

// The modules the library's features take: the game's own.
extern "C" __declspec(dllexport) long KitHookGameImports() {
  return hookkit::HookImports(kImportedMultiByteToWideChar, IsGameModule,
                              reinterpret_cast<void**>(&TrueMultiByteToWideChar),
                              reinterpret_cast<void*>(CountMultiByteToWideChar));
}

// One module, now: its bound slots get the hook, its unbound ones are counted.
extern "C" __declspec(dllexport) long KitCountModuleSlots(HMODULE module, int* hooked,
                                                          int* unbound) {
  hookkit::ImportSlotCount count;
  const long rc = hookkit::HookModuleImports(module, kImportedMultiByteToWideChar,
                                             reinterpret_cast<void*>(CountMultiByteToWideChar),
                                             &count);
  *hooked = count.hooked;
  *unbound = count.unbound;
  return rc;
}

extern "C" __declspec(dllexport) int KitConversions() { return conversions; }
