/*
 * Turns the launcher's own command line into a LaunchRequest, builds the game's command line, and
 * checks the game and library files before anything is started. NextCommandLineToken splits one
 * argument at a time; ParseLaunchCommandLine calls it first for the program name, then for options
 * up to the game, and keeps everything after the game as raw text. ReadPeImage turns each file's
 * leading bytes into a PeImage, and CheckGameAndLibrary compares the two images with the
 * launcher's own machine, returning the first problem as text in the chosen language.
 * RelaunchProblem is a separate check of hook.ini against the system code page.
 */
#include "tools/launcher/launch_plan.h"

#include <cstdio>

#include "settings/hook_ini.h"
#include "settings/hook_ini_schema.h"
#include "settings/ini_settings.h"

namespace {

// Only space and tab separate arguments; any other character, other whitespace included, belongs
// to a token.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// Little-endian, with no bounds check: callers make sure bytes at through at+3 lie inside b. Bytes
// 80 00 00 00 give 0x80.
uint32_t Read32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Little-endian like Read32; callers make sure at+1 lies inside b.
uint16_t Read16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

// Overwrites token->text and sets token->end to where the scan stopped, which callers pass back as
// the next pos.
bool NextCommandLineToken(const std::u16string& line, size_t pos, bool programName,
                          CommandLineToken* token) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  // Only blanks are left: false, and the token keeps what it held.
  if (pos >= line.size()) return false;
  token->text.clear();
  if (programName) {
    // No escapes in the program name: quotes only group.
    bool quoted = false;
    // Blanks inside quotes stay in the name and backslashes are kept literally, so "C:\Program
    // Files\g.exe" x gives C:\Program Files\g.exe, with end just past the closing quote.
    for (; pos < line.size() && (quoted || !IsBlank(line[pos])); ++pos) {
      if (line[pos] == u'"') {
        quoted = !quoted;
      } else {
        token->text += line[pos];
      }
    }
    token->end = pos;
    return true;
  }
  bool quoted = false;
  while (pos < line.size() && (quoted || !IsBlank(line[pos]))) {
    // A run of backslashes is counted first, because what it means depends on whether a quote
    // follows it.
    size_t slashes = 0;
    while (pos < line.size() && line[pos] == u'\\') ++slashes, ++pos;
    if (pos < line.size() && line[pos] == u'"') {
      token->text.append(slashes / 2, u'\\');
      if (slashes % 2) {
        token->text += u'"';
      } else if (quoted && pos + 1 < line.size() && line[pos + 1] == u'"') {
        token->text += u'"';  // "" inside quotes is a literal quote
        // Skips the second quote of the pair; the ++pos below skips the first, and quoting stays
        // on.
        ++pos;
      } else {
        quoted = !quoted;
      }
      ++pos;
    } else {
      // Backslashes not followed by a quote are kept as written, so C:\dir\x stays C:\dir\x.
      token->text.append(slashes, u'\\');
      // A blank outside quotes is not consumed, so the loop ends on it; after backslashes that end
      // the line nothing more is appended.
      if (pos < line.size() && (quoted || !IsBlank(line[pos]))) token->text += line[pos++];
    }
  }
  // end is the blank after the token or the end of the line.
  token->end = pos;
  return true;
}

// The first token, the launcher itself, is read only to find where the options begin. Options are
// taken in order until the first token that is not one, which is the game.
LaunchRequest ParseLaunchCommandLine(const std::u16string& commandLine, Language language) {
  LaunchRequest request;
  request.language = language;
  CommandLineToken token;
  if (!NextCommandLineToken(commandLine, 0, true, &token)) {
    request.error = Say(request.language, "no game given");
    return request;
  }
  size_t pos = token.end;
  while (NextCommandLineToken(commandLine, pos, false, &token)) {
    pos = token.end;
    // Help and --version end parsing at once and leave game empty; written after the game they are
    // the game's arguments instead.
    if (token.text == u"--help" || token.text == u"-h" || token.text == u"/?") {
      request.help = true;
      return request;
    }
    if (token.text == u"--version") {
      request.version = true;
      return request;
    }
    // Repeating --survey changes nothing.
    if (token.text == u"--survey") {
      request.survey = true;
      continue;
    }
    if (token.text == u"--dll" || token.text == u"--cwd" || token.text == u"--lang") {
      // Copied because reading the value overwrites token.
      const std::u16string option = token.text;
      // A missing value or an empty one, such as --dll "", is an error naming the option.
      if (!NextCommandLineToken(commandLine, pos, false, &token) || token.text.empty()) {
        request.error =
            Say(request.language, "{option} needs a value", {{"option", Narrow(option)}});
        return request;
      }
      pos = token.end;
      if (option == u"--lang") {
        // The new language takes effect at once, so any later error uses it; an unknown name is
        // reported in the language in effect so far.
        if (!LanguageNamed(Narrow(token.text), &request.language)) {
          request.error = LanguageUnknown(request.language, Narrow(token.text));
          return request;
        }
        continue;
      }
      (option == u"--dll" ? request.dll : request.cwd) = token.text;
      continue;
    }
    // Only tokens of more than two characters starting with -- are rejected: "--" alone or a
    // single-dash token is taken as the game.
    if (token.text.size() > 2 && token.text.compare(0, 2, u"--") == 0) {
      request.error =
          Say(request.language, "unknown option {option}", {{"option", Narrow(token.text)}});
      return request;
    }
    // The game is kept unescaped, but its arguments are cut from the raw line below.
    request.game = token.text;
    while (pos < commandLine.size() && IsBlank(commandLine[pos])) ++pos;
    // The tail starts after the blanks that follow the game, with quotes and backslashes as
    // written: game.exe  -w "a b" gives the tail -w "a b".
    request.gameTail = commandLine.substr(pos);
    return request;
  }
  // Reached when the line holds only options, such as --survey --dll x.dll.
  request.error = Say(request.language, "no game given");
  return request;
}

