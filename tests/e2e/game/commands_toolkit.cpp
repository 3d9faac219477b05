// Commands for the translator's tools: run a child (the launcher, the
// patcher) with its output in ours, look at what a started game received,
// drive a real program's window and compare files.

#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>

#include "game.h"

namespace {

// The program started by `start`, and its main window once found.
PROCESS_INFORMATION g_started = {};
// Stays null until `mainwindow` finds a window, and `close` posts WM_CLOSE only when it is set, so
// `start`, `mainwindow`, then `close` is the order that lets the program end on its own.
HWND g_startedWindow = nullptr;

// Passed to FindVisibleWindow through the LPARAM of EnumWindows: processId is the process to
// match, and found receives the first visible window it owns.
struct WindowSearch {
  DWORD processId;
  HWND found;
};

// Returning TRUE lets EnumWindows go on to the next top-level window, and returning FALSE stops
// it, so only the first visible window of the process is kept.
BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

GAME_COMMAND(CmdRun, "run", "run COMMANDLINE  (runs it, its stdout and stderr in ours, waits)") {
  if (args.empty()) return false;
  std::string line;
  // The arguments are joined with single spaces, so quoting inside an argument passes through
  // unchanged, and an argument that held spaces is not requoted.
  for (size_t i = 0; i < args.size(); ++i) line += (i ? " " : "") + args[i];
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  // Standard output is made inheritable so that a child given this handle can write straight into
  // our output.
  SetHandleInformation(out, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  // Error lines of the child are checked like its output.
  game::RunAndReport("run", line, GetStdHandle(STD_INPUT_HANDLE), out);
  return true;
}

// Prints each argument of this process's own command line from index 1, skipping the program name
// at index 0.
GAME_COMMAND(CmdArguments, "arguments", "arguments  (the command line split as the runtime splits it)") {
  if (!args.empty()) return false;
  const wchar_t* line = GetCommandLineW();
  using Split = LPWSTR*(WINAPI*)(LPCWSTR, int*);
  // CommandLineToArgvW is looked up at run time in shell32. If the lookup fails, split is null,
  // count stays 0 and nothing is printed.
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

// Counts processes whose executable name equals NAME exactly, ignoring case, so "game.exe" and
// "GAME.EXE" count alike, but a path or a missing extension matches nothing.
GAME_COMMAND(CmdProcesses, "processes", "processes NAME  (how many processes run NAME)") {
  if (args.size() != 1) return false;
  const std::wstring name = game::Wide(args[0]);
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry = {};
  // dwSize must hold the structure's size before Process32FirstW is called on it.
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Process32FirstW(snap, &entry); more; more = Process32NextW(snap, &entry)) {
    if (lstrcmpiW(entry.szExeFile, name.c_str()) == 0) ++count;
  }
  CloseHandle(snap);
  game::PrintF("processes %s: %d", args[0].c_str(), count);
  return true;
}

GAME_COMMAND(CmdCopyFile, "copyfile", "copyfile FROM TO  (CopyFileW, TO replaced)") {
  if (args.size() != 2) return false;
  const bool copied =
      CopyFileW(game::Wide(args[0]).c_str(), game::Wide(args[1]).c_str(), FALSE) != 0;
  game::PrintF("copyfile %s: %s", args[1].c_str(), copied ? "ok" : "failed");
  return true;
}

// Wine's own programs carry "Wine builtin DLL" in their DOS stub, and Wine
// runs its built-in copy instead of a file so marked, whatever the file
// holds. The copy loses the mark, so it runs as any other program would.
GAME_COMMAND(CmdCopyPlain, "copyplain",
             "copyplain FROM TO  (copies a program without Wine's built-in mark)") {
  if (args.size() != 2) return false;
  static const char kMark[] = "Wine builtin DLL";
  std::string bytes;
  if (!game::ReadFileBytes(args[0], &bytes)) {
    game::PrintF("copyplain: cannot read %s", args[0].c_str());
    return true;
  }
  // The DOS header is 64 bytes long, so the stub and the mark start at offset 0x40. Only the
  // mark's own characters are compared, without its terminating zero.
  const bool marked = bytes.compare(0x40, sizeof kMark - 1, kMark) == 0;
  // The mark is overwritten with the same number of zero bytes, so every other offset in the file
  // stays where it was.
  if (marked) bytes.replace(0x40, sizeof kMark - 1, std::string(sizeof kMark - 1, '\0'));
  FILE* f = _wfopen(game::Wide(args[1]).c_str(), L"wb");
  const bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f) std::fclose(f);
  game::PrintF("copyplain %s: %s", args[1].c_str(),
               !written ? "failed" : marked ? "ok, mark cleared" : "ok, no mark");
  return true;
}

GAME_COMMAND(CmdSameFile, "samefile", "samefile A B  (whether the two files hold the same bytes)") {
  if (args.size() != 2) return false;
  std::string a, b;
  if (!game::ReadFileBytes(args[0], &a) || !game::ReadFileBytes(args[1], &b)) {
    game::PrintF("samefile %s %s: cannot read", args[0].c_str(), args[1].c_str());
    return true;
  }
  size_t first = 0;
  while (first < a.size() && first < b.size() && a[first] == b[first]) ++first;
  if (a == b) {
    game::PrintF("samefile %s %s: same", args[0].c_str(), args[1].c_str());
  } else {
    game::PrintF("samefile %s %s: differ (%u and %u bytes, first difference at byte %u)",
                 args[0].c_str(), args[1].c_str(), static_cast<unsigned>(a.size()),
                 static_cast<unsigned>(b.size()), static_cast<unsigned>(first));
  }
  return true;
}

GAME_COMMAND(CmdLines, "lines",
             "lines FILE PREFIX...  (the file's lines that start with one of the prefixes)") {
  if (args.size() < 2) return false;
  std::string text;
  if (!game::ReadFileBytes(args[0], &text)) {
    game::PrintF("lines: cannot read %s", args[0].c_str());
    return true;
  }
  size_t start = 0;
  while (start < text.size()) {
    // Lines are cut at '\n' only, so a CRLF file's lines keep their '\r'. A final newline does not
    // produce an empty last line.
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    for (size_t i = 1; i < args.size(); ++i) {
      // compare(0, n, p) takes at most n leading characters of the line, so it returns 0 only when
      // the line starts with the prefix. An empty prefix matches every line.
      if (line.compare(0, args[i].size(), args[i]) == 0) {
        game::Print(line);
        // Stopping at the first matching prefix prints a line once even when several prefixes
        // match it.
        break;
      }
    }
    start = end + 1;
  }
  return true;
}

GAME_COMMAND(CmdStart, "start",
             "start COMMANDLINE  (starts it, its output to started-output.txt, does not wait)") {
  // Only one started program at a time: a second `start` is refused until `close` has cleared
  // g_started.
  if (args.empty() || g_started.hProcess) return false;
  std::string line;
  for (size_t i = 0; i < args.size(); ++i) line += (i ? " " : "") + args[i];
  // CreateProcessW may write into its command line, so it gets this modifiable copy.
  std::wstring commandLine = game::Wide(line);
  // Its lines would mix with ours at any moment: they go to a file of their own.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  // CREATE_ALWAYS empties the file on each start, and FILE_SHARE_READ lets it be read while the
  // child still writes to it.
  HANDLE output = CreateFileW(L"started-output.txt", GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = si.hStdError = output;
  const BOOL started = CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &si, &g_started);
  // The child has inherited its own copy of the handle, so ours is closed whether or not the start
  // succeeded.
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  if (!started) {
    game::PrintF("start: cannot start (error %lu)", GetLastError());
    return true;
  }
  game::Print("start: started");
  return true;
}

GAME_COMMAND(CmdMainWindow, "mainwindow",
             "mainwindow MS  (waits up to MS for the started program's window, prints its title)") {
  int64_t wait = 0;
  if (args.size() != 1 || !game::ParseInt(args[0], &wait) || !g_started.hProcess) return false;
  WindowSearch search{g_started.dwProcessId, nullptr};
  // The search runs again under WaitFor until a visible window of the started process turns up or
  // MS is spent.
  game::WaitFor(wait, [&] {
    EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  }, 100);
  if (!search.found) {
    game::Print("mainwindow: none");
    return true;
  }
  // A program sets its title once the window exists: a short pause lets it settle.
  game::IdleSleep(500);
  // Remembered for `close`, which sends its WM_CLOSE to this window.
  g_startedWindow = search.found;
  wchar_t title[512] = {};
  GetWindowTextW(search.found, title, 512);
  game::Print("mainwindow: " + game::Utf8(title));
  return true;
}

GAME_COMMAND(CmdStartedModule, "startedmodule",
             "startedmodule NAME  (whether the started program has the module loaded)") {
  if (args.size() != 1 || !g_started.hProcess) return false;
  const std::wstring name = game::Wide(args[0]);
  // The snapshot lists the modules of the started process only, and szModule is the module's file
  // name without its folder.
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, g_started.dwProcessId);
  MODULEENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = snap != INVALID_HANDLE_VALUE && Module32FirstW(snap, &entry); more && !found;
       more = Module32NextW(snap, &entry)) {
    found = lstrcmpiW(entry.szModule, name.c_str()) == 0;
  }
  if (snap != INVALID_HANDLE_VALUE) CloseHandle(snap);
  game::PrintF("startedmodule %s: %s", args[0].c_str(), found ? "loaded" : "not loaded");
  return true;
}

GAME_COMMAND(CmdClose, "close", "close  (WM_CLOSE to the started program's window, waits for it)") {
  if (!args.empty() || !g_started.hProcess) return false;
  if (g_startedWindow) PostMessageW(g_startedWindow, WM_CLOSE, 0, 0);
  // If the process has not ended within 10 seconds, it is terminated with exit code 99, so that
  // code is printed after a forced end.
  if (!game::WaitForObject(g_started.hProcess, 10000)) {
    TerminateProcess(g_started.hProcess, 99);
    WaitForSingleObject(g_started.hProcess, INFINITE);
    game::Print("close: did not end, terminated");
  }
  DWORD code = 0;
  GetExitCodeProcess(g_started.hProcess, &code);
  CloseHandle(g_started.hThread);
  CloseHandle(g_started.hProcess);
  // Clearing both globals lets `start` run another program.
  g_started = {};
  g_startedWindow = nullptr;
  game::PrintF("close: exit %lu", code);
  return true;
}
