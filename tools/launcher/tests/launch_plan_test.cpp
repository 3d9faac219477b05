/*
 * Checks the launcher's planning steps without starting any process. ParseLaunchCommandLine splits
 * the launcher's own options from the game and an untouched tail. NextCommandLineToken splits
 * arguments one at a time, and GameCommandLine rebuilds what the game receives. ReadPeImage and
 * CheckGameAndLibrary judge the headers before anything starts, and RelaunchProblem decides when
 * the LE setting needs advice. Inputs are built in memory: command lines as UTF-16 literals, and
 * PE images as byte strings with only the header fields the reader looks at filled in.
 */
#include "tools/launcher/launch_plan.h"

#include <gtest/gtest.h>

#include "settings/ini_settings.h"

namespace {

std::string Utf8(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += static_cast<char>(c);  // ASCII in these tests
  return out;
}

}  // namespace

TEST(LaunchCommandLine, OptionsGameAndTheTailKeptByteForByte) {
  struct Case {
    std::u16string line;
    std::string dll, cwd, game, tail, error;
  } cases[] = {
      {u"typeferry-launch.exe game.exe", "", "", "game.exe", "", ""},
      {u"\"C:\\tools\\typeferry-launch.exe\" --dll \"C:\\p a\\TYPEFERRY.dll\" game.exe -w 1",
       "C:\\p a\\TYPEFERRY.dll", "", "game.exe", "-w 1", ""},
      {u"l.exe --cwd D:\\save \"My Game\\game.exe\"   a  \"b c\" d\\\"e \"\"", "", "D:\\save",
       "My Game\\game.exe", "a  \"b c\" d\\\"e \"\"", ""},
      // Options after the game belong to the game.
      {u"l.exe game.exe --dll x.dll", "", "", "game.exe", "--dll x.dll", ""},
      {u"l.exe", "", "", "", "", "no game given"},
      {u"l.exe --dll", "", "", "", "", "--dll needs a value"},
      {u"l.exe --bogus game.exe", "", "", "", "", "unknown option --bogus"},
  };
  // Each case is checked field by field, and the command line is printed on failure. In the third
  // case "--cwd D:\save" is an unquoted option value and the quoted game path loses its quotes.
  // Its tail starts at "a" and keeps its double blank, quotes and backslashes exactly as typed. An
  // error case expects every other field empty.
  for (const Case& c : cases) {
    const LaunchRequest r = ParseLaunchCommandLine(c.line);
    EXPECT_EQ(Utf8(r.dll), c.dll) << Utf8(c.line);
    EXPECT_EQ(Utf8(r.cwd), c.cwd) << Utf8(c.line);
    EXPECT_EQ(Utf8(r.game), c.game) << Utf8(c.line);
    EXPECT_EQ(Utf8(r.gameTail), c.tail) << Utf8(c.line);
    EXPECT_EQ(r.error, c.error) << Utf8(c.line);
  }
  // --help is accepted even with a game after it; only the flag is checked here.
  EXPECT_TRUE(ParseLaunchCommandLine(u"l.exe --help game.exe").help);
  // --version is the launcher's before the game, the game's after it.
  EXPECT_TRUE(ParseLaunchCommandLine(u"l.exe --version").version);
  const LaunchRequest gameVersion = ParseLaunchCommandLine(u"l.exe game.exe --version");
  EXPECT_FALSE(gameVersion.version);
  EXPECT_EQ(Utf8(gameVersion.gameTail), "--version");
  // --survey is the launcher's before the game, the game's after it.
  const LaunchRequest survey = ParseLaunchCommandLine(u"l.exe --survey --dll x.dll game.exe --survey");
  EXPECT_TRUE(survey.survey);
  EXPECT_EQ(Utf8(survey.dll), "x.dll");
  EXPECT_EQ(Utf8(survey.gameTail), "--survey");
  EXPECT_FALSE(ParseLaunchCommandLine(u"l.exe game.exe --survey").survey);
}

