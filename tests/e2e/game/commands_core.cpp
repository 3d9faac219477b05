// Core commands: markers, timing, the library's life cycle, threads, exit.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "game.h"

#ifdef TF_GAME_LINKED
// The library's export under its decorated name, reached through the import
// library: linking it is what makes the system load the library before main.
#if defined(__i386__)
extern "C" void TypeFerryStratmessage() __asm__("\"_?stratmessage@@YAXXZ\"");
#else
// On 32-bit x86 the symbol's link name carries an extra leading underscore, hence the two
// spellings.
extern "C" void TypeFerryStratmessage() __asm__("\"?stratmessage@@YAXXZ\"");
#endif
#endif

namespace {

const char kLibrary[] = "TYPEFERRY.dll";

// Returns args[0] when given, otherwise kLibrary; callers reject more than one argument first.
std::string LibraryName(const game::Args& args) { return args.empty() ? kLibrary : args[0]; }

}  // namespace

GAME_COMMAND(CmdPrint, "print", "print TEXT...") {
  std::string line;
  // Joins the arguments with single spaces; no arguments prints an empty line.
  for (size_t i = 0; i < args.size(); ++i) line += (i ? " " : "") + args[i];
  game::Print(line);
  return true;
}

GAME_COMMAND(CmdSleep, "sleep", "sleep MILLISECONDS  (of an idle machine: longer on a busy one)") {
  int64_t ms = 0;
  if (args.size() != 1 || !game::ParseInt(args[0], &ms) || ms < 0) return false;
  game::IdleSleep(ms);
  return true;
}

GAME_COMMAND(CmdExit, "exit", "exit CODE  (ends the process with ExitProcess)") {
  int64_t code = 0;
  if (args.size() != 1 || !game::ParseInt(args[0], &code)) return false;
  // Flushes standard output so that lines already printed reach the output before the process
  // ends; this command never returns.
  std::fflush(stdout);
  // The code is cast to UINT, so -1 becomes 4294967295.
  ExitProcess(static_cast<UINT>(code));
}

GAME_COMMAND(CmdLoadLibrary, "loadlibrary", "loadlibrary [NAME]  (default TYPEFERRY.dll)") {
  if (args.size() > 1) return false;
  const std::string name = LibraryName(args);
  // The handle is not kept; each success adds a reference that only freelibrary releases.
  if (LoadLibraryW(game::Wide(name).c_str())) {
    game::PrintF("loadlibrary %s: ok", name.c_str());
  } else {
    game::PrintF("loadlibrary %s: failed (error %lu)", name.c_str(), GetLastError());
  }
  return true;
}

GAME_COMMAND(CmdFreeLibrary, "freelibrary", "freelibrary [NAME]  (one FreeLibrary call)") {
  if (args.size() > 1) return false;
  const std::string name = LibraryName(args);
  // GetModuleHandleW adds no reference, so FreeLibrary drops one of the references already held;
  // when the last one goes, the module unloads.
  HMODULE module = GetModuleHandleW(game::Wide(name).c_str());
  if (!module) {
    game::PrintF("freelibrary %s: not loaded", name.c_str());
    return true;
  }
  game::PrintF("freelibrary %s: %s", name.c_str(), FreeLibrary(module) ? "returned TRUE" : "returned FALSE");
  return true;
}

GAME_COMMAND(CmdModule, "module", "module [NAME]  (whether the module is loaded)") {
  if (args.size() > 1) return false;
  const std::string name = LibraryName(args);
  game::PrintF("module %s: %s", name.c_str(),
               GetModuleHandleW(game::Wide(name).c_str()) ? "loaded" : "not loaded");
  return true;
}

GAME_COMMAND(CmdStratmessage, "stratmessage", "stratmessage  (calls the library's export)") {
  if (!args.empty()) return false;
#ifdef TF_GAME_LINKED
  TypeFerryStratmessage();
#else
  // Without linking, the export is found only if the library is already loaded, since
  // GetModuleHandleW never loads it.
  HMODULE module = GetModuleHandleW(L"TYPEFERRY.dll");
  FARPROC export_ = module ? GetProcAddress(module, "?stratmessage@@YAXXZ") : nullptr;
  if (!export_) {
    game::Print("stratmessage: not found");
    return true;
  }
  reinterpret_cast<void (*)()>(export_)();
#endif
  game::Print("stratmessage: returned");
  return true;
}

namespace {
// Returns 7 so that a thread which really ran is told apart from a failed or still-running one.
DWORD WINAPI DoNothing(LPVOID) { return 7; }
}  // namespace

GAME_COMMAND(CmdThreads, "threads", "threads COUNT  (starts and joins COUNT empty threads)") {
  int64_t count = 0;
  if (args.size() != 1 || !game::ParseInt(args[0], &count) || count < 1 || count > 64) return false;
  int joined = 0;
  for (int64_t i = 0; i < count; ++i) {
    HANDLE thread = CreateThread(nullptr, 0, DoNothing, nullptr, 0, nullptr);
    // A thread that could not be created is skipped and counts as not joined.
    if (!thread) continue;
    DWORD code = 0;
    // A thread counts as joined only if it ends within 10 seconds with exit code 7; for example,
    // "threads: 3 of 4 joined".
    if (game::WaitForObject(thread, 10000) && GetExitCodeThread(thread, &code) &&
        code == 7) {
      ++joined;
    }
    CloseHandle(thread);
  }
  game::PrintF("threads: %d of %d joined", joined, static_cast<int>(count));
  return true;
}

GAME_COMMAND(CmdAcp, "acp", "acp  (the ANSI code page)") {
  if (!args.empty()) return false;
  game::PrintF("acp %u", GetACP());
  return true;
}

GAME_COMMAND(CmdWriteFile, "writefile", "writefile NAME TEXT  (replaces a file in the current folder)") {
  if (args.size() != 2) return false;
  // "wb" truncates any existing file. TEXT's bytes are written as given, with no newline added.
  FILE* f = _wfopen(game::Wide(args[0]).c_str(), L"wb");
  if (!f) {
    game::PrintF("writefile %s: failed", args[0].c_str());
    // Reports the failure but still returns true; only wrong arguments return false.
    return true;
  }
  std::fwrite(args[1].data(), 1, args[1].size(), f);
  std::fclose(f);
  return true;
}
