// Commands for the launcher's survey: run a tool with its output in a file of
// its own, and look for texts in a file. The real-program inspector
// (tests/realprog) has them too.

#include <windows.h>

#include <string>

#include "game.h"

GAME_COMMAND(CmdRunTo, "runto",
             "runto FILE COMMANDLINE  (runs it, its stdout and stderr into FILE, waits)") {
  if (args.size() < 2) return false;
  std::string line;
  for (size_t i = 1; i < args.size(); ++i) line += (i > 1 ? " " : "") + args[i];
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE output = CreateFileW(game::Wide(args[0]).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                              &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  game::RunAndReport("runto", line, nullptr, output);
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  return true;
}

GAME_COMMAND(CmdContains, "contains", "contains FILE TEXT...  (whether the file holds each text)") {
  if (args.size() < 2) return false;
  std::string text;
  if (!game::ReadFileBytes(args[0], &text)) {
    game::PrintF("contains: cannot read %s", args[0].c_str());
    return true;
  }
  for (size_t i = 1; i < args.size(); ++i) {
    game::PrintF("contains %s: %s", args[i].c_str(),
                 text.find(args[i]) != std::string::npos ? "yes" : "no");
  }
  return true;
}
