// Commands for the play-time counter: folders, and waiting for a file to
// hold a given text while the counter thread rewrites it.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "game.h"

namespace {

// Bytes shown on one line: CR and LF as \r and \n, other control bytes and
// non-ASCII as <HH> (case files decode \xHH themselves, so that form is not used).
std::string Shown(const std::string& bytes) {
  std::string out;
  char cell[8];
  for (unsigned char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      std::snprintf(cell, sizeof cell, "<%02X>", c);
      out += cell;
    }
  }
  return out;
}

}  // namespace

GAME_COMMAND(CmdMkdir, "mkdir", "mkdir NAME  (creates a folder in the current folder)") {
  if (args.size() != 1) return false;
  const bool ok = CreateDirectoryW(game::Wide(args[0]).c_str(), nullptr) ||
                  GetLastError() == ERROR_ALREADY_EXISTS;
  game::PrintF("mkdir %s: %s", args[0].c_str(), ok ? "ok" : "failed");
  return true;
}

GAME_COMMAND(CmdChdir, "chdir", "chdir NAME  (changes the current folder)") {
  if (args.size() != 1) return false;
  game::PrintF("chdir %s: %s", args[0].c_str(),
               SetCurrentDirectoryW(game::Wide(args[0]).c_str()) ? "ok" : "failed");
  return true;
}

// Polls, so a case can wait for the counter's next tick without guessing how
// long Wine takes; the file is read whole each time, never held open.
GAME_COMMAND(CmdWaitFile, "waitfile",
             "waitfile NAME TEXT MILLISECONDS  (waits until file NAME holds exactly TEXT)") {
  int64_t limit = 0;
  if (args.size() != 3 || !game::ParseInt(args[2], &limit) || limit < 0) return false;
  std::string bytes;
  bool exists = false;
  if (game::WaitFor(limit, [&] {
        exists = game::ReadFileBytes(args[0], &bytes);
        return exists && bytes == args[1];
      }, 10)) {
    game::PrintF("waitfile %s: %s", args[0].c_str(), Shown(bytes).c_str());
    return true;
  }
  if (exists) {
    game::PrintF("waitfile %s: timed out, holds %s", args[0].c_str(), Shown(bytes).c_str());
  } else {
    game::PrintF("waitfile %s: timed out, no file", args[0].c_str());
  }
  return true;
}
