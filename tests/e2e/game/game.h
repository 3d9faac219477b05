#pragma once
// The stand-in game: runs a script of commands and prints what the system
// reports back, one line per result. Each area adds its commands in a file
// of its own (commands_<area>.cpp) with GAME_COMMAND; nothing else changes.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// A command's arguments: script tokens with their \xHH escapes decoded, so
// they are raw bytes (UTF-8 unless the script says otherwise).
using Args = std::vector<std::string>;

// Runs one command. Returns false on a usage error (bad argument count or
// value); the script then stops with exit code 91.
using Command = bool (*)(const Args& args);

struct CommandRegistrar {
  CommandRegistrar(const char* name, const char* usage, Command run);
};

// Writes one whole line (the text, then "\n") to standard output and flushes
// it, so lines of the watcher thread, the game and the library never mix.
void Print(const std::string& line);
void PrintF(const char* format, ...) __attribute__((format(printf, 1, 2)));

// UTF-16 <-> UTF-8.
std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::string& utf8);

// The whole file, named in UTF-8, as bytes; false when it cannot be opened.
bool ReadFileBytes(const std::string& name, std::string* bytes);

// Runs `commandLine` with the given standard handles (made inheritable by the
// caller), waits for it, and prints "<what>: exit N", or "<what>: cannot
// start (error N)".
void RunAndReport(const char* what, const std::string& commandLine, HANDLE input, HANDLE output);

// Strict numbers: the whole token must be a (possibly negative) decimal or
// 0x-prefixed hexadecimal number.
bool ParseInt(const std::string& text, int64_t* value);

// The window that the last window command created or named; nullptr if none.
HWND& CurrentWindow();

// Time as an idle machine counts it. tests/limit.sh measures how much slower
// than idle the machine runs while a case runs and keeps that in the file
// TYPEFERRY_TEST_PACE names; this clock counts wall time divided by it
// (slowness 1 without the file). Waits and durations of the commands use it,
// so a busy machine makes them longer instead of cutting them short.
class IdleClock {
 public:
  IdleClock();
  int64_t Milliseconds();  // since the clock was made

 private:
  ULONGLONG last_;
  double elapsed_ = 0;
};

void IdleSleep(int64_t milliseconds);

// Polls `ready` every `poll` ms for up to `milliseconds` of idle-machine time.
template <class Ready>
bool WaitFor(int64_t milliseconds, Ready ready, DWORD poll = 50) {
  IdleClock clock;
  for (;;) {
    if (ready()) return true;
    if (clock.Milliseconds() >= milliseconds) return false;
    Sleep(poll);
  }
}

// Whether `object` is signalled within `milliseconds` of idle-machine time.
bool WaitForObject(HANDLE object, int64_t milliseconds);

}  // namespace game

// Defines a command: GAME_COMMAND(CmdSleep, "sleep", "sleep MILLISECONDS") { ... }
// The body sees `args` and returns true on success.
#define GAME_COMMAND(function, name, usage)                                   \
  static bool function(const game::Args& args);                               \
  static const game::CommandRegistrar function##Registrar(name, usage, function); \
  static bool function(const game::Args& args)
