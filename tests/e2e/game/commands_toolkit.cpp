// Commands for the translator's tools: run a child (the launcher) with its
// output in ours, and look at what a started game received.

#include <windows.h>
#include <tlhelp32.h>

#include <string>

#include "game.h"

GAME_COMMAND(CmdRun, "run", "run COMMANDLINE  (runs it, its stdout and stderr in ours, waits)") {
  if (args.empty()) return false;
  std::string line;
  for (size_t i = 0; i < args.size(); ++i) line += (i ? " " : "") + args[i];
  std::wstring commandLine = game::Wide(line);
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  SetHandleInformation(out, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = out;
  si.hStdError = out;  // error lines of the child are checked like its output
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                      &pi)) {
    game::PrintF("run: cannot start (error %lu)", GetLastError());
    return true;
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  game::PrintF("run: exit %lu", code);
  return true;
}

GAME_COMMAND(CmdArguments, "arguments", "arguments  (the command line split as the runtime splits it)") {
  if (!args.empty()) return false;
  const wchar_t* line = GetCommandLineW();
  using Split = LPWSTR*(WINAPI*)(LPCWSTR, int*);
  const auto split = reinterpret_cast<Split>(
      reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"shell32.dll"), "CommandLineToArgvW")));
  int count = 0;
  LPWSTR* argv = split ? split(line, &count) : nullptr;
  for (int i = 1; i < count; ++i) game::PrintF("arg %d: %s", i, game::Utf8(argv[i]).c_str());
  LocalFree(argv);
  return true;
}

GAME_COMMAND(CmdCwd, "cwd", "cwd  (the current folder)") {
  if (!args.empty()) return false;
  wchar_t folder[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, folder);
  game::Print("cwd: " + game::Utf8(folder));
  return true;
}

GAME_COMMAND(CmdProcesses, "processes", "processes NAME  (how many processes run NAME)") {
  if (args.size() != 1) return false;
  const std::wstring name = game::Wide(args[0]);
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Process32FirstW(snap, &entry); more; more = Process32NextW(snap, &entry)) {
    if (lstrcmpiW(entry.szExeFile, name.c_str()) == 0) ++count;
  }
  CloseHandle(snap);
  game::PrintF("processes %s: %d", args[0].c_str(), count);
  return true;
}
