// Import-table hooks on Windows: the modules the caller's filter takes, the
// targets a bound slot may lead to, the loader's DLL notification, and the
// entry-point stub of a module whose table the loader has yet to fill.
// Everything runs under the loader lock, which the loader itself holds around
// notifications and entry points, so the notification, an entry stub and a
// caller never meet halfway.
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "hookkit/code_slots.h"
#include "hookkit/hookkit.h"
#include "hookkit/import_table.h"
#include "hookkit/transaction.h"

namespace hookkit {
namespace {

uint64_t Address(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// ntdll's loader interface (documented, without a header in the SDK).
struct CountedString {
  USHORT length;  // bytes
  USHORT maximumLength;
  PWSTR buffer;
};
struct LoadNotification {
  ULONG flags;
  const CountedString* fullName;
  const CountedString* baseName;
  void* base;
  ULONG size;
};
constexpr ULONG kDllLoaded = 1;
constexpr ULONG kDllUnloaded = 2;
using NotificationFunction = void(CALLBACK*)(ULONG, const LoadNotification*, void*);
using RegisterNotification = LONG(NTAPI*)(ULONG, NotificationFunction, void*, void**);
using LockLoader = LONG(NTAPI*)(ULONG, ULONG*, ULONG_PTR*);
using UnlockLoader = LONG(NTAPI*)(ULONG, ULONG_PTR);

void* Ntdll(const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name));
}

class LoaderLock {
 public:
  LoaderLock() {
    static const auto lock = reinterpret_cast<LockLoader>(Ntdll("LdrLockLoaderLock"));
    if (lock) lock(0, nullptr, &cookie_);
  }
  ~LoaderLock() {
    static const auto unlock = reinterpret_cast<UnlockLoader>(Ntdll("LdrUnlockLoaderLock"));
    if (unlock && cookie_) unlock(0, cookie_);
  }