TEST(LaunchCommandLine, ArgumentsSplitAsTheRuntimeSplitsThem) {
  // Traced: the first token is the program name, where quotes only toggle, so prog"ram x" gives
  // program x. In a\\"b c"\" two backslashes before a quote give one and open a quoted run, and \"
  // gives a literal quote. "" inside quotes gives one quote, and backslashes not followed by a
  // quote, as in \\server\, stay literal.
  const std::u16string line = u"prog\"ram x\" a\\\\\"b c\"\\\" \"x\"\"y\" \\\\server\\";
  std::vector<std::string> got;
  CommandLineToken t;
  size_t pos = 0;
  bool first = true;
  // Each token reports where it ended; the loop resumes there and clears `first`, so only the
  // first token gets the program-name rules.
  while (NextCommandLineToken(line, pos, first, &t)) {
    got.push_back(Utf8(t.text));
    pos = t.end;
    first = false;
  }
  EXPECT_EQ(got, (std::vector<std::string>{"program x", "a\\b c\"", "x\"y", "\\\\server\\"}));
}

TEST(LaunchCommandLine, GameGetsItsFullPathQuotedAndTheTailUnchanged) {
  // The full path is quoted so a path with blanks stays one argument; an empty tail adds no
  // trailing blank.
  EXPECT_EQ(Utf8(GameCommandLine(u"C:\\g\\game.exe", u"a \"b c\"")), "\"C:\\g\\game.exe\" a \"b c\"");
  EXPECT_EQ(Utf8(GameCommandLine(u"C:\\g\\game.exe", u"")), "\"C:\\g\\game.exe\"");
}

TEST(PeImage, MachineAndKindFromTheHeaders) {
  // A 0x200-byte image with only "MZ", the header offset 0x80 at 0x3C, the "PE\0\0" signature at
  // 0x80, the machine at 0x84 and the characteristics at 0x96, both little-endian.
  auto image = [](uint16_t machine, uint16_t characteristics) {
    std::string b(0x200, '\0');
    b[0] = 'M', b[1] = 'Z', b[0x3C] = static_cast<char>(0x80);
    b.replace(0x80, 4, std::string("PE\0\0", 4));
    b[0x84] = static_cast<char>(machine & 0xFF), b[0x85] = static_cast<char>(machine >> 8);
    b[0x96] = static_cast<char>(characteristics & 0xFF);
    b[0x97] = static_cast<char>(characteristics >> 8);
    return b;
  };
  // 0x0102 lacks the DLL bit 0x2000, so it is an executable; 0x2022 has it. An unlisted machine
  // such as 0xAA64 reads as Other, while text without "MZ" is NotWindows.
  EXPECT_EQ(ReadPeImage(image(0x14C, 0x0102)).machine, PeMachine::X86);
  EXPECT_FALSE(ReadPeImage(image(0x14C, 0x0102)).isDll);
  EXPECT_EQ(ReadPeImage(image(0x8664, 0x2022)).machine, PeMachine::X64);
  EXPECT_TRUE(ReadPeImage(image(0x8664, 0x2022)).isDll);
  EXPECT_EQ(ReadPeImage(image(0xAA64, 0x22)).machine, PeMachine::Other);
  EXPECT_EQ(ReadPeImage("#!/bin/sh\n").machine, PeMachine::NotWindows);
  std::string cut = image(0x14C, 0);
  // A signature and file header starting at 0x1F0 would run past the 0x200 bytes given, so the
  // image reads as NotWindows and not as X86.
  cut[0x3C] = static_cast<char>(0xF0), cut[0x3D] = 0x01;  // header beyond the bytes read
  EXPECT_EQ(ReadPeImage(cut).machine, PeMachine::NotWindows);
}

