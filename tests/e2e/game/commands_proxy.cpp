// Commands for TypeFerry's proxies (version.dll, winmm.dll, ... beside the
// game): where each export of a proxy leads, real results through them, and
// first calls from many threads at once. They reach the proxies through
// GetProcAddress only; the proxy form of the game (proxy/proxy_imports.cpp)
// adds its import-table calls.

#include <windows.h>
#include <tlhelp32.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game.h"
#include "proxy_check.h"
#include "watcher.h"

namespace {

const char kOwnExport[] = "?stratmessage@@YAXXZ";

std::wstring SystemPath(const std::string& name) {
  wchar_t folder[MAX_PATH] = {};
  GetSystemDirectoryW(folder, MAX_PATH);
  return std::wstring(folder) + L"\\" + game::Wide(name);
}

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

// The loaded module with this full path. Two modules of one name are loaded
// (the proxy and the system DLL it loaded), and GetModuleHandle of the bare
// name may give either: Wine gives the system's for one loaded by LoadLibrary.
HMODULE ModuleAt(const std::wstring& path) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
  MODULEENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  HMODULE found = nullptr;
  for (BOOL more = snap != INVALID_HANDLE_VALUE && Module32FirstW(snap, &entry); more && !found;
       more = Module32NextW(snap, &entry)) {
    if (_wcsicmp(entry.szExePath, path.c_str()) == 0) found = entry.hModule;
  }
  if (snap != INVALID_HANDLE_VALUE) CloseHandle(snap);
  return found;
}

// NAME beside the game.
std::wstring GamePath(const std::string& name) {
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  return FolderOf(exe) + L"\\" + game::Wide(name);
}

std::wstring ModulePath(HMODULE module) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(module, path, MAX_PATH);
  return path;
}

struct ExportRow {
  WORD ordinal;
  std::string name;  // empty: by ordinal only
};

// The module's exports as its table in memory holds them.
std::vector<ExportRow> ExportsOf(HMODULE module) {
  const auto* base = reinterpret_cast<const uint8_t*>(module);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& d = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  std::vector<ExportRow> rows;
  if (!d.VirtualAddress) return rows;
  const auto* e = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + d.VirtualAddress);
  const auto* functions = reinterpret_cast<const DWORD*>(base + e->AddressOfFunctions);
  const auto* names = reinterpret_cast<const DWORD*>(base + e->AddressOfNames);
  const auto* nameOrdinals = reinterpret_cast<const WORD*>(base + e->AddressOfNameOrdinals);
  for (DWORD i = 0; i < e->NumberOfFunctions; ++i) {
    if (!functions[i]) continue;
    ExportRow row{static_cast<WORD>(e->Base + i), ""};
    for (DWORD n = 0; n < e->NumberOfNames; ++n) {
      if (nameOrdinals[n] == i) row.name = reinterpret_cast<const char*>(base + names[n]);
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

namespace proxycheck {

// Where a call of `address` goes: the address itself, or for a stub
// (FF 25, jmp [slot]) the function in its slot. Nothing is called.
const void* Landing(const void* address, bool* stub) {
  const auto* code = static_cast<const uint8_t*>(address);
  *stub = code && code[0] == 0xFF && code[1] == 0x25;
  if (!*stub) return address;
  int32_t operand;
  std::memcpy(&operand, code + 2, 4);
#if defined(__x86_64__)
  const uint8_t* slot = code + 6 + operand;  // RIP-relative
#else
  const auto* slot = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(static_cast<uint32_t>(operand)));
#endif
  const void* target;
  std::memcpy(&target, slot, sizeof target);
  return target;
}

std::string Describe(const void* address) {
  HMODULE owner = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     static_cast<LPCWSTR>(address), &owner);
  std::wstring name = owner ? ModulePath(owner) : L"no module";
  name = name.substr(name.find_last_of(L'\\') + 1);
  CharLowerW(&name[0]);  // the case the game's import table happened to give it
  return game::Utf8(name);
}

}  // namespace proxycheck