 private:
  ULONG_PTR cookie_ = 0;
};

struct Registration {
  ImportMatch match;
  uint64_t hook;
  HMODULE owner;  // the module that holds the hook: never hooked
  ModuleFilter wanted;
  // The function's address as each DLL of the list exports it: what the
  // system's GetProcAddress gives for it (forwarded exports followed).
  std::vector<uint64_t> exports;
};

struct HookedModules {
  std::vector<Registration> registrations;
  std::vector<uint64_t> waiting;  // modules with slots the loader has yet to fill
  std::vector<uint64_t> stubbed;  // modules whose entry point got the stub
  bool notified = false;          // the DLL notification is registered
  CodeSlots stubs{PlatformOs(), kNativeArch};
};

HookedModules& Hooked() {
  static HookedModules* hooked = new HookedModules();  // lives as long as the hooks
  return *hooked;
}

std::wstring ModulePath(HMODULE module) {
  std::wstring path(32768, L'\0');
  const DWORD n = GetModuleFileNameW(module, &path[0], static_cast<DWORD>(path.size()));
  path.resize(n < path.size() ? n : 0);
  return path;
}

std::vector<HMODULE> LoadedModules() {
  std::vector<HMODULE> modules;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return modules;
  MODULEENTRY32W entry;
  entry.dwSize = sizeof entry;
  for (BOOL more = Module32FirstW(snapshot, &entry); more; more = Module32NextW(snapshot, &entry)) {
    modules.push_back(entry.hModule);
  }
  CloseHandle(snapshot);
  return modules;
}

std::string BaseName(HMODULE module) {
  const std::wstring path = ModulePath(module);
  std::string name;
  for (size_t i = path.rfind(L'\\') + 1; i < path.size(); ++i) {
    name.push_back(path[i] < 0x80 ? static_cast<char>(path[i]) : '?');  // DLL names are ASCII
  }
  return name;
}

// Where a bound slot may lead: the function as each loaded DLL of the list
// exports it, after its jump stubs. `first` gets the first export found.
ImportMatch Match(const ImportedFunction& function, void** first,
                  std::vector<uint64_t>* exports = nullptr) {
  ImportMatch match{function.name, function.dlls, {}};
  *first = nullptr;
  const std::vector<HMODULE> modules = LoadedModules();
  for (const std::string& dll : function.dlls) {
    for (HMODULE module : modules) {
      if (!DllNameMatches(BaseName(module), dll)) continue;
      const FARPROC exported = GetProcAddress(module, function.name.c_str());
      if (!exported) continue;
      if (!*first) *first = reinterpret_cast<void*>(exported);
      if (exports) exports->push_back(Address(reinterpret_cast<const void*>(exported)));
      match.targets.push_back(ResolveEntry(PlatformOs(), Address(reinterpret_cast<const void*>(exported)),
                                           kNativeArch));
    }
  }
  return match;
}

void StubEntry(HookedModules& hooked, uint64_t module);
extern "C" void RetryWaitingModules();

void HookModule(HookedModules& hooked, uint64_t module, const Registration& registration) {
  if (reinterpret_cast<HMODULE>(static_cast<uintptr_t>(module)) == registration.owner) return;
  ImportSlotCount count;
  if (HookImportSlots(PlatformOs(), module, registration.match, registration.hook, &count).code !=
          kOk ||
      count.unbound == 0) {
    return;
  }
  for (uint64_t waiting : hooked.waiting) {
    if (waiting == module) return;
  }
  hooked.waiting.push_back(module);
  StubEntry(hooked, module);
}

// The module's entry point first retries the waiting modules: the loader
// calls it only once the module's table is filled (the executable's when
// the process starts, a DLL's before its DllMain).
void StubEntry(HookedModules& hooked, uint64_t module) {
  for (uint64_t stubbed : hooked.stubbed) {
    if (stubbed == module) return;
  }
  const uint64_t entry = ImageEntryPoint(PlatformOs(), module);
  if (entry == 0) return;  // retried at the next DLL load instead
  const uint64_t slot = hooked.stubs.Take(entry);
  if (slot == 0) return;
  // The saved entry the stub jumps through: data, written at the commit.
  void** cell = new void*(reinterpret_cast<void*>(static_cast<uintptr_t>(entry)));
  const std::vector<uint8_t> code = BuildCallThenJumpStub(
      kNativeArch, slot, Address(reinterpret_cast<const void*>(&RetryWaitingModules)),
      Address(cell));
  if (!hooked.stubs.Write(slot, code.data(), code.size())) return;
  if (TransactionBegin() != kOk) return;
  UpdateThread(GetCurrentThread());
  Attach(cell, reinterpret_cast<void*>(static_cast<uintptr_t>(slot)));
  if (TransactionCommit() == kOk) hooked.stubbed.push_back(module);
}

void RetryWaiting(HookedModules& hooked) {
  std::vector<uint64_t> still;
  for (uint64_t module : hooked.waiting) {
    bool waits = false;
    const std::wstring path =
        ModulePath(reinterpret_cast<HMODULE>(static_cast<uintptr_t>(module)));
    for (const Registration& registration : hooked.registrations) {
      // Each caller's filter decides for its own registrations alone.
      if (!registration.wanted(path)) continue;
      ImportSlotCount count;
      HookImportSlots(PlatformOs(), module, registration.match, registration.hook, &count);
      waits = waits || count.unbound > 0;
    }
    if (waits) still.push_back(module);
  }
  hooked.waiting.swap(still);
}

extern "C" void RetryWaitingModules() {
  LoaderLock hold;
  RetryWaiting(Hooked());
}

void CALLBACK OnDllNotification(ULONG reason, const LoadNotification* data, void*) {
  HookedModules& hooked = Hooked();
  const uint64_t module = Address(data->base);
  if (reason == kDllUnloaded) {
    hooked.waiting.erase(std::remove(hooked.waiting.begin(), hooked.waiting.end(), module),
                         hooked.waiting.end());
    return;
  }
  if (reason != kDllLoaded || !data->fullName) return;
  // The loader has filled the tables of the modules it finished meanwhile.
  RetryWaiting(hooked);
  const std::wstring path(data->fullName->buffer, data->fullName->length / sizeof(wchar_t));
  for (const Registration& registration : hooked.registrations) {
    if (registration.wanted(path)) HookModule(hooked, module, registration);
  }
}

HMODULE ModuleOf(const void* address) {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     static_cast<LPCWSTR>(address), &module);
  return module;
}