// The launcher's checks before it starts anything: a file cut short, an ARM
// program and mismatched architectures each get their own advice.
TEST(PeImage, CheckedBeforeAnythingStarts) {
  // One section whose bytes run from 0x200 to 0x1200.
  auto image = [](uint16_t machine, uint16_t characteristics) {
    std::string b(0x400, '\0');
    b[0] = 'M', b[1] = 'Z', b[0x3C] = static_cast<char>(0x80);
    b.replace(0x80, 4, std::string("PE\0\0", 4));
    b[0x84] = static_cast<char>(machine & 0xFF), b[0x85] = static_cast<char>(machine >> 8);
    b[0x86] = 1;                                   // one section
    b[0x94] = static_cast<char>(0xE0);             // SizeOfOptionalHeader 0xE0
    b[0x96] = static_cast<char>(characteristics & 0xFF);
    b[0x97] = static_cast<char>(characteristics >> 8);
    // The section table follows the optional header: 0x98 plus 0xE0. Bytes 17 and 21 are the high
    // bytes of the little-endian SizeOfRawData (offset 16) and PointerToRawData (offset 20),
    // giving 0x1000 and 0x200, so the sections end at 0x1200, which is 4608.
    const size_t section = 0x98 + 0xE0;
    b[section + 17] = 0x10;                        // SizeOfRawData 0x1000
    b[section + 21] = 0x02;                        // PointerToRawData 0x200
    return b;
  };
  // The second argument is the file's real size; at 0x1200 the sections fit exactly, so a 32-bit
  // executable with a 32-bit library gets an empty message.
  const PeImage game32 = ReadPeImage(image(0x14C, 0x0102), 0x1200);
  const PeImage dll32 = ReadPeImage(image(0x14C, 0x2102), 0x1200);
  EXPECT_EQ(game32.sectionsEnd, 0x1200u);
  EXPECT_FALSE(game32.cutShort);
  EXPECT_EQ(CheckGameAndLibrary(game32, "game.exe", dll32, "TYPEFERRY.dll", PeMachine::X86,
                                Language::English),
            "");
  // 0x11FF is one byte short of the sections' end at 0x1200, so the file counts as cut short.
  EXPECT_EQ(CheckGameAndLibrary(ReadPeImage(image(0x14C, 0x0102), 0x11FF), "game.exe", dll32,
                                "TYPEFERRY.dll", PeMachine::X86, Language::English),
            "game.exe is cut short: its sections run to byte 4608, past the end of the file (a "
            "copy broken off?); copy it again");
  EXPECT_EQ(CheckGameAndLibrary(ReadPeImage(image(0xAA64, 0x0102), 0x1200), "arm.exe", dll32,
                                "TYPEFERRY.dll", PeMachine::X86, Language::English),
            "arm.exe is a program for another processor (machine AA64), not for x86: TypeFerry "
            "runs only in 32-bit and 64-bit x86 games");
  // An x64 game paired with the X86 library gets advice naming the 64-bit build.
  EXPECT_EQ(CheckGameAndLibrary(ReadPeImage(image(0x8664, 0x0102), 0x1200), "game.exe", dll32,
                                "TYPEFERRY.dll", PeMachine::X86, Language::English),
            "game.exe is a 64-bit program but TYPEFERRY.dll is a 32-bit library: use the 64-bit "
            "TYPEFERRY.dll (dist/x64)");
}

TEST(RelaunchProblem, OnlyLeOneAwayFromCodePage932) {
  IniSettings on, off, word;
  on.LoadFromText("[GLOBAL]\nLE=1\n");
  off.LoadFromText("[GLOBAL]\nLE=0\n");
  word.LoadFromText("[GLOBAL]\nLE=yes\n");
  // A message appears only for LE=1 on a code page other than 932; it names both ways of loading
  // without a relaunch and stays on one line.
  const std::string message = RelaunchProblem(on, 1252);
  EXPECT_NE(message.find("code page is 1252, not 932"), std::string::npos) << message;
  EXPECT_NE(message.find("a proxy (\"typeferry-patch --proxy game.exe\")"), std::string::npos)
      << message;
  EXPECT_NE(message.find("import table (\"typeferry-patch game.exe\")"), std::string::npos)
      << message;
  EXPECT_EQ(message.find('\n'), std::string::npos);  // one line
  EXPECT_EQ(RelaunchProblem(on, 932), "");
  EXPECT_EQ(RelaunchProblem(off, 936), "");
  // "yes", LE=0 and no setting at all each leave LE off here, so no code page brings a message.
  EXPECT_EQ(RelaunchProblem(word, 936), "");
  EXPECT_EQ(RelaunchProblem(IniSettings(), 936), "");
}