// For every export of the proxy NAME beside the game (its own one aside):
// by name and by ordinal it must land on the system DLL's export of that
// name or ordinal, loaded from the system folder.
GAME_COMMAND(CmdProxyExports, "proxyexports",
             "proxyexports NAME  (every export of the proxy NAME reaches the system's NAME)") {
  if (args.size() != 1) return false;
  const char* name = args[0].c_str();
  HMODULE proxy = ModuleAt(GamePath(args[0]));
  if (!proxy) {
    game::PrintF("proxyexports %s: not loaded from the game's folder", name);
    return true;
  }
  const std::wstring systemPath = SystemPath(args[0]);
  HMODULE system = ModuleAt(systemPath);
  if (!system) {
    game::PrintF("proxyexports %s: %s is not loaded", name, game::Utf8(systemPath).c_str());
    return true;
  }
  int exports = 0, byName = 0, byOrdinal = 0, stubs = 0;
  for (const ExportRow& row : ExportsOf(proxy)) {
    if (row.name == kOwnExport) continue;
    ++exports;
    bool stub = false;
    const void* viaOrdinal = proxycheck::Landing(
        reinterpret_cast<const void*>(GetProcAddress(proxy, MAKEINTRESOURCEA(row.ordinal))), &stub);
    const void* wantOrdinal =
        reinterpret_cast<const void*>(GetProcAddress(system, MAKEINTRESOURCEA(row.ordinal)));
    stubs += stub;
    const std::string label = row.name.empty() ? "ordinal " + std::to_string(row.ordinal) : row.name;
    if (viaOrdinal && viaOrdinal == wantOrdinal) {
      ++byOrdinal;
    } else {
      game::PrintF("proxyexports %s: %s by ordinal lands in %s, not on the system's", name,
                   label.c_str(), proxycheck::Describe(viaOrdinal).c_str());
    }
    if (row.name.empty()) continue;
    const void* viaName = proxycheck::Landing(
        reinterpret_cast<const void*>(GetProcAddress(proxy, row.name.c_str())), &stub);
    const void* wantName = reinterpret_cast<const void*>(GetProcAddress(system, row.name.c_str()));
    if (viaName && viaName == wantName) {
      ++byName;
    } else {
      game::PrintF("proxyexports %s: %s by name lands in %s, not on the system's", name,
                   label.c_str(), proxycheck::Describe(viaName).c_str());
    }
  }
  game::PrintF("proxyexports %s: %d exports (%d stubs) reach %s: %d by name, %d by ordinal", name,
               exports, stubs, game::Utf8(systemPath).c_str(), byName, byOrdinal);
  return true;
}

GAME_COMMAND(CmdCallExport, "callexport",
             "callexport NAME EXPORT  (calls it without arguments: for an export that ends the game)") {
  if (args.size() != 2) return false;
  HMODULE module = ModuleAt(GamePath(args[0]));
  FARPROC function = module ? GetProcAddress(module, args[1].c_str()) : nullptr;
  if (!function) {
    game::PrintF("callexport %s %s: not exported", args[0].c_str(), args[1].c_str());
    return true;
  }
  reinterpret_cast<void (*)()>(reinterpret_cast<void*>(function))();
  game::PrintF("callexport %s %s: returned", args[0].c_str(), args[1].c_str());
  return true;
}

namespace {

using VersionSize = DWORD(WINAPI*)(LPCWSTR, LPDWORD);

struct FirstCall {
  HANDLE go;
  volatile LONG* waiting;  // threads about to wait for `go`
  VersionSize size;
  DWORD result;
};

DWORD WINAPI CallWhenTold(LPVOID data) {
  auto* call = static_cast<FirstCall*>(data);
  InterlockedIncrement(call->waiting);
  WaitForSingleObject(call->go, INFINITE);
  DWORD handle = 0;
  call->result = call->size(L"C:\\windows\\system32\\kernel32.dll", &handle);
  return 0;
}

}  // namespace

// THREADS threads, all started and waiting, are let go together into the
// version.dll of the game's folder, whose export none called before.
GAME_COMMAND(CmdFirstCalls, "firstcalls",
             "firstcalls THREADS  (GetFileVersionInfoSizeW of the game's version.dll from THREADS threads at once)") {
  int64_t count = 0;
  if (args.size() != 1 || !game::ParseInt(args[0], &count) || count < 2 || count > 64) return false;
  HMODULE version = ModuleAt(GamePath("version.dll"));
  const auto size = version ? reinterpret_cast<VersionSize>(reinterpret_cast<void*>(
                                  GetProcAddress(version, "GetFileVersionInfoSizeW")))
                            : nullptr;
  if (!size) {
    game::Print("firstcalls: no version.dll from the game's folder");
    return true;
  }
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  volatile LONG waiting = 0;
  std::vector<FirstCall> calls(static_cast<size_t>(count), FirstCall{go, &waiting, size, 0});
  std::vector<HANDLE> threads;
  for (FirstCall& call : calls) threads.push_back(CreateThread(nullptr, 0, CallWhenTold, &call, 0, nullptr));
  // Let go once every thread has reached its wait: they start together.
  if (!game::WaitFor(30000, [&] { return waiting == count; }, 1)) {
    game::PrintF("firstcalls: only %ld of %d threads started", static_cast<long>(waiting),
                 static_cast<int>(count));
  }
  SetEvent(go);
  for (HANDLE thread : threads) game::WaitForObject(thread, 30000);  // idle seconds, as every wait
  int same = 0;
  for (const FirstCall& call : calls) same += call.result != 0 && call.result == calls[0].result;
  for (HANDLE thread : threads) CloseHandle(thread);
  CloseHandle(go);
  game::PrintF("firstcalls: %d of %d threads got the size of kernel32.dll's version data", same,
               static_cast<int>(count));
  return true;
}