// GetProcAddress as modules import it, hooked in the same modules as every
// registration, so that a lookup they make of a hooked function gets its hook.
const ImportedFunction kGetProcAddress{
    "GetProcAddress", {"kernel32.dll", "kernelbase.dll", "api-ms-win-core-libraryloader-*"}};
FARPROC(WINAPI* TrueGetProcAddress)(HMODULE, LPCSTR) = nullptr;

// Every registration's exported addresses, readable without the loader lock:
// a lookup of any other function (nearly every lookup) never takes it, so a
// game thread that looks functions up while holding a lock of its own cannot
// meet a DllMain waiting for that lock. Written under the loader lock, each
// address before the count that shows it.
constexpr size_t kMostExports = 256;
uint64_t g_exports[kMostExports];
std::atomic<size_t> g_exportCount{0};
std::atomic<bool> g_exportsOverflowed{false};

void PublishExports(const std::vector<uint64_t>& exports) {
  for (uint64_t address : exports) {
    const size_t n = g_exportCount.load(std::memory_order_relaxed);
    if (n == kMostExports) {
      g_exportsOverflowed.store(true, std::memory_order_release);
      return;
    }
    g_exports[n] = address;
    g_exportCount.store(n + 1, std::memory_order_release);
  }
}

bool MayBeRegistered(uint64_t address) {
  const size_t n = g_exportCount.load(std::memory_order_acquire);
  for (size_t i = 0; i < n; ++i) {
    if (g_exports[i] == address) return true;
  }
  return g_exportsOverflowed.load(std::memory_order_acquire);
}

// The system's answer, unless it is the address of a function registered
// for the calling module: then that registration's hook. Compared by the
// address the system gives, so a lookup by ordinal or through a forwarder
// finds the function, and a module's own export of the same name is its own.
FARPROC WINAPI LookupHook(HMODULE module, LPCSTR name) {
  const void* caller = __builtin_return_address(0);
  const FARPROC got = TrueGetProcAddress(module, name);
  if (!got) return got;
  const uint64_t address = Address(reinterpret_cast<const void*>(got));
  if (!MayBeRegistered(address)) return got;
  LoaderLock hold;
  HMODULE from = nullptr;
  std::wstring path;
  for (const Registration& registration : Hooked().registrations) {
    const auto& exports = registration.exports;
    if (std::find(exports.begin(), exports.end(), address) == exports.end()) continue;
    if (!from) {
      from = ModuleOf(caller);
      if (!from) return got;
      path = ModulePath(from);
    }
    if (from != registration.owner && registration.wanted(path)) {
      return reinterpret_cast<FARPROC>(static_cast<uintptr_t>(registration.hook));
    }
  }
  return got;
}

}  // namespace

long HookImports(const ImportedFunction& function, const ModuleFilter& wanted, void** savedEntry,
                 void* hook) {
  LoaderLock hold;
  HookedModules& hooked = Hooked();
  void* first = nullptr;
  std::vector<uint64_t> exports;
  Registration registration{Match(function, &first, &exports), Address(hook), ModuleOf(hook),
                            wanted, exports};
  if (!first) return kNotExported;
  *savedEntry = first;
  hooked.registrations.push_back(registration);
  PublishExports(exports);
  if (!hooked.notified) {
    static const auto registerNotification =
        reinterpret_cast<RegisterNotification>(Ntdll("LdrRegisterDllNotification"));
    void* cookie = nullptr;
    hooked.notified = registerNotification &&
                      registerNotification(0, OnDllNotification, nullptr, &cookie) == 0;
  }
  for (HMODULE module : LoadedModules()) {
    if (wanted(ModulePath(module))) HookModule(hooked, Address(module), registration);
  }
  if (function.name != kGetProcAddress.name) {
    HookImports(kGetProcAddress, wanted, reinterpret_cast<void**>(&TrueGetProcAddress),
                reinterpret_cast<void*>(LookupHook));
  }
  return kOk;
}

long HookModuleImports(void* module, const ImportedFunction& function, void* hook,
                       ImportSlotCount* count) {
  *count = {};
  LoaderLock hold;
  void* first = nullptr;
  const ImportMatch match = Match(function, &first);
  if (!first) return kNotExported;
  return HookImportSlots(PlatformOs(), Address(module), match, Address(hook), count).code;
}

}  // namespace hookkit