// C:\g\game.exe with the tail -w 1 gives "C:\g\game.exe" -w 1; an empty tail adds no trailing
// space.
std::u16string GameCommandLine(const std::u16string& gameFullPath, const std::u16string& tail) {
  std::u16string line = u"\"" + gameFullPath + u"\"";
  if (!tail.empty()) line += u" " + tail;
  return line;
}

// Every field keeps its default when a check fails, so a file that fails reads as NotWindows, not
// a DLL and never cut short.
PeImage ReadPeImage(const std::string& b, uint64_t fileSize) {
  PeImage image;
  // 64 bytes cover the DOS header, whose dword at 0x3C gives the offset of the PE signature.
  if (b.size() < 64 || b[0] != 'M' || b[1] != 'Z') return image;
  const uint32_t pe = Read32(b, 0x3C);
  // pe > b.size() is tested first so that b.size() - pe cannot wrap; 24 bytes are the 4-byte
  // signature and the 20-byte file header read below.
  if (pe > b.size() || b.size() - pe < 24 || b.compare(pe, 4, std::string("PE\0\0", 4)) != 0) {
    return image;
  }
  const uint16_t machine = Read16(b, pe + 4);
  const uint16_t characteristics = Read16(b, pe + 22);
  // Only 0x14C and 0x8664 name a machine; any other code reads as Other, and machineCode keeps it
  // for the message.
  image.machine = machine == 0x14C ? PeMachine::X86 : machine == 0x8664 ? PeMachine::X64
                                                                          : PeMachine::Other;
  image.machineCode = machine;
  image.isDll = (characteristics & 0x2000) != 0;  // IMAGE_FILE_DLL
  // The section table follows the optional header: 40 bytes a section, its
  // raw size at +16 and its file offset at +20.
  const uint16_t sections = Read16(b, pe + 6);
  // The offset is computed in 64 bits: pe 0x80 with an optional header of 0xE0 bytes puts the
  // table at 0x80 + 24 + 0xE0 = 0x178.
  const uint64_t table = uint64_t{pe} + 24 + Read16(b, pe + 20);
  // Sections are measured only when the whole table lies in the leading bytes; otherwise
  // sectionsEnd stays 0 and the file is never called cut short.
  if (table + uint64_t{sections} * 40 <= b.size()) {
    for (uint16_t i = 0; i < sections; ++i) {
      const size_t at = static_cast<size_t>(table) + size_t{i} * 40;
      // Raw offset plus raw size, added in 64 bits so two 32-bit fields cannot wrap; the largest
      // end over all sections is kept.
      const uint64_t end = uint64_t{Read32(b, at + 20)} + Read32(b, at + 16);
      if (end > image.sectionsEnd) image.sectionsEnd = end;
    }
  }
  // With the default fileSize of UINT64_MAX nothing is ever cut short.
  image.cutShort = image.sectionsEnd > fileSize;
  return image;
}