namespace {

struct MissingCall {
  FARPROC function;
  HANDLE go;  // nullptr: call at once
  volatile LONG* waiting;
  volatile LONG* calling;
  volatile LONG* returned;
};

DWORD WINAPI CallMissing(LPVOID data) {
  auto* call = static_cast<MissingCall*>(data);
  if (call->go) {
    InterlockedIncrement(call->waiting);
    WaitForSingleObject(call->go, INFINITE);
  }
  InterlockedIncrement(call->calling);
  reinterpret_cast<void (*)()>(reinterpret_cast<void*>(call->function))();
  InterlockedIncrement(call->returned);
  return 0;
}

BOOL CALLBACK CountBox(HWND window, LPARAM count) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (pid == GetCurrentProcessId() && IsWindowVisible(window) && wcscmp(className, L"#32770") == 0) {
    ++*reinterpret_cast<int*>(count);
  }
  return TRUE;
}

}  // namespace

// A thread calls an export of a proxy that shows the missing-function box;
// while the box is up (the watcher holds it), THREADS threads let go together
// call it too. Prints how many called, how many boxes are up and how many
// returned, then lets the watcher close the box: the first caller ends the game.
GAME_COMMAND(CmdMissingCalls, "missingcalls",
             "missingcalls NAME EXPORT THREADS  (THREADS threads call EXPORT while its box is up)") {
  int64_t count = 0;
  if (args.size() != 3 || !game::ParseInt(args[2], &count) || count < 1 || count > 64) return false;
  HMODULE module = ModuleAt(GamePath(args[0]));
  FARPROC function = module ? GetProcAddress(module, args[1].c_str()) : nullptr;
  if (!function) {
    game::PrintF("missingcalls %s %s: not exported", args[0].c_str(), args[1].c_str());
    return true;
  }
  HANDLE seen = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  volatile LONG waiting = 0, calling = 0, returned = 0;
  game::HoldBoxes(seen, release);
  MissingCall first{function, nullptr, &waiting, &calling, &returned};
  CloseHandle(CreateThread(nullptr, 0, CallMissing, &first, 0, nullptr));
  if (!game::WaitForObject(seen, 30000)) {
    game::Print("missingcalls: no box came");
    SetEvent(release);
    return true;
  }
  MissingCall later{function, go, &waiting, &calling, &returned};
  for (int64_t i = 0; i < count; ++i) CloseHandle(CreateThread(nullptr, 0, CallMissing, &later, 0, nullptr));
  game::WaitFor(30000, [&] { return waiting == count; }, 1);
  SetEvent(go);
  game::WaitFor(30000, [&] { return calling == count + 1; }, 1);
  // Room for a second box to come up, or a call to come back.
  game::IdleSleep(1500);
  int boxes = 0;
  EnumWindows(CountBox, reinterpret_cast<LPARAM>(&boxes));
  game::PrintF("missingcalls: %ld threads called while the box was up; %d box%s up, %ld returned",
               static_cast<long>(calling - 1), boxes, boxes == 1 ? "" : "es",
               static_cast<long>(returned));
  SetEvent(release);
  // The box's OK ends the game: this waits for that.
  game::IdleSleep(30000);
  game::Print("missingcalls: the game did not end");
  return true;
}

namespace {
// IID_IDirectInput8W
const GUID kDirectInput8W = {0xBF798031, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
}  // namespace

GAME_COMMAND(CmdDirectInput8Create, "dinput8create",
             "dinput8create  (DirectInput8Create of the game's dinput8.dll gives an interface)") {
  if (!args.empty()) return false;
  using Create = HRESULT(WINAPI*)(HINSTANCE, DWORD, REFIID, LPVOID*, IUnknown*);
  HMODULE dinput = ModuleAt(GamePath("dinput8.dll"));
  const auto create = dinput ? reinterpret_cast<Create>(reinterpret_cast<void*>(
                                   GetProcAddress(dinput, "DirectInput8Create")))
                             : nullptr;
  if (!create) {
    game::Print("dinput8create: no dinput8.dll from the game's folder");
    return true;
  }
  IUnknown* input = nullptr;
  const HRESULT result =
      create(GetModuleHandleW(nullptr), 0x0800, kDirectInput8W, reinterpret_cast<LPVOID*>(&input), nullptr);
  game::PrintF("dinput8create: %s", SUCCEEDED(result) && input ? "an interface" : "failed");
  if (input) input->Release();
  return true;
}
