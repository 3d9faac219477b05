/*
 * Tests CheckHookIni and FormatReport on fixture files from tests/fixtures, on short settings
 * texts written inline, and on a fake game folder whose callbacks answer for files, tables and
 * font faces. Most tests expect either no trap or exactly one trap on a given line holding given
 * words. Findings and switch sentences are compared as text, in English unless a language is
 * passed. The paths are relative, so the tests need a working directory that holds tests/fixtures
 * and ../../examples.
 */
#include "tools/checker/hook_ini_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <iterator>

#include "settings/ini_settings.h"

namespace {

std::string Fixture(const std::string& name) {
  // Binary mode keeps CR bytes and byte-order marks as the file holds them. A missing file fails
  // the expectation and yields an empty text.
  std::ifstream in("tests/fixtures/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Passed where a game folder goes: only font.ttc counts as existing, so a fixture that names any
// other file gets the missing-file trap.
bool OnlyFontTtcExists(const std::string& gbkName) { return gbkName == "font.ttc"; }

CheckReport CheckFixture(const std::string& name) {
  return CheckHookIni(Fixture(name), OnlyFontTtcExists);
}

// Lists each trap as "line: text", for failure messages.
std::string AllTraps(const CheckReport& r) {
  std::string all;
  for (const CheckFinding& f : r.traps) all += std::to_string(f.line) + ": " + f.text + "\n";
  return all;
}

// Line 0: no trap at all; otherwise exactly one, on that line, holding words.
void ExpectOneTrapOrNone(const CheckReport& r, const std::string& ini, int line,
                         const std::string& words) {
  // ASSERT_EQ returns from this helper only, so a caller's loop goes on to the next case.
  if (line == 0) {
    EXPECT_TRUE(r.traps.empty()) << ini << AllTraps(r);
    return;
  }
  ASSERT_EQ(r.traps.size(), 1u) << ini << AllTraps(r);
  EXPECT_EQ(r.traps[0].line, line) << ini;
  // The words may appear anywhere in the single trap's text.
  EXPECT_NE(r.traps[0].text.find(words), std::string::npos) << r.traps[0].text;
}

}  // namespace

TEST(HookIniCheck, CleanFileHasNoTrapsAndNamesWhatIsOn) {
  const CheckReport r = CheckFixture("clean.ini");
  EXPECT_TRUE(r.traps.empty()) << AllTraps(r);
  std::string on;
  for (const std::string& s : r.switchesOn) on += s + "\n";
  EXPECT_NE(on.find("DEBUG=1"), std::string::npos) << on;
  EXPECT_NE(on.find("MODE=1"), std::string::npos) << on;
  EXPECT_NE(on.find("CreateFontA and CreateFontW"), std::string::npos) << on;
  // The font sub-lines carry the quoted face, and CHANGECHARSET adds the 134.
  EXPECT_NE(on.find("\"WenQuanYi Micro Hei\""), std::string::npos) << on;
  EXPECT_NE(on.find("134"), std::string::npos) << on;
  // TUNNEL adds no off key, so the off list holds only the three global switches the fixture
  // leaves off, in the order DescribeSwitches visits them.
  EXPECT_EQ(r.switchesOff, (std::vector<std::string>{"CHANGEWINDOW", "LE", "TIMER"}));
}

// One fixture per trap: the line it is reported on and words the message
// must hold (the suggestion, or what the hooks will really do).
struct TrapCase {
  const char* fixture;
  int line;
  std::vector<const char*> words;
};

// Names a case by its fixture and line in failure output, instead of dumping the struct's bytes.
void PrintTo(const TrapCase& c, std::ostream* os) { *os << c.fixture << " line " << c.line; }

class Traps : public ::testing::TestWithParam<TrapCase> {};

// A fixture may give several traps. The case passes when any one of them is on the given line and
// holds every word.
TEST_P(Traps, ReportedOnItsLineWithTheFix) {
  const TrapCase& c = GetParam();
  const CheckReport r = CheckFixture(c.fixture);
  bool found = false;
  for (const CheckFinding& f : r.traps) {
    if (f.line != c.line) continue;
    bool all = true;
    for (const char* w : c.words) all = all && f.text.find(w) != std::string::npos;
    found = found || all;
  }
  EXPECT_TRUE(found) << c.fixture << " traps:\n" << AllTraps(r);
}

// Each case becomes its own test named after the fixture's stem and its line, so the four
// switch_value.ini cases keep distinct names.
INSTANTIATE_TEST_SUITE_P(
    OnePerFixture, Traps,
    ::testing::Values(
        TrapCase{"header_case.ini", 1, {"[Global]", "only by case or blanks", "Write [GLOBAL]"}},
        TrapCase{"header_blanks.ini", 1, {"[ GLOBAL ]", "only by case or blanks"}},
        TrapCase{"header_typo.ini", 3, {"[FONTS]", "is not [FONT]"}},
        TrapCase{"key_case.ini", 2, {"Mode", "Write MODE"}},
        TrapCase{"key_typo.ini", 5, {"FONTNAM", "Write FONTNAME"}},
        TrapCase{"key_wrong_section.ini", 3, {"CHANGEFONT", "belongs in [FONT]"}},
        TrapCase{"switch_value.ini", 2, {"MODE=4", "hooks no font function"}},
        TrapCase{"switch_value.ini", 3, {"DEBUG=yes", "off", "exactly 1"}},
        TrapCase{"switch_value.ini", 4, {"LE=", "off"}},
        TrapCase{"switch_value.ini", 7, {"TIMESPLIT=10s", "reads as 10"}},
        TrapCase{"fontname_long.ini", 5, {"50 characters", "at most 49"}},
        TrapCase{"fontname_record.ini", 5, {"32 characters", "at most 31"}},
        // 黑体 is BA DA CC E5 in GBK: half-width katakana and a broken pair in Shift-JIS.
        TrapCase{"fontname_not_ascii.ini", 5, {"\"黑体\"", "Shift-JIS", "request \"ｺﾚﾌ"}},
        TrapCase{"condition_face.ini", 8, {"微软雅黑", "Shift-JIS lacks", "\"微?雅黑\""}},
        TrapCase{"saved_as_gbk.ini", 4, {"not valid UTF-8", "Save the file as UTF-8"}},
        TrapCase{"font_file_missing.ini", 4, {"fonts\\missing.ttf", "does not exist"}},
        TrapCase{"entry_as_header.ini", 2, {"section header [notes]", "not as an entry"}},
        TrapCase{"before_header.ini", 1, {"MODE", "before any section header"}},
        TrapCase{"repeated.ini", 6, {"[GLOBAL] is given again", "line 1"}},
        TrapCase{"repeated.ini", 8, {"DEBUG is given again", "line 7"}},
        TrapCase{"no_global.ini", 0, {"no [GLOBAL] section"}},
        TrapCase{"bom.ini", 1, {"byte-order mark"}}),
    [](const ::testing::TestParamInfo<TrapCase>& info) {
      std::string name = info.param.fixture;
      name = name.substr(0, name.find('.')) + "_line" + std::to_string(info.param.line);
      return name;
    });

TEST(HookIniCheck, LimitsFollowTheHooksOfTheMode) {
  // 32 characters fit the 49 of the CreateFont hooks that MODE=1 attaches.
  EXPECT_TRUE(CheckFixture("fontname_record_ok_in_mode1.ini").traps.empty());
}

TEST(HookIniCheck, ValuesThatReadAsIntendedAreNoTraps) {
  // Blanks around a value, a comment after it and a leading zero read as meant.
  const CheckReport r = CheckHookIni("[GLOBAL]\nMODE = 1 # fonts\nDEBUG=01\r\n", OnlyFontTtcExists);
  EXPECT_TRUE(r.traps.empty()) << AllTraps(r);
  EXPECT_EQ(r.switchesOn.size(), 2u);
}

TEST(HookIniCheck, ChineseWrittenInGbkBracketsBecomesAHeader) {
  // 乚 U+4E5A is 81 5D in GBK: its second byte reads as "]".
  const CheckReport r =
      CheckHookIni("[GLOBAL]\nMODE=1\n[WINDOW]\nWINDOWNAME=[乚\n", OnlyFontTtcExists);
  ASSERT_FALSE(r.traps.empty());
  EXPECT_EQ(r.traps[0].line, 4);
  EXPECT_NE(r.traps[0].text.find("GBK bytes"), std::string::npos) << r.traps[0].text;
}

TEST(HookIniCheck, ReportLooksAsPrinted) {
  const std::string text = FormatReport(CheckFixture("key_case.ini"), "key_case.ini");
  EXPECT_EQ(text.rfind("Checked key_case.ini\n", 0), 0u) << text;
  // key_case.ini writes Mode, so MODE is never read and nothing is switched on.
  EXPECT_NE(text.find("Switched on:\n  nothing\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Traps (1):\n  line 2: key Mode"), std::string::npos) << text;
}

// The same traps on the same lines in Chinese, with the values the English
// lines show.
TEST(HookIniCheck, ChineseReportHasTheSameTrapsOnTheSameLines) {
  for (const char* fixture : {"switch_value.ini", "key_typo.ini", "repeated.ini", "bom.ini",
                              "fontname_not_ascii.ini", "saved_as_gbk.ini"}) {
    const std::string bytes = Fixture(fixture);
    const CheckReport english = CheckHookIni(bytes, OnlyFontTtcExists, Language::English);
    const CheckReport chinese = CheckHookIni(bytes, OnlyFontTtcExists, Language::Chinese);
    // The translated report must keep the same number of traps and switch lines, in the same
    // order. Only the texts differ.
    ASSERT_EQ(chinese.traps.size(), english.traps.size()) << fixture;
    ASSERT_EQ(chinese.switchesOn.size(), english.switchesOn.size()) << fixture;
    for (size_t i = 0; i < english.traps.size(); ++i) {
      EXPECT_EQ(chinese.traps[i].line, english.traps[i].line) << fixture;
      EXPECT_NE(chinese.traps[i].text, english.traps[i].text) << fixture;
    }
  }
  const std::string text =
      FormatReport(CheckFixture("key_case.ini"), "key_case.ini", Language::Chinese);
  // Checks the start of the Chinese report: the heading, a blank line, the switches heading and
  // the localized "nothing".
  EXPECT_EQ(text.rfind("已检查 key_case.ini\n\n已打开：\n  （无）\n", 0), 0u) << text;
  const CheckReport r = CheckHookIni(Fixture("key_case.ini"), OnlyFontTtcExists, Language::Chinese);
  EXPECT_NE(FormatReport(r, "hook.ini", Language::Chinese)
                .find("问题（1 处）：\n  第 2 行：键 Mode 写错了：[GLOBAL] 里应该是 MODE。"),
            std::string::npos)
      << FormatReport(r, "hook.ini", Language::Chinese);
}

// The text with every comment cut away: lines starting with "#", and what
// follows a "#" elsewhere.
std::string WithoutComments(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // Everything from the first "#" on is dropped, even inside a value. Every line gets a newline,
    // so a text without a final newline gains one.
    out += line.substr(0, line.find('#')) + "\n";
    start = end + 1;
  }
  return out;
}

// The sample every translator starts from: comments in English and Chinese,
// none in Japanese, and none of them changes what the library reads.
TEST(HookIniCheck, TheSampleIsCleanAndItsCommentsChangeNothing) {
  // The sample is read from a path relative to the working directory.
  std::ifstream in("../../examples/hook.ini", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(CheckHookIni(sample, OnlyFontTtcExists).traps.empty())
      << AllTraps(CheckHookIni(sample, OnlyFontTtcExists));
  IniSettings withComments;
  withComments.LoadFromText(sample);
  IniSettings without;
  without.LoadFromText(WithoutComments(sample));
  // Equal parsed sections show that the reader already ignores every comment the sample holds.
  EXPECT_EQ(withComments.Sections(), without.Sections());
  EXPECT_NE(sample.find("# 用 UTF-8"), std::string::npos);
  // No kana (U+3040-U+30FF: E3 81 80 to E3 83 BF in UTF-8).
  for (size_t at = sample.find('\xE3'); at != std::string::npos; at = sample.find('\xE3', at + 1)) {
    const auto second = static_cast<unsigned char>(sample[at + 1]);
    EXPECT_FALSE(second >= 0x81 && second <= 0x83) << "Japanese at byte " << at;
  }
}

// What the library refuses at run time: a play-time interval below 1, and a
// tagged title too long for the CreateWindowEx hooks' 200-character buffers
// (known title, a space, the label "FerryMT" and the 24-byte narrow credit or
// the 2-unit wide one).
TEST(HookIniCheck, ValuesTheLibraryRefusesAreTraps) {
  const std::string title = "[GLOBAL]\nCHANGEWINDOW=1\n[WINDOW]\nWINDOWNAME=";
  const struct {
    std::string text;
    int line;       // 0: no trap
    const char* words;
  } cases[] = {
      {"[GLOBAL]\nTIMER=1\n[TIMER]\nTIMESPLIT=0\n", 4,
       "TIMESPLIT=0 reads as 0: the library does not start the play-time counter"},
      {"[GLOBAL]\nTIMER=0\n[TIMER]\nTIMESPLIT=-5\n", 4, "TIMESPLIT is -5, it must be 1 or more"},
      {"[GLOBAL]\nTIMER=1\n[TIMER]\nTIMESPLIT=often\n", 4, "reads as 0"},
      {"[GLOBAL]\nTIMER=1\n[TIMER]\nTIMESPLIT=1\n", 0, ""},
      {title + std::string(167, 'a') + "\n", 0, ""},  // 199 bytes
      {title + std::string(168, 'a') + "\n", 4, "is 200 bytes in the narrow calls (code page 932): "
                                               "with 200 or more, CreateWindowExA passes"},
      {title + std::string(190, 'a') + "\n", 4, "222 bytes in the narrow calls (code page 932) and "
                                               "200 characters in the wide ones"},
      // 84 Chinese characters: two bytes each in the narrow calls.
      {title + [] { std::string s; for (int i = 0; i < 84; ++i) s += "游"; return s; }() + "\n", 4,
       "200 bytes"},
      {"[GLOBAL]\n[STARTMESSAGE]\nMODELTYPE=" + std::string(180, 'm') + "\n", 3,
       "Shorten WINDOWNAME, MODELTYPE or CREDIT"},
      // WINDOW/CREDIT takes the built-in credit's place: "a"x167, " FerryMT", " ", the credit.
      {title + std::string(167, 'a') + "\nCREDIT=\n", 0, ""},
      {title + std::string(167, 'a') + "\nCREDIT=" + std::string(23, 'c') + "\n", 0, ""},
      {title + std::string(167, 'a') + "\nCREDIT=" + std::string(24, 'c') + "\n", 4,
       "is 200 bytes in the narrow calls"},
      {"[GLOBAL]\n[WINDOW]\nCREDIT=" + std::string(200, 'c') + "\n", 3, "200 or more"},
  };
  // Each case is checked on its own. A failed ASSERT inside the helper ends only that case.
  for (const auto& c : cases) {
    ExpectOneTrapOrNone(CheckHookIni(c.text, OnlyFontTtcExists), c.text, c.line, c.words);
  }
  // With TIMER=1 and TIMESPLIT=0 the timer is the only switch on, and its sentence tells why the
  // counter does not start.
  const CheckReport off = CheckHookIni(cases[0].text, OnlyFontTtcExists);
  ASSERT_EQ(off.switchesOn.size(), 1u);
  EXPECT_EQ(off.switchesOn[0],
            "TIMER=1: but TIMESPLIT is 0, so the play-time counter is not started.");
}

namespace {

// A game folder of a few files; font files answer with the faces given.
struct FakeFolder {
  // Plain files by GBK name. Only these can be read, for example as tunnel tables.
  std::map<std::string, std::string> files;
  // Font files by name, with the faces their coverage call answers with. They exist, but read
  // refuses them.
  std::map<std::string, std::vector<fontfile::FaceCoverage>> fonts;
  // Every face asked for, in order, so a test can see the fallback to an empty face.
  std::vector<std::string> facesAsked;

  // The callbacks capture this. The FakeFolder must therefore outlive every check that uses the
  // returned folder, and files added after the call are still seen.
  GameFolder Folder() {
    GameFolder folder;
    folder.exists = [this](const std::string& name) {
      return files.count(name) > 0 || fonts.count(name) > 0;
    };
    folder.read = [this](const std::string& name, std::string* bytes) {
      if (!files.count(name)) return false;
      *bytes = files.at(name);
      return true;
    };
    folder.fontCoverage = [this](const std::string& name, const std::string& face,
                                 const std::vector<char32_t>& wanted) {
      facesAsked.push_back(face);
      fontfile::FontCoverage coverage;
      // A name with no faces, including a plain file, is answered as not a font.
      if (!fonts.count(name)) {
        coverage.status = fontfile::CoverageStatus::NotAFont;
        return coverage;
      }
      // The checker must ask about all 3755 characters of GB2312 level 1.
      EXPECT_EQ(wanted.size(), 3755u);
      for (const fontfile::FaceCoverage& f : fonts.at(name)) {
        coverage.faces.push_back(f.face);
        // An empty face selects every face; otherwise only the face whose family matches is
        // selected.
        if (face.empty() || face == f.face.family) coverage.selected.push_back(f);
      }
      // When no face is selected, the status says the named face is missing, which makes the
      // checker ask again.
      if (coverage.selected.empty()) coverage.status = fontfile::CoverageStatus::NoSuchFace;
      return coverage;
    };
    return folder;
  }
};

fontfile::FaceCoverage Face(int index, const std::string& family, size_t lacking) {
  fontfile::FaceCoverage f;
  f.face.index = index;
  f.face.family = family;
  const std::vector<char32_t> levelOne = Gb2312LevelOne();
  // The face lacks the first `lacking` characters of level one; 3755 makes it lack them all.
  f.lacking.assign(levelOne.begin(), levelOne.begin() + lacking);
  return f;
}

std::string AllNotes(const CheckReport& r) {
  std::string all;
  for (const CheckFinding& f : r.notes) all += std::to_string(f.line) + ": " + f.text + "\n";
  return all;
}

}  // namespace

TEST(HookIniCheck, Gb2312LevelOneIsTheCommonCharacters) {
  const std::vector<char32_t> levelOne = Gb2312LevelOne();
  ASSERT_EQ(levelOne.size(), 3755u);
  EXPECT_EQ(levelOne.front(), U'啊');
  EXPECT_EQ(levelOne.back(), U'座');
  // A set of the characters proves there are no repeats.
  EXPECT_EQ(std::set<char32_t>(levelOne.begin(), levelOne.end()).size(), 3755u);
}

// [TEXT]: the table beside the game must read, and the fonts must not get
// the GBK character set.
TEST(HookIniCheck, TunnelNeedsItsTableAndNoGbkFonts) {
  FakeFolder game;
  // Two entries, so the report counts "(2 codes)".
  game.files["typeferry-text.tbl"] = "# typeferry-text table 1\nF040=你\nF041=们\n";
  game.files["bad.tbl"] = "# typeferry-text table 1\nF040=你\nF0 41=们\n";
  game.files["newer.tbl"] = "# typeferry-text table 2\n";
  game.files["twice.tbl"] = "# typeferry-text table 1\nF040=你\nF040=们\n";
  const struct {
    std::string ini;
    int line;  // 0: no trap
    const char* words;
  } cases[] = {
      {"[GLOBAL]\n[TEXT]\nTUNNEL=1\n", 0, ""},
      {"[GLOBAL]\n[TEXT]\nTUNNEL=1\nTABLE=missing.tbl\n", 4,
       "TUNNEL=1, but the table \"missing.tbl\" is not in the game folder"},
      {"[GLOBAL]\n[TEXT]\nTABLE=missing.tbl\nTUNNEL=0\n", 0, ""},
      {"[GLOBAL]\n[TEXT]\nTUNNEL=1\nTABLE=bad.tbl\n", 4,
       "the table \"bad.tbl\" cannot be used, line 3: not a code in four hex digits"},
      {"[GLOBAL]\n[TEXT]\nTABLE=newer.tbl\nTUNNEL=1\n", 3, "line 1: a table of version 2"},
      {"[GLOBAL]\n[TEXT]\nTUNNEL=1\nTABLE=twice.tbl\n", 4,
       "line 3: this code already stands for another character on line 2"},
      {"[GLOBAL]\nMODE=1\n[FONT]\nCHANGECHARSET=1\n[TEXT]\nTUNNEL=1\n", 4,
       "CHANGECHARSET=1 with TUNNEL=1: the changed fonts get character set 134, so GDI reads the "
       "game's Shift-JIS bytes as GBK"},
      {"[GLOBAL]\nMODE=1\n[FONT]\nCHANGECHARSET=1\n[TEXT]\nTUNNEL=0\n", 0, ""},
      {"[GLOBAL]\n[TEXT]\nTUNEL=1\n", 3, "Write TUNNEL"},
      {"[GLOBAL]\n[Text]\nTUNNEL=1\n", 2, "Write [TEXT]"},
  };
  for (const auto& c : cases) {
    // Each case builds a fresh folder from game. The default table exists there, so the first
    // case, which has no TABLE key, gives no trap.
    ExpectOneTrapOrNone(CheckHookIni(c.ini, game.Folder()), c.ini, c.line, c.words);
  }
  // With no TABLE key the default typeferry-text.tbl is read, and its two entries are counted.
  const CheckReport on = CheckHookIni("[GLOBAL]\n[TEXT]\nTUNNEL=1\n", game.Folder());
  ASSERT_EQ(on.switchesOn.size(), 1u);
  EXPECT_EQ(on.switchesOn[0],
            "TUNNEL=1: hooks the narrow text calls at start-up and draws the tunnel codes of the "
            "table \"typeferry-text.tbl\" (2 codes) as their characters (read once, when the game "
            "starts).");
  // Without a way to read the folder (the survey's own check) the table is
  // not judged.
  EXPECT_TRUE(CheckHookIni("[GLOBAL]\n[TEXT]\nTUNNEL=1\nTABLE=missing.tbl\n",
                           [](const std::string&) { return true; })
                  .traps.empty());
}

// GDI passes over a face that does not declare the code page of the changed
// fonts' character set: 936 with CHANGECHARSET=1, 932 with neither it nor the
// tunnel (which gives DEFAULT_CHARSET, keeping any face).
TEST(HookIniCheck, TrapsSettingsUnderWhichGdiPassesTheFaceOver) {
  // Bits of the face's range1 field as this test names them: 932 is bit 17, 936 is bit 18 and 950
  // is bit 20.
  constexpr uint32_t k932 = 1u << 17, k936 = 1u << 18, k950 = 1u << 20;
  const struct {
    uint32_t range1;
    bool known;
    const char* settings;  // keys of [FONT], then other sections
    const char* trapped;   // the code page a trap names, or null for none
  } cases[] = {
      {k936 | k950, true, "CHANGECHARSET=1\n", nullptr},
      {k936 | k950, true, "[TEXT]\nTUNNEL=1\n", nullptr},
      {k936 | k950, true, "", "code page 932"},
      {k932, true, "CHANGECHARSET=1\n", "code page 936"},
      {k932, true, "", nullptr},
      {0, true, "[TEXT]\nTUNNEL=1\n", nullptr},
      {0, false, "", nullptr},  // no code pages declared at all: nothing to tell
  };
  for (const auto& c : cases) {
    FakeFolder game;
    // This face lacks no character, so only the code-page check can trap.
    fontfile::FaceCoverage face = Face(0, "Chinese Only", 0);
    face.codePages.known = c.known;
    face.codePages.range1 = c.range1;
    game.fonts["font.ttf"] = {face};
    // c.settings follows the FONTNAME line, so bare keys join [FONT], and a "[TEXT]" starts a
    // section of its own.
    const std::string ini = std::string("[GLOBAL]\nMODE=1\n[FONT]\nFONTFILENAME=font.ttf\n"
                                        "CHANGEFONT=1\nFONTNAME=Chinese Only\n") + c.settings;
    const CheckReport r = CheckHookIni(ini, game.Folder());
    const std::string traps = AllTraps(r);
    if (!c.trapped) {
      EXPECT_EQ(traps.find("does not declare"), std::string::npos) << ini << traps;
      continue;
    }
    ASSERT_EQ(r.traps.size(), 1u) << ini << traps;
    EXPECT_EQ(r.traps[0].line, 4) << ini;
    EXPECT_EQ(r.traps[0].text.rfind("FONTFILENAME \"font.ttf\" (face \"Chinese Only\") does not "
                                    "declare " + std::string(c.trapped), 0),
              0u)
        << traps;
  }
}

TEST(HookIniCheck, CountsTheCommonChineseCharactersTheFontFileLacks) {
  FakeFolder game;
  // wqy.ttc is a collection of two faces that lack nothing; dejavu.ttf lacks every character.
  game.fonts["wqy.ttc"] = {Face(0, "WenQuanYi Micro Hei", 0),
                           Face(1, "WenQuanYi Micro Hei Mono", 0)};
  game.fonts["dejavu.ttf"] = {Face(0, "DejaVu Sans", 3755)};
  // A plain file, not a font, so the coverage callback answers NotAFont.
  game.files["fake.ttf"] = "not a font";
  const std::string head = "[GLOBAL]\nMODE=1\n[FONT]\nCHANGEFONT=1\n";

  // The face FONTNAME names, when the file has it.
  CheckReport r = CheckHookIni(head + "FONTNAME=WenQuanYi Micro Hei\nFONTFILENAME=wqy.ttc\n",
                               game.Folder());
  EXPECT_TRUE(r.traps.empty()) << AllTraps(r);
  EXPECT_NE(AllNotes(r).find("6: FONTFILENAME \"wqy.ttc\" (face \"WenQuanYi Micro Hei\") has all "
                             "3755 characters of GB2312 level 1, the common Chinese characters."),
            std::string::npos)
      << AllNotes(r);
  // Only the named face is reported, not the file's other face.
  EXPECT_EQ(AllNotes(r).find("Mono"), std::string::npos);

  // Else every face.
  game.facesAsked.clear();
  r = CheckHookIni(head + "FONTNAME=SimSun\nFONTFILENAME=wqy.ttc\n", game.Folder());
  // SimSun is not in the file, so the checker asks again with an empty face, and both faces are
  // counted.
  EXPECT_EQ(game.facesAsked, (std::vector<std::string>{"SimSun", ""}));
  EXPECT_NE(AllNotes(r).find("(face \"WenQuanYi Micro Hei Mono\") has all"), std::string::npos);

  r = CheckHookIni(head + "FONTNAME=DejaVu Sans\nFONTFILENAME=dejavu.ttf\n", game.Folder());
  ASSERT_EQ(r.traps.size(), 1u) << AllTraps(r);
  EXPECT_EQ(r.traps[0].line, 6);
  // Only the first eight lacking characters are shown, followed by "...".
  EXPECT_EQ(r.traps[0].text,
            "FONTFILENAME \"dejavu.ttf\" (face \"DejaVu Sans\") lacks 3755 of the 3755 characters "
            "of GB2312 level 1, the common Chinese characters (啊阿埃挨哎唉哀皑...): the game draws "
            "them as boxes or in another font. Use a font made for Simplified Chinese.");

  r = CheckHookIni(head + "FONTNAME=X\nFONTFILENAME=fake.ttf\n", game.Folder());
  ASSERT_EQ(r.traps.size(), 1u) << AllTraps(r);
  EXPECT_NE(r.traps[0].text.find("is not a font file the system can open"), std::string::npos);

  // MODE=0 adds no font: nothing is counted.
  game.facesAsked.clear();
  CheckHookIni("[GLOBAL]\nMODE=0\n[FONT]\nFONTFILENAME=dejavu.ttf\n", game.Folder());
  // MODE=0 hooks no font, so the coverage callback is never called.
  EXPECT_TRUE(game.facesAsked.empty());
}

// The group's own credit in place of the built-in one: a key the library reads
// in [WINDOW], and nowhere else.
TEST(HookIniCheck, CreditIsAWindowKey) {
  // A Chinese credit and an empty one are both taken in [WINDOW] without a trap or a note.
  for (const std::string credit : {"CREDIT=汉化组\n", "CREDIT=\n"}) {
    const CheckReport r =
        CheckHookIni("[GLOBAL]\nCHANGEWINDOW=1\n[WINDOW]\n" + credit, OnlyFontTtcExists);
    EXPECT_TRUE(r.traps.empty()) << credit << AllTraps(r);
    EXPECT_TRUE(r.notes.empty()) << credit;
  }
  const CheckReport wrong =
      CheckHookIni("[GLOBAL]\nCHANGEWINDOW=1\n[STARTMESSAGE]\nCREDIT=x\n", OnlyFontTtcExists);
  // The same key in [STARTMESSAGE] gives a single wrong-section trap.
  ASSERT_EQ(wrong.traps.size(), 1u) << AllTraps(wrong);
  EXPECT_NE(wrong.traps[0].text.find("key CREDIT belongs in [WINDOW], not in [STARTMESSAGE]"),
            std::string::npos)
      << wrong.traps[0].text;
}

// The title's parts are held in GBK: a character it lacks is lost on reading.
TEST(HookIniCheck, TitlePartsGbkLacksAreTraps) {
  const struct {
    std::string text;
    int line;  // 0: no trap
    const char* words;
  } cases[] = {
      {"[GLOBAL]\n[WINDOW]\nCREDIT=한글 汉化组\n", 3,
       "WINDOW/CREDIT holds characters that GBK lacks: TypeFerry holds the settings in GBK, so the "
       "title gets \"?? 汉化组\"."},
      {"[GLOBAL]\n[WINDOW]\nWINDOWNAME=ゲーム 游戏 ①\n", 0, ""},
      {"[GLOBAL]\n[STARTMESSAGE]\nMODELTYPE=MT🙂\n", 3, "STARTMESSAGE/MODELTYPE holds"},
      {"\xEF\xBB\xBF[GLOBAL]\n[WINDOW]\nCREDIT=汉化组\n", 0, ""},
      // Other keys have checks of their own.
      {"[GLOBAL]\n[TEXT]\nTABLE=한.tbl\n", 0, ""},
  };
  for (const auto& c : cases) {
    ExpectOneTrapOrNone(CheckHookIni(c.text, OnlyFontTtcExists), c.text, c.line, c.words);
  }
}

// What the library refuses, clamps or never reads, the checker names: the
// TABLE rule is the library's own function, the numbers its own reader.
TEST(HookIniCheck, AgreesWithTheLibraryOnTablesNumbersAndHeaders) {
  FakeFolder game;
  game.files["typeferry-text.tbl"] = "# typeferry-text table 1\nF040=你\n";
  game.files["data/t.tbl"] = "# typeferry-text table 1\nF040=你\n";
  const std::string tunnel = "[GLOBAL]\n[TEXT]\nTUNNEL=1\nTABLE=";
  const std::string font = "[GLOBAL]\nMODE=1\n[FONT]\n";
  // Out-of-range numbers are reported with the value the library clamps them to. UTF-16 files are
  // caught by their byte-order mark or by the NUL in every second byte.
  const struct {
    std::string ini;
    int line;  // 0: no trap
    std::string words;
  } cases[] = {
      {tunnel + "../outside.tbl\n", 4, "TABLE=../outside.tbl, which leaves the game folder"},
      {tunnel + "..\\outside.tbl\n", 4, "the library refuses it"},
      {tunnel + "/tmp/outside.tbl\n", 4, "leaves the game folder"},
      {tunnel + "Z:\\games\\outside.tbl\n", 4, "leaves the game folder"},
      {tunnel + "data/../typeferry-text.tbl\n", 4, "leaves the game folder"},
      {tunnel + "data/t.tbl\n", 0, ""},
      {font + "WidthScaleFactor=99999999999999999999\n", 4,
       "WidthScaleFactor=99999999999999999999 is beyond what a 32-bit number holds "
       "(-2147483648 to 2147483647): the library reads it as 2147483647."},
      {font + "rotate=4294967296\n", 4, "reads it as 2147483647"},
      {font + "HeightScaleFactor=-2147483648\n", 4,
       "HeightScaleFactor=-2147483648: the library multiplies every size by this factor"},
      {font + "HeightScaleFactor=0\n", 4, "gives sizes of 0"},
      {"[GLOBAL]\nTIMER=1\n[TIMER]\nTIMESPLIT=99999999999999999999\n", 4,
       "reads it as 2147483647"},
      {"[GLOBAL\nDEBUG=1\n", 1, "\"[GLOBAL\" has no closing \"]\": the reader does not take it"},
      {"[GLOBAL]\nDEBUG=1\nDEBUG=1\nDEBUG=1\n", 4, "DEBUG is given again in [GLOBAL] (first at "
                                                  "line 2)"},
      {std::string("\xFF\xFE[\0G\0", 6), 1, "saved as UTF-16 (byte order mark FF FE)"},
      {std::string("[\0G\0L\0O\0B\0A\0L\0]\0", 16), 1, "saved as UTF-16 (NUL in every second"},
  };
  for (const auto& c : cases) {
    const CheckReport r = CheckHookIni(c.ini, game.Folder());
    if (c.line == 0) {
      EXPECT_TRUE(r.traps.empty()) << c.ini << AllTraps(r);
      continue;
    }
    // The trap on that line (the third DEBUG=1 is a second repeat, which
    // still names the first).
    bool found = false;
    // Any trap on the line that holds the words is enough.
    for (const CheckFinding& f : r.traps) {
      found = found || (f.line == c.line && f.text.find(c.words) != std::string::npos);
    }
    EXPECT_TRUE(found) << c.ini << AllTraps(r);
  }
  // A refused table still shows TUNNEL as on, with a sentence saying every text call passes
  // through unchanged.
  const CheckReport refused = CheckHookIni(tunnel + "../outside.tbl\n", game.Folder());
  ASSERT_EQ(refused.switchesOn.size(), 1u);
  EXPECT_EQ(refused.switchesOn[0], "TUNNEL=1: but the table \"../outside.tbl\" lies outside the "
                                   "game folder, so every text call passes through unchanged.");
  const CheckReport one = CheckHookIni(tunnel + "typeferry-text.tbl\n", game.Folder());
  ASSERT_EQ(one.switchesOn.size(), 1u);
  // A single entry gives the singular "(1 code)".
  EXPECT_NE(one.switchesOn[0].find("(1 code)"), std::string::npos) << one.switchesOn[0];
}

TEST(HookIniCheck, FontFileAsAFolderOutsideOrUnchecked) {
  GameFolder folder;
  // Every name but missing.ttf exists.
  folder.exists = [](const std::string& name) { return name != "missing.ttf"; };
  // "fonts" is a folder, a name whose second character is ":" cannot be checked, and any other
  // name is a file.
  folder.kind = [](const std::string& name) {
    if (name == "fonts") return FontFileKind::Folder;
    if (name.size() > 1 && name[1] == ':') return FontFileKind::Unchecked;
    return FontFileKind::File;
  };
  const std::string head = "[GLOBAL]\n[FONT]\nFONTFILENAME=";
  // No MODE is set and the folder has no coverage callback, so no font faces are counted. These
  // findings come from the checks on the FONTFILENAME name itself.
  CheckReport r = CheckHookIni(head + "fonts\n", folder);
  ASSERT_EQ(r.traps.size(), 1u) << AllTraps(r);
  EXPECT_EQ(r.traps[0].text, "FONTFILENAME \"fonts\" is a folder, not a font file: the console "
                             "will show \"Fail to Load Font!\".");
  // A drive path is not trapped. It gets notes saying it cannot be looked at and lies outside the
  // game folder.
  r = CheckHookIni(head + "C:\\Windows\\Fonts\\simhei.ttf\n", folder);
  EXPECT_TRUE(r.traps.empty()) << AllTraps(r);
  EXPECT_NE(AllNotes(r).find("3: FONTFILENAME \"C:\\Windows\\Fonts\\simhei.ttf\" is a path this "
                             "checker cannot look at from here"),
            std::string::npos)
      << AllNotes(r);
  EXPECT_NE(AllNotes(r).find("lies outside the game folder"), std::string::npos) << AllNotes(r);
  r = CheckHookIni(head + "../shared/font.ttf\n", folder);
  EXPECT_NE(AllNotes(r).find("3: FONTFILENAME \"../shared/font.ttf\" lies outside the game "
                             "folder"),
            std::string::npos)
      << AllNotes(r);
  // A plain name inside the folder gets no note about lying outside it.
  EXPECT_EQ(AllNotes(CheckHookIni(head + "font.ttf\n", folder)).find("outside"),
            std::string::npos);
}

// A section name with an escape sequence cannot steer the terminal: control
// characters are shown escaped.
TEST(HookIniCheck, ControlCharactersAreShownEscaped) {
  // The section name holds ESC followed by "[8m", and the displayed path holds BEL and the C1
  // control 0xC2 0x9B.
  const std::string report =
      FormatReport(CheckHookIni("[GLOBAL]\n[\x1B[8mHIDE]\nX=1\n", OnlyFontTtcExists),
                   "hook\x07\xC2\x9B.ini");
  EXPECT_EQ(report.find('\x1B'), std::string::npos) << report;
  EXPECT_EQ(report.find('\x07'), std::string::npos) << report;
  EXPECT_EQ(report.find("\xC2\x9B"), std::string::npos) << report;
  // ESC is shown as the text \x1B, so the rest of the sequence prints as plain characters.
  EXPECT_NE(report.find("[\\x1B[8mHIDE]"), std::string::npos) << report;
  EXPECT_NE(report.find("hook\\x07\\u009B.ini"), std::string::npos) << report;
}
