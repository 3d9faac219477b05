// Start-up checks: where a system function's entry leads, and the console.

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "game.h"

namespace {

struct SystemFunction {
  const char* name;
  const wchar_t* module;
};

const SystemFunction kFunctions[] = {
    {"CreateFontA", L"gdi32.dll"},         {"CreateFontW", L"gdi32.dll"},
    {"CreateFontIndirectA", L"gdi32.dll"}, {"CreateFontIndirectW", L"gdi32.dll"},
    {"SetWindowTextA", L"user32.dll"},     {"SetWindowTextW", L"user32.dll"},
    {"CreateWindowExA", L"user32.dll"},    {"CreateWindowExW", L"user32.dll"},
};

// The library's module that holds `address`: TYPEFERRY.dll, or a proxy of
// TypeFerry's (a module with the library's export), else none.
HMODULE LibraryAt(const uint8_t* address) {
  HMODULE owner = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                              GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(address), &owner)) {
    return nullptr;
  }
  return GetProcAddress(owner, "?stratmessage@@YAXXZ") ? owner : nullptr;
}

// "hooked" for TYPEFERRY.dll, "hooked by version.dll" for a proxy.
std::string HookedBy(HMODULE library) {
  if (library == GetModuleHandleW(L"TYPEFERRY.dll")) return "hooked";
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(library, path, MAX_PATH);
  std::wstring name = std::wstring(path).substr(std::wstring(path).find_last_of(L'\\') + 1);
  CharLowerW(&name[0]);  // the case the game's import table happened to give it
  return "hooked by " + game::Utf8(name);
}

template <typename T>
T Read(const uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The target of an unconditional jump at `code`, or nullptr when the code
// starts with anything else.
const uint8_t* JumpTarget(const uint8_t* code) {
  if (code[0] == 0xE9) return code + 5 + Read<int32_t>(code + 1);  // jmp rel32
  if (code[0] == 0xEB) return code + 2 + Read<int8_t>(code + 1);   // jmp rel8
  if (code[0] == 0xFF && code[1] == 0x25) {                        // jmp [mem]
#if defined(__x86_64__)
    return Read<const uint8_t*>(code + 6 + Read<int32_t>(code + 2));  // rip-relative
#else
    return Read<const uint8_t*>(reinterpret_cast<const uint8_t*>(Read<uint32_t>(code + 2)));
#endif
  }
#if defined(__x86_64__)
  // mov rax, imm64; jmp rax  /  mov r11, imm64; jmp r11
  if (code[0] == 0x48 && code[1] == 0xB8 && code[10] == 0xFF && code[11] == 0xE0) {
    return Read<const uint8_t*>(code + 2);
  }
  if (code[0] == 0x49 && code[1] == 0xBB && code[10] == 0x41 && code[11] == 0xFF &&
      code[12] == 0xE3) {
    return Read<const uint8_t*>(code + 2);
  }
#else
  if (code[0] == 0x68 && code[5] == 0xC3) {  // push imm32; ret
    return reinterpret_cast<const uint8_t*>(Read<uint32_t>(code + 1));
  }
#endif
  return nullptr;
}

}  // namespace

GAME_COMMAND(CmdEntry, "entry",
             "entry FUNCTION  (hooked: the function's entry jumps into TYPEFERRY.dll; hooked by NAME: into a proxy)") {
  if (args.size() != 1) return false;
  const SystemFunction* function = nullptr;
  for (const SystemFunction& candidate : kFunctions) {
    if (args[0] == candidate.name) function = &candidate;
  }
  if (!function) return false;
  HMODULE module = GetModuleHandleW(function->module);
  const auto* code = reinterpret_cast<const uint8_t*>(
      reinterpret_cast<void*>(module ? GetProcAddress(module, function->name) : nullptr));
  if (!code) {
    game::PrintF("entry %s: not found", function->name);
    return true;
  }
  // A relay near the system function may stand between it and the hook.
  for (int hop = 0; code && hop < 8; ++hop) {
    if (HMODULE library = LibraryAt(code)) {
      game::PrintF("entry %s: %s", function->name, HookedBy(library).c_str());
      return true;
    }
    code = JumpTarget(code);
  }
  game::PrintF("entry %s: system", function->name);
  return true;
}

GAME_COMMAND(CmdEntries, "entries", "entries  (entry for each of the eight functions)") {
  if (!args.empty()) return false;
  for (const SystemFunction& function : kFunctions) {
    if (!CmdEntry(game::Args{function.name})) return false;
  }
  return true;
}

GAME_COMMAND(CmdConsole, "console", "console  (the console's output code page)") {
  if (!args.empty()) return false;
  game::PrintF("console: output code page %u", GetConsoleOutputCP());
  return true;
}
