// Commands for the launcher's survey: run a tool with its output in a file of
// its own, and look for texts in a file. The real-program inspector
// (tests/realprog) has them too.

#include <windows.h>

#include <cstdio>
#include <string>

#include "game.h"

namespace {

bool ReadText(const std::string& name, std::string* text) {
  FILE* f = _wfopen(game::Wide(name).c_str(), L"rb");
  if (!f) return false;
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text->append(chunk, n);
  std::fclose(f);
  return true;
}

}  // namespace

GAME_COMMAND(CmdRunTo, "runto",
             "runto FILE COMMANDLINE  (runs it, its stdout and stderr into FILE, waits)") {
  if (args.size() < 2) return false;
  std::string line;
  for (size_t i = 1; i < args.size(); ++i) line += (i > 1 ? " " : "") + args[i];
  std::wstring commandLine = game::Wide(line);
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE output = CreateFileW(game::Wide(args[0]).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                              &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = si.hStdError = output;
  PROCESS_INFORMATION pi = {};
  const BOOL started = CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &si, &pi);
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  if (!started) {
    game::PrintF("runto: cannot start (error %lu)", GetLastError());
    return true;
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  game::PrintF("runto: exit %lu", code);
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
