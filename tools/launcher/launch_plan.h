#pragma once
// What typeferry-launch decides before it touches a process: its command
// line, the game's command line, the architectures and the relaunch case.
// No platform code here.

#include <cstdint>
#include <string>

#include "tools/language/tool_language.h"

class IniSettings;

// One argument of a Windows command line and where it ends in that line.
struct CommandLineToken {
  std::u16string text;
  size_t end = 0;  // index just past the token in the command line
};

// The argument that starts at `pos` (blanks before it skipped), split as the
// C runtime splits arguments: quotes group, backslashes escape only quotes.
// The program name, the first argument, follows the simpler rule of its own:
// pass `programName` for it. Returns false at the end of the line.
bool NextCommandLineToken(const std::u16string& line, size_t pos, bool programName,
                          CommandLineToken* token);

struct LaunchRequest {
  std::u16string dll;        // --dll PATH; empty: the default
  std::u16string cwd;        // --cwd DIR; empty: the game's folder
  std::u16string game;       // the game as given
  std::u16string gameTail;   // the game's arguments, exactly as written
  bool survey = false;       // --survey: record the game's calls, change nothing
  Language language = Language::English;  // --lang NAME, else the user's
  bool help = false;
  bool version = false;      // --version before the game
  std::string error;         // usage error, empty when the line is fine
};

// Reads the launcher's own command line (GetCommandLineW):
//   typeferry-launch.exe [--survey] [--lang NAME] [--dll PATH] [--cwd DIR] game.exe [game
//   arguments...]
// Everything after the game is the game's and is kept byte for byte. The
// error, if any, is in the language chosen so far (`userLanguage` until a
// --lang).
LaunchRequest ParseLaunchCommandLine(const std::u16string& commandLine,
                                     Language userLanguage = Language::English);

// The game's command line: its full path, quoted, then its arguments unchanged.
std::u16string GameCommandLine(const std::u16string& gameFullPath, const std::u16string& tail);

// The machine of a Windows program or library, from the first bytes of its file.
enum class PeMachine { NotWindows, X86, X64, Other };
struct PeImage {
  PeMachine machine = PeMachine::NotWindows;
  uint16_t machineCode = 0;  // the header's own number, for Other
  bool isDll = false;
  uint64_t sectionsEnd = 0;  // where its last section's bytes end, when the head shows it
  bool cutShort = false;     // the file ends before that (a copy broken off)
};
// `fileSize`: the whole file's size, to tell a file cut short.
PeImage ReadPeImage(const std::string& leadingBytes, uint64_t fileSize = UINT64_MAX);

// What stands between the launcher and a start of the game with the library,
// before anything is started: a file that is no Windows program or library,
// one cut short, a processor other than x86, or architectures that differ
// (from each other, or from the launcher's own). Empty when there is none.
std::string CheckGameAndLibrary(const PeImage& game, const std::string& gameName,
                                const PeImage& dll, const std::string& dllName,
                                PeMachine launcher, Language language);
// The usage lines, for --help and after a wrong command line.
std::string LaunchUsage(Language language);

std::string MachineBits(PeMachine machine, Language language);  // "32-bit", "64-bit", ...

// The case where the library would be lost: hook.ini asks for the locale
// relaunch and the code page is not 932, so the restarted game would run
// without the library the launcher put in. Empty when there is no problem.
std::string RelaunchProblem(const IniSettings& settings, unsigned ansiCodePage,
                            Language language = Language::English);