// The checks run in a fixed order, kind of file, then completeness, processor, library match and
// launcher match, and only the first problem is returned.
std::string CheckGameAndLibrary(const PeImage& game, const std::string& gameName,
                                const PeImage& dll, const std::string& dllName,
                                PeMachine launcher, Language language) {
  if (game.machine == PeMachine::NotWindows || game.isDll) {
    return Say(language, "{path} is not a Windows program", {{"path", gameName}});
  }
  if (dll.machine == PeMachine::NotWindows || !dll.isDll) {
    return Say(language, "{path} is not a Windows library (DLL)", {{"path", dllName}});
  }
  // The game is checked before the library, so when both are cut short only the game is named.
  for (const auto* file : {&game, &dll}) {
    if (file->cutShort) {
      return Say(language,
                 "{path} is cut short: its sections run to byte {end}, past the end of the file (a "
                 "copy broken off?); copy it again",
                 {{"path", file == &game ? gameName : dllName}, {"end", file->sectionsEnd}});
    }
  }
  if (game.machine == PeMachine::Other) {
    // A uint16_t prints in at most four hex digits, so eight bytes hold it with the terminator:
    // machine 0x1C4 prints as 01C4.
    char code[8];
    std::snprintf(code, sizeof code, "%04X", game.machineCode);
    return Say(language,
               "{game} is a program for another processor (machine {machine}), not for x86: "
               "TypeFerry runs only in 32-bit and 64-bit x86 games",
               {{"game", gameName}, {"machine", code}});
  }
  // Only X86 and X64 reach this point, so the folder follows the game's machine.
  const char* folder = game.machine == PeMachine::X64 ? "dist/x64" : "dist/x86";
  if (game.machine != dll.machine) {
    return Say(language,
               "{game} is a {bits} program but {dll} is a {dllBits} library: use the {bits} "
               "TYPEFERRY.dll ({folder})",
               {{"game", gameName},
                {"bits", MachineBits(game.machine, language)},
                {"dll", dllName},
                {"dllBits", MachineBits(dll.machine, language)},
                {"folder", folder}});
  }
  // Game and library already agree; the launcher must match them too.
  if (game.machine != launcher) {
    return Say(
        language,
        "{game} is a {bits} program: start it with the {bits} typeferry-launch.exe ({folder})",
        {{"game", gameName}, {"bits", MachineBits(game.machine, language)}, {"folder", folder}});
  }
  return std::string();
}

// NotWindows breaks out of the switch, and so does any value outside the enum, so both give
// "non-Windows".
std::string MachineBits(PeMachine machine, Language language) {
  switch (machine) {
    case PeMachine::X86:
      return Say(language, "32-bit");
    case PeMachine::X64:
      return Say(language, "64-bit");
    case PeMachine::Other:
      return Say(language, "non-x86");
    case PeMachine::NotWindows: break;
  }
  return Say(language, "non-Windows");
}

std::string RelaunchProblem(const IniSettings& settings, unsigned ansiCodePage, Language language) {
  // No problem when LE is off or the code page is 932; LE=1 with code page 936 gives the message
  // carrying 936.
  if (!ReadSwitch(settings, HookIniRow("GLOBAL", "LE")) || ansiCodePage == 932) return std::string();
  return Say(
      language,
      "hook.ini asks for the Japanese-locale relaunch (GLOBAL/LE=1) and this system's code page is "
      "{codepage}, not 932: the game would restart through LoaderDll.dll without TYPEFERRY.dll. "
      "Nothing was started. Instead: give the launcher a Japanese locale (system code page 932), "
      "or set LE=0, or load it with a proxy (\"typeferry-patch --proxy game.exe\") or through the "
      "game's import table (\"typeferry-patch game.exe\"): both survive the relaunch.",
      {{"codepage", ansiCodePage}});
}

// The usage text goes through Say like every other message, so it comes out in the chosen
// language.
std::string LaunchUsage(Language language) {
  return Say(
      language,
      "usage: typeferry-launch.exe [--survey] [--lang en|zh|zh-TW] [--dll PATH] [--cwd DIR]\n"
      "       game.exe [game arguments...]\n"
      "  Starts game.exe with TYPEFERRY.dll loaded before the game's own code runs.\n"
      "  --survey    changes nothing and reads no hook.ini: records the fonts, window\n"
      "              titles and narrow text the game asks for, and when it ends writes\n"
      "              game.survey.txt and a suggested hook.ini, game.survey.ini, beside it\n"
      "              and prints a summary\n"
      "  --lang      en, zh (zh-CN) or zh-TW: the language of these lines and of the\n"
      "              suggested hook.ini's comments (default: the user's)\n"
      "  --dll PATH  the library (default: TYPEFERRY.dll in the game's folder, else beside\n"
      "              this launcher)\n"
      "  --cwd DIR   the game's working folder (default: the game's folder)\n"
      "  The game's arguments are passed on unchanged; the launcher waits for the game\n"
      "  and exits with its exit code. Errors: 2 usage, 3 missing or unsuitable file,\n"
      "  4 locale relaunch would lose the library, 5 start or injection failed,\n"
      "  6 survey not recorded or not written.\n");
}
