// Commands for the launcher's survey: run a tool with its output in a file,
// look for texts in a file, and drive a real program that the launcher starts
// (its window belongs to the launcher's child, not to the started process).

#include <tlhelp32.h>
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>

#include "game.h"

namespace {

std::string JoinFrom(const game::Args& args, size_t first) {
  std::string line;
  for (size_t i = first; i < args.size(); ++i) line += (i > first ? " " : "") + args[i];
  return line;
}

bool ReadText(const std::string& name, std::string* text) {
  FILE* f = _wfopen(game::Wide(name).c_str(), L"rb");
  if (!f) return false;
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text->append(chunk, n);
  std::fclose(f);
  return true;
}

// Starts a command line with its output and errors in `outputFile`.
bool StartInto(const std::string& outputFile, const std::string& line, PROCESS_INFORMATION* pi) {
  std::wstring commandLine = game::Wide(line);
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE output = CreateFileW(game::Wide(outputFile).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                              &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = si.hStdError = output;
  const BOOL started = CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &si, pi);
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  return started != FALSE;
}

DWORD WaitForExit(const PROCESS_INFORMATION& pi, DWORD milliseconds) {
  if (WaitForSingleObject(pi.hProcess, milliseconds) != WAIT_OBJECT_0) {
    TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, INFINITE);
  }
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

struct ProgramWindow {
  std::set<DWORD> processes;
  HWND found = nullptr;
};

// The ids of every process running the program `name`.
std::set<DWORD> ProcessesNamed(const std::wstring& name) {
  std::set<DWORD> ids;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snap, &entry); more; more = Process32NextW(snap, &entry)) {
    if (lstrcmpiW(entry.szExeFile, name.c_str()) == 0) ids.insert(entry.th32ProcessID);
  }
  CloseHandle(snap);
  return ids;
}

BOOL CALLBACK FindProgramWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<ProgramWindow*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (!search->processes.count(owner) || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

GAME_COMMAND(CmdRunTo, "runto",
             "runto FILE COMMANDLINE  (runs it, its stdout and stderr into FILE, waits)") {
  if (args.size() < 2) return false;
  PROCESS_INFORMATION pi = {};
  if (!StartInto(args[0], JoinFrom(args, 1), &pi)) {
    game::PrintF("runto: cannot start (error %lu)", GetLastError());
    return true;
  }
  game::PrintF("runto: exit %lu", WaitForExit(pi, INFINITE));
  return true;
}

GAME_COMMAND(CmdContains, "contains", "contains FILE TEXT...  (whether the file holds each text)") {
  if (args.size() < 2) return false;
  std::string text;
  if (!ReadText(args[0], &text)) {
    game::PrintF("contains: cannot read %s", args[0].c_str());
    return true;
  }
  for (size_t i = 1; i < args.size(); ++i) {
    game::PrintF("contains %s: %s", args[i].c_str(),
                 text.find(args[i]) != std::string::npos ? "yes" : "no");
  }
  return true;
}

// For a real program started through the launcher: its window belongs to a
// process the launcher started, found by its program name.
GAME_COMMAND(CmdLaunchAndClose, "launchclose",
             "launchclose [--title] PROGRAM MS FILE COMMANDLINE  (starts COMMANDLINE, output "
             "into FILE; waits up to MS for a window of PROGRAM and until its title stays the "
             "same for a second, prints that title with --title, closes the window with "
             "WM_CLOSE and waits for COMMANDLINE to end)") {
  const bool showTitle = !args.empty() && args[0] == "--title";
  const game::Args rest(args.begin() + (showTitle ? 1 : 0), args.end());
  int64_t wait = 0;
  if (rest.size() < 4 || !game::ParseInt(rest[1], &wait)) return false;
  const std::wstring program = game::Wide(rest[0]);
  // A copy of the program left over from an earlier command is not this one.
  const std::set<DWORD> before = ProcessesNamed(program);
  PROCESS_INFORMATION pi = {};
  if (!StartInto(rest[2], JoinFrom(rest, 3), &pi)) {
    game::PrintF("launchclose: cannot start (error %lu)", GetLastError());
    return true;
  }
  ProgramWindow search;
  std::wstring title;
  int64_t unchanged = 0;
  for (int64_t waited = 0; waited <= wait && unchanged < 1000; waited += 100) {
    if (!search.found) {
      search.processes.clear();
      for (DWORD id : ProcessesNamed(program)) {
        if (!before.count(id)) search.processes.insert(id);
      }
      EnumWindows(FindProgramWindow, reinterpret_cast<LPARAM>(&search));
    }
    if (search.found) {
      // A program titles its window and fills it once the window exists.
      wchar_t text[512] = {};
      GetWindowTextW(search.found, text, 512);
      unchanged = title == text ? unchanged + 100 : 0;
      title = text;
    }
    Sleep(100);
  }
  if (!search.found) {
    game::Print("launchclose: no window");
  } else {
    game::Print("launchclose: window " + (showTitle ? game::Utf8(title) : std::string("seen")));
    PostMessageW(search.found, WM_CLOSE, 0, 0);
  }
  if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) {
    // Never leave the program running for the commands after this one.
    for (DWORD id : search.processes) {
      HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
      if (!process) continue;
      TerminateProcess(process, 99);
      WaitForSingleObject(process, 10000);
      CloseHandle(process);
    }
    game::Print("launchclose: did not end, terminated");
  }
  game::PrintF("launchclose: exit %lu", WaitForExit(pi, 10000));
  return true;
}
