/*
 * Checks the survey report on records built by hand. Helpers make SurveyCall values for font
 * requests, window titles and font enumerations, and Record or Counts wrap them in a SurveyRecord
 * with per-function counts filled in. The tests feed these to SuggestMode, FindMainWindow,
 * SuggestText, SuggestHookIni and SurveySummary and compare whole texts or telling fragments.
 * Every suggested hook.ini also goes through the checker (Traps) and the settings reader (Read),
 * so a suggestion is judged by how it is really read. The Chinese tests require the same settings
 * with only the comments changed.
 */
#include "tools/launcher/survey_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/ini_settings.h"
#include "tools/checker/hook_ini_check.h"

namespace {

using F = HookedFunction;
// Only kChild carries WS_CHILD, so windows made with kCaption or kPopup count as top-level;
// kCaption alone has the title bar FindMainWindow looks for first.
constexpr uint32_t kCaption = 0x00CF0000;  // WS_OVERLAPPEDWINDOW
constexpr uint32_t kChild = 0x50000000;    // WS_CHILD | WS_VISIBLE
constexpr uint32_t kPopup = 0x88000000;    // WS_POPUP | WS_DISABLED: no title bar

// The weight is fixed at 400. A width of 0 shows in the reports as the height alone, while (-16,
// 8) shows as "-16x8".
SurveyCall Font(F function, const std::string& face, int32_t height, int32_t width = 0) {
  SurveyCall c;
  c.function = function;
  c.textKind = SurveyTextKind::Text;
  c.text = face;
  c.height = height;
  c.width = width;
  c.weight = 400;
  return c;
}

// `window` ties a later SetWindowText to its creation; a handle of 0, as in the "creation failed"
// row, is never taken as the main window.
SurveyCall Title(F function, const std::string& text, uint32_t style, uint32_t window) {
  SurveyCall c;
  c.function = function;
  c.textKind = SurveyTextKind::Text;
  c.text = text;
  c.style = style;
  c.window = window;
  return c;
}

// The record as the launcher reads it: every call kept and counted.
SurveyRecord Record(const std::vector<SurveyCall>& calls, uint32_t codePage = 1252) {
  // Each kept call also raises its function's count, so counts and kept calls agree unless a test
  // overrides them afterwards.
  SurveyRecord record;
  record.started = true;
  record.codePage = codePage;
  record.kept = calls;
  for (const SurveyCall& c : calls) ++record.calls[static_cast<size_t>(c.function)];
  return record;
}

// Counts alone, as for a record that was full.
SurveyRecord Counts(uint32_t a, uint32_t w, uint32_t indirectA, uint32_t indirectW) {
  // The mode rows rely on the first four HookedFunction values being CreateFontA, CreateFontW,
  // CreateFontIndirectA and CreateFontIndirectW. With nothing kept, SuggestMode works from the
  // counts alone.
  SurveyRecord record;
  record.started = true;
  record.calls[0] = a, record.calls[1] = w, record.calls[2] = indirectA,
  record.calls[3] = indirectW;
  return record;
}

std::vector<CheckFinding> Traps(const std::string& ini) {
  // The callback answers true for every name it is given, so the traps found come from the text
  // alone.
  return CheckHookIni(ini, [](const std::string&) { return true; }).traps;
}

std::string TrapText(const std::vector<CheckFinding>& traps) {
  // Joining the traps into one string makes an EXPECT_EQ against "" print every trap with its
  // line.
  std::string text;
  for (const CheckFinding& t : traps)
    text += "line " + std::to_string(t.line) + ": " + t.text + "\n";
  return text;
}

IniSettings Read(const std::string& ini) {
  IniSettings settings;
  settings.LoadFromText(ini);
  return settings;
}

TEST(SurveyReport, TheModeCoversWhatTheGameUsedWithTheFewestHooks) {
  // Judging by the rows, MODE 1 covers CreateFontA and CreateFontW, MODE 2 both Indirect
  // functions, and MODE 3 CreateFontA, CreateFontW and CreateFontIndirectA. Traced for {4, 0, 1,
  // 4}: MODE 1 covers 4, MODE 2 covers 1 + 4 = 5 and MODE 3 covers 4 + 1 = 5 of 9. None covers all
  // and 2 and 3 tie, so 2 wins. For {0, 0, 2, 0} both 2 and 3 cover everything, and 2 has fewer
  // hooks.
  struct Row {
    uint32_t a, w, indirectA, indirectW;
    int32_t mode;
    uint32_t covered;
  } rows[] = {
      {0, 0, 0, 0, 0, 0},  // no font: no MODE
      {3, 1, 0, 0, 1, 4},  // CreateFontA/W only: 1, not 3
      {0, 0, 0, 9, 2, 9},  // CreateFontIndirectW, as real programs do
      {0, 0, 2, 0, 2, 2},  // CreateFontIndirectA alone: 2 hooks it with one hook fewer than 3
      {0, 0, 4, 7, 2, 11},
      {5, 0, 2, 0, 3, 7},  // CreateFontA and CreateFontIndirectA: only 3 has both
      {1, 1, 1, 0, 3, 3},
      {2, 0, 0, 9, 2, 9},  // no MODE covers both: the one with more requests
      {9, 1, 0, 3, 1, 10},
      {4, 0, 1, 4, 2, 5},  // 2 and 3 both cover 5 of 9: the lower number
      {3, 0, 0, 3, 1, 3},  // a tie: the lower number
  };
  for (const Row& r : rows) {
    const ModeChoice choice = SuggestMode(Counts(r.a, r.w, r.indirectA, r.indirectW));
    EXPECT_EQ(choice.mode, r.mode) << r.a << " " << r.w << " " << r.indirectA << " " << r.indirectW;
    EXPECT_EQ(choice.covered, r.covered)
        << r.a << " " << r.w << " " << r.indirectA << " " << r.indirectW;
    // total counts every font request, whichever MODE wins.
    EXPECT_EQ(choice.total, r.a + r.w + r.indirectA + r.indirectW);
  }
}

SurveyCall Inside(SurveyCall c, HookedFunction inner) {
  // Sets one bit per inner function, so a request can carry several at once.
  c.inner |= uint64_t{1} << static_cast<unsigned>(inner);
  return c;
}

// Wine's CreateFontW goes on to CreateFontIndirectW: MODE 2 changes its
// requests there, so it covers a program that uses both (taskmgr does).
TEST(SurveyReport, ARequestIsCoveredByTheFunctionTheSystemCallsInsideIt) {
  std::vector<SurveyCall> calls;
  for (int i = 0; i < 4; ++i) {
    // Four CreateFontW requests marked as reaching CreateFontIndirectW, plus three direct ones:
    // MODE 2 covers all 7, while MODE 1 would cover only the 4.
    calls.push_back(Inside(Font(F::CreateFontW, "MS Shell Dlg", -11), F::CreateFontIndirectW));
  }
  for (int i = 0; i < 3; ++i) calls.push_back(Font(F::CreateFontIndirectW, "MS Shell Dlg", -11));
  const SurveyRecord record = Record(calls);
  const ModeChoice choice = SuggestMode(record);
  EXPECT_EQ(choice.mode, 2);
  EXPECT_EQ(choice.covered, 7u);
  const std::string ini = SuggestHookIni(record, "taskmgr.exe");
  EXPECT_NE(ini.find("# The game asked for fonts through CreateFontW (4, each going on to "
                     "CreateFontIndirectW), CreateFontIndirectW (3).\n"
                     "# MODE=2 hooks CreateFontIndirectA and CreateFontIndirectW: every request.\n"
                     "# On this system CreateFontW goes on to CreateFontIndirectW, so MODE=2 "
                     "changes its requests too (on another it may not).\nMODE=2\n"),
            std::string::npos)
      << ini;
  // The suggested file must read without a trap as well.
  EXPECT_EQ(TrapText(Traps(ini)), "");

  // Only some went on: the others stay, and a full record's later requests
  // are taken to go the same way (4 of 8 kept, so 10 of 20).
  SurveyRecord partly =
      Record({Inside(Font(F::CreateFontW, "A", 1), F::CreateFontIndirectW),
              Font(F::CreateFontW, "A", 1), Font(F::CreateFontIndirectW, "A", 1)});
  // Counts raised past what was kept make the record read like a full one. Half the kept
  // CreateFontW requests went on, so 10 of the 20 count for MODE 2. That gives 15 + 10 = 25 of 35,
  // more than MODE 1's 20.
  partly.calls[static_cast<size_t>(F::CreateFontW)] = 20;
  partly.calls[static_cast<size_t>(F::CreateFontIndirectW)] = 15;
  const ModeChoice mixed = SuggestMode(partly);
  EXPECT_EQ(mixed.mode, 2);
  EXPECT_EQ(mixed.covered, 25u);
  EXPECT_EQ(mixed.total, 35u);
  const std::string mixedIni = SuggestHookIni(partly, "game.exe");
  EXPECT_NE(mixedIni.find("25 of 35 requests. No MODE hooks them all; CreateFontW stays as the "
                          "game asks."),
            std::string::npos)
      << mixedIni;
}

TEST(SurveyReport, TheMainWindowIsTheFirstWithATitleBarAndKeepsItsLastTitle) {
  struct Row {
    const char* name;
    std::vector<SurveyCall> calls;
    bool found;
    std::string title;
    bool setByText;
  } rows[] = {
      {"set after creation",
       {Title(F::CreateWindowExW, "Default IME", kPopup, 1),
        Title(F::CreateWindowExW, "", kCaption, 2), Title(F::CreateWindowExA, "Start", kChild, 3),
        Title(F::SetWindowTextW, "Untitled - Notepad", kCaption, 2),
        Title(F::SetWindowTextA, "Start!", kChild, 3)},
       true,
       "Untitled - Notepad",
       true},
      {"the name it was made with",
       {Title(F::CreateWindowExA, "Game", kCaption, 1)},
       true,
       "Game",
       false},
      {"a later title bar does not count",
       {Title(F::CreateWindowExW, "Game", kCaption, 1),
        Title(F::CreateWindowExW, "Error", kCaption, 2),
        Title(F::SetWindowTextW, "Error 2", kCaption, 2)},
       true,
       "Game",
       false},
      {"no title bar: the first named top-level window",
       {Title(F::CreateWindowExW, "", kPopup, 1),
        Title(F::CreateWindowExW, "Full screen", kPopup, 2)},
       true,
       "Full screen",
       false},
      {"only children", {Title(F::CreateWindowExW, "OK", kChild, 1)}, false, "", false},
      {"creation failed", {Title(F::CreateWindowExW, "Game", kCaption, 0)}, false, "", false},
      {"never titled", {Title(F::CreateWindowExW, "", kCaption, 1)}, false, "", false},
  };
  // First row traced: window 1 has no title bar and window 3 is a child, so window 2 is the main
  // window. Created with an empty name, it takes "Untitled - Notepad" from SetWindowTextW, while
  // SetWindowTextA on child 3 changes nothing. In the third row, the later window 2 and its
  // retitling are ignored.
  for (const Row& r : rows) {
    const MainWindow main = FindMainWindow(Record(r.calls));
    EXPECT_EQ(main.found, r.found) << r.name;
    EXPECT_EQ(main.title, r.title) << r.name;
    EXPECT_EQ(main.setByText, r.setByText) << r.name;
  }
  // Named only at creation: WINDOWNAME of that name would keep it untagged, and the file says so.
  const std::string ini = SuggestHookIni(
      Record({Title(F::CreateWindowExW, "Task Manager", kCaption, 1)}), "taskmgr.exe");
  // With the title only from creation, the [WINDOW] comment asks for a translated title in its
  // place.
  EXPECT_NE(ini.find("write the\n# translated title here to see the window "
                     "tagged.\nWINDOWNAME=Task Manager\n"),
            std::string::npos)
      << ini;
}

// A game as the stand-in plays it: a Japanese face most, a few others.
std::vector<SurveyCall> TypicalGame() {
  // Five font requests: three of "ＭＳ ゴシック" (two at 24, one at -16 by 8), "Arial" through
  // CreateFontA, and "Tahoma" only through CreateFontIndirectW. Window 1 is retitled "Ferry 2",
  // and window 2 is a child.
  return {Font(F::CreateFontA, "Arial", 20),
          Font(F::CreateFontW, "ＭＳ ゴシック", 24),
          Font(F::CreateFontW, "ＭＳ ゴシック", 24),
          Font(F::CreateFontW, "ＭＳ ゴシック", -16, 8),
          Font(F::CreateFontIndirectW, "Tahoma", -11),
          Title(F::CreateWindowExW, "Ferry", kCaption, 1),
          Title(F::SetWindowTextW, "Ferry 2", kCaption, 1),
          Title(F::CreateWindowExA, "OK", kChild, 2)};
}

TEST(SurveyReport, SuggestedHookIniForAGameWithSeveralFaces) {
  // MODE 1 covers 4 of the 5 requests. Only "ＭＳ ゴシック" (3) and "Arial" (1) are ranked, so the
  // former becomes the condition. "Tahoma", asked for only through CreateFontIndirectW, is absent
  // here though the summary lists it.
  const std::string ini = SuggestHookIni(Record(TypicalGame(), 932), "game.exe");
  EXPECT_EQ(ini,
            "# A starting hook.ini from typeferry-launch --survey game.exe\n"
            "[GLOBAL]\n"
            "# The game asked for fonts through CreateFontA (1), CreateFontW (3), "
            "CreateFontIndirectW (1).\n"
            "# MODE=1 hooks CreateFontA and CreateFontW: 4 of 5 requests. No MODE hooks them all; "
            "CreateFontIndirectW stays as the game asks.\n"
            "MODE=1\n"
            "CHANGEWINDOW=1\n"
            "[FONT]\n"
            "# The face the changed fonts get: one the player's system has (SimSun comes\n"
            "# with Chinese Windows), or one the patch brings in FONTFILENAME.\n"
            "CHANGEFONT=1\n"
            "FONTNAME=SimSun\n"
            "CHANGECHARSET=1\n"
            "# The game asks for 2 faces: only the one it asks for most is changed (the\n"
            "# first below). To change another, name it in FONTNAME below; to change\n"
            "# every font, set ConditCHANGEFONT=0. The faces:\n"
            "#   \"ＭＳ ゴシック\": 3 requests; 24 (2), -16x8 (1)\n"
            "#   \"Arial\": 1 request; 20 (1)\n"
            "ConditCHANGEFONT=1\n"
            "[ConditCHANGEFONT]\n"
            "FONTNAME=ＭＳ ゴシック\n"
            "[WINDOW]\n"
            "# The main window's title as the game sets it (SetWindowText):\n"
            "# CHANGEWINDOW=1 puts it there with the model label and the credit.\n"
            "WINDOWNAME=Ferry 2\n");
  // The exact text must also read without a trap.
  EXPECT_EQ(TrapText(Traps(ini)), "");
}

TEST(SurveyReport, SummaryNamesFunctionsFacesSizesAndTheMainTitle) {
  SurveyRecord record = Record(TypicalGame(), 932);
  SurveyPaths paths{"game.exe", "C:\\g\\game.survey.txt", "C:\\g\\game.survey.ini"};
  // "3 title calls" counts both creations and the SetWindowTextW; the ini passed in is printed
  // last, as given.
  EXPECT_EQ(SurveySummary(record, paths, "[GLOBAL]\nMODE=1\n"),
            "Survey of game.exe (ANSI code page 932): 5 font requests, 3 title calls, 0 narrow "
            "text calls.\n"
            "Font functions: CreateFontA (1), CreateFontW (3), CreateFontIndirectW (1)\n"
            "Faces, with their sizes (height, or height x width) and requests:\n"
            "  \"ＭＳ ゴシック\": 3 requests; 24 (2), -16x8 (1)\n"
            "  \"Arial\": 1 request; 20 (1)\n"
            "  \"Tahoma\": 1 request; -11 (1)\n"
            "Title functions: SetWindowTextW (1), CreateWindowExA (1), CreateWindowExW (1)\n"
            "MultiByteToWideChar from Shift-JIS by the game's own modules: 0 calls\n"
            "Main window title: \"Ferry 2\"\n"
            "Record: C:\\g\\game.survey.txt\n"
            "Suggested hook.ini, also in C:\\g\\game.survey.ini (check it with typeferry-check, "
            "then save it as hook.ini beside the game):\n"
            "[GLOBAL]\nMODE=1\n");

  // With the kept calls gone only per-function counts remain: functions are still listed, faces
  // and the main window cannot be found, and the 40 calls not kept are reported.
  record.notKept = 40;
  record.kept.clear();
  const std::string full = SurveySummary(record, paths, "");
  EXPECT_NE(full.find("Font functions: CreateFontA (1), CreateFontW (3)"), std::string::npos)
      << full;
  EXPECT_NE(full.find("The record was full: 40 later calls"), std::string::npos) << full;
  EXPECT_NE(full.find("Main window title: none seen"), std::string::npos) << full;
}

SurveyCall Enumeration(F function, SurveyTextKind kind, const std::string& face,
                       uint32_t charset) {
  SurveyCall c;
  c.function = function;
  c.textKind = kind;
  c.text = face;
  c.charset = charset;
  return c;
}

// Each face looked for, by function and character set, with a count; no
// enumeration, no line.
TEST(SurveyReport, SummaryCountsTheFacesTheGameLookedFor) {
  // Repeats of one function, face and character set merge into one entry, so gothic three times
  // gives (3). An empty face and a Null face both read as "every face", and each character set
  // stays a separate entry.
  const SurveyCall gothic =
      Enumeration(F::EnumFontFamiliesExW, SurveyTextKind::Text, "ＭＳ ゴシック", 128);
  const SurveyRecord record = Record({
      gothic,
      Enumeration(F::EnumFontFamiliesExA, SurveyTextKind::Text, "", 128),
      gothic,
      Enumeration(F::EnumFontFamiliesExW, SurveyTextKind::Text, "ＭＳ ゴシック", 1),
      Enumeration(F::EnumFontsA, SurveyTextKind::Null, "", 1),
      Font(F::CreateFontW, "ＭＳ ゴシック", 24),
      gothic,
  });
  const SurveyPaths paths{"game.exe", "r.txt", "r.ini"};
  // Here the entry with 3 comes first and those with 1 follow in the order first seen.
  EXPECT_NE(SurveySummary(record, paths, "")
                .find("\nFont enumerations (the game looking for a face): "
                      "EnumFontFamiliesExW \"ＭＳ ゴシック\" with character set 128 (3), "
                      "EnumFontFamiliesExA of every face with character set 128 (1), "
                      "EnumFontFamiliesExW \"ＭＳ ゴシック\" with character set 1 (1), "
                      "EnumFontsA of every face with character set 1 (1)\n"),
            std::string::npos)
      << SurveySummary(record, paths, "");
  EXPECT_NE(SurveySummary(record, paths, "", Language::Chinese)
                .find("\n字体枚举（游戏查找字体）：EnumFontFamiliesExW \"ＭＳ ゴシック\"，字符集 "
                      "128（3 次）、EnumFontFamiliesExA 所有字体，字符集 128（1 次）、"),
            std::string::npos)
      << SurveySummary(record, paths, "", Language::Chinese);
  // A record with no enumeration gets no enumerations line at all.
  const std::string none = SurveySummary(Record({Font(F::CreateFontW, "Arial", 24)}), paths, "");
  EXPECT_EQ(none.find("Font enumerations"), std::string::npos) << none;
}

// A game that looks for a face the enumerations report learns from the
// suggested file that CHANGEFONT=1 makes it find it; other faces it looks for
// are not named there.
TEST(SurveyReport, SuggestionSaysTheFacesTheGameLooksForAreFound) {
  const SurveyRecord record = Record({
      Enumeration(F::EnumFontFamiliesExW, SurveyTextKind::Text, "ＭＳ ゴシック", 128),
      Enumeration(F::EnumFontFamiliesExA, SurveyTextKind::Text, "Meiryo", 128),
      Enumeration(F::EnumFontsW, SurveyTextKind::Text, "ms gothic", 1),
      Enumeration(F::EnumFontFamiliesExW, SurveyTextKind::Text, "ＭＳ ゴシック", 1),
      Enumeration(F::EnumFontFamiliesA, SurveyTextKind::Null, "", 1),
      Font(F::CreateFontW, "ＭＳ ゴシック", 24),
  });
  // The expected line names "ＭＳ ゴシック" and "MS Gothic", which the game asked for as "ms gothic". It
  // leaves out "Meiryo", and the Null enumeration adds no name.
  const std::string ini = SuggestHookIni(record, "game.exe");
  EXPECT_NE(ini.find("# with Chinese Windows), or one the patch brings in FONTFILENAME.\n"
                     "# The game looks for \"ＭＳ ゴシック\" and \"MS Gothic\" before it makes its "
                     "fonts: with CHANGEFONT=1\n"
                     "# it finds each on a system that lacks it, drawn in FONTNAME.\n"
                     "CHANGEFONT=1\n"),
            std::string::npos)
      << ini;
  EXPECT_EQ(TrapText(Traps(ini)), "");
  EXPECT_NE(SuggestHookIni(record, "game.exe", Language::Chinese)
                .find("# 游戏建立字体之前先查找 \"ＭＳ ゴシック\" 和 \"MS Gothic\"：CHANGEFONT=1 时，\n"
                      "# 系统里没有也能找到，用 FONTNAME 绘制。\nCHANGEFONT=1\n"),
            std::string::npos)
      << SuggestHookIni(record, "game.exe", Language::Chinese);
  const std::string without =
      SuggestHookIni(Record({Font(F::CreateFontW, "ＭＳ ゴシック", 24)}), "game.exe");
  // Without any enumeration no "looks for" line is written.
  EXPECT_EQ(without.find("looks for"), std::string::npos) << without;
}

TEST(SurveyReport, AGameThatShowedNothingGetsAnIniThatSwitchesNothingOn) {
  // An empty record has no font request and no titled main window, so the file has MODE=0,
  // CHANGEWINDOW=0 and no [FONT] or [WINDOW] section.
  const SurveyRecord record = Record({});
  const std::string ini = SuggestHookIni(record, "launcher.exe");
  EXPECT_EQ(ini,
            "# A starting hook.ini from typeferry-launch --survey launcher.exe\n"
            "[GLOBAL]\n"
            "# The game asked for no font while it was surveyed: no font hook.\n"
            "MODE=0\n"
            "# No main window with a title was seen: no title hook.\n"
            "CHANGEWINDOW=0\n");
  EXPECT_EQ(TrapText(Traps(ini)), "");
  const std::string summary = SurveySummary(record, {"launcher.exe", "r.txt", "r.ini"}, ini);
  // The summary still prints its counts, all 0, then a hint about games that start another
  // program.
  EXPECT_NE(summary.find("0 font requests, 0 title calls, 0 narrow text calls"),
            std::string::npos);
  EXPECT_NE(summary.find("Nothing was seen. A game that starts another program"),
            std::string::npos);
}

// Values hook.ini cannot carry as they are: the suggestion leaves them out,
// says why, and the checker still finds nothing wrong.
TEST(SurveyReport, ValuesTheLibraryWouldReadOtherwiseAreLeftOutAndExplained) {
  // Each row holds a title or face hook.ini could not carry as read back: a "#" starting a
  // comment, brackets taken as a section header, a trailing blank trimmed, a character missing
  // from GBK or Shift-JIS, a title too long with the credit added, or no face name at all.
  struct Row {
    const char* name;
    std::vector<SurveyCall> calls;
    uint32_t codePage;
    const char* absentLine;  // a line that must not be in the file
    const char* because;     // part of the comment that says why
  } rows[] = {
      {"# in the title",
       {Title(F::CreateWindowExW, "Game #2", kCaption, 1)},
       1252,
       "WINDOWNAME=",
       "\"#\" starts a comment there"},
      {"brackets in the title",
       {Title(F::CreateWindowExW, "Game [v1.0]", kCaption, 1)},
       1252,
       "WINDOWNAME=",
       "read as a section header"},
      {"blank at the end",
       {Title(F::CreateWindowExW, "Game ", kCaption, 1)},
       1252,
       "WINDOWNAME=",
       "trims its blanks"},
      {"a character GBK lacks",
       {Title(F::CreateWindowExW, "Game \xF0\x9F\x98\x80", kCaption, 1)},
       1252,
       "WINDOWNAME=",
       "GBK, in which the library holds its settings"},
      {"too long with the credit",
       {Title(F::CreateWindowExW, std::string(190, 'x'), kCaption, 1)},
       1252,
       "WINDOWNAME=",
       "too long for CreateWindowEx"},
      {"a face Shift-JIS lacks",
       {Font(F::CreateFontW, "微软雅黑", 20), Font(F::CreateFontW, "微软雅黑", 20),
        Font(F::CreateFontW, "Arial", 20)},
       936,
       "FONTNAME=微软雅黑",
       "cannot be a condition: Shift-JIS, in which the hooks compare faces"},
      {"a narrow Japanese face on code page 1252",
       {Font(F::CreateFontA, "ＭＳ 明朝", 20), Font(F::CreateFontA, "ＭＳ 明朝", 20),
        Font(F::CreateFontA, "Arial", 20)},
       1252,
       "FONTNAME=ＭＳ 明朝",
       "code page 1252"},
      {"no face named",
       {Font(F::CreateFontIndirectW, "", 20), Font(F::CreateFontIndirectW, "", 20),
        Font(F::CreateFontIndirectW, "Arial", 20)},
       1252,
       "FONTNAME=\n",
       "the game gives no face name"},
  };
  for (const Row& r : rows) {
    // Every row must pass the checker, lack its line and carry its explanation.
    const std::string ini = SuggestHookIni(Record(r.calls, r.codePage), "game.exe");
    EXPECT_EQ(TrapText(Traps(ini)), "") << r.name << "\n" << ini;
    EXPECT_EQ(ini.find(r.absentLine), std::string::npos) << r.name << "\n" << ini;
    EXPECT_NE(ini.find(r.because), std::string::npos) << r.name << "\n" << ini;
  }
  // A face the game asks for less is no condition in its place: every font is changed.
  for (const Row* row : {&rows[5], &rows[6], &rows[7]}) {
    const IniSettings settings =
        Read(SuggestHookIni(Record(row->calls, row->codePage), "game.exe"));
    EXPECT_EQ(settings.GetInt("FONT", "ConditCHANGEFONT", 0), 0) << row->name;
    EXPECT_EQ(settings.Sections().count("ConditCHANGEFONT"), 0u) << row->name;
  }
}

TEST(SurveyReport, FacesAskedForEquallyOftenAreAllChanged) {
  const std::string ini =
      SuggestHookIni(Record({Font(F::CreateFontIndirectW, "System", -12),
                             Font(F::CreateFontIndirectW, "MS Shell Dlg", -11)}),
                     "notepad.exe");
  // Two faces at one request each tie, so no condition is set and every font is changed.
  EXPECT_NE(ini.find("# The game asks for 2 faces, none more often than the others,\n"
                     "# so every font is changed."),
            std::string::npos)
      << ini;
  EXPECT_EQ(Read(ini).GetInt("FONT", "ConditCHANGEFONT", 0), 0);
  EXPECT_EQ(TrapText(Traps(ini)), "");
}

TEST(SurveyReport, OneFaceIsChangedWholeAndItsSizesAreOnlyHinted) {
  const std::string ini = SuggestHookIni(Record({Font(F::CreateFontIndirectW, "Tahoma", -11),
                                                 Font(F::CreateFontIndirectW, "Tahoma", -13),
                                                 Font(F::CreateFontIndirectW, "Tahoma", -11)}),
                                         "game.exe");
  const IniSettings settings = Read(ini);
  // Three Tahoma requests: one face needs no condition, so ConditCHANGEFONT stays 0 and the sizes
  // only appear in a comment, -11 (2) before -13 (1).
  EXPECT_EQ(settings.GetInt("GLOBAL", "MODE", 0), 2);
  EXPECT_EQ(settings.GetInt("FONT", "ConditCHANGEFONT", 0), 0);
  EXPECT_EQ(settings.Sections().count("ConditCHANGEFONT"), 0u);
  EXPECT_NE(ini.find("# One face in 2 sizes: -11 (2), -13 (1)."), std::string::npos) << ini;
  EXPECT_EQ(TrapText(Traps(ini)), "");
}

// Narrow text calls as the record counts them: `calls` of `function`, `one`
// of them carrying one character.
void AddText(SurveyRecord* record, F function, uint32_t calls, uint32_t one) {
  // Both counts are added to, so repeated calls for one function sum; Record({}) starts them at 0.
  record->calls[static_cast<size_t>(function)] += calls;
  record->oneCharacterCalls[static_cast<size_t>(function)] += one;
}

TEST(SurveyReport, TheTunnelIsSuggestedWhenMostDrawingCallsCarryOneCharacter) {
  // Traced with kTunnelMinimumCalls 8: "half of the drawing calls" has 20 of 40 single characters,
  // at least 8 and at least half, so it gets the tunnel. "fewer than half" has 19 of 40. In "a
  // typewriter" and "measured only" the measuring calls count for nothing, leaving 400 of 400 and
  // 0 of 0.
  struct Row {
    const char* name;
    std::vector<std::pair<F, std::pair<uint32_t, uint32_t>>> calls;  // function, (calls, one)
    bool tunnel;
  } rows[] = {
      {"no narrow text", {}, false},
      {"a typewriter", {{F::TextOutA, {400, 400}}, {F::GetTextExtentPoint32A, {400, 400}}}, true},
      {"glyph by glyph", {{F::GetGlyphOutlineA, {300, 300}}, {F::DrawTextA, {12, 0}}}, true},
      {"half of the drawing calls", {{F::ExtTextOutA, {20, 20}}, {F::TextOutA, {20, 0}}}, true},
      {"fewer than half", {{F::ExtTextOutA, {20, 19}}, {F::TextOutA, {20, 0}}}, false},
      {"whole strings", {{F::DrawTextA, {500, 3}}, {F::DrawTextExA, {20, 0}}}, false},
      {"too few to tell", {{F::TextOutA, {7, 7}}}, false},
      {"enough", {{F::TabbedTextOutA, {8, 8}}}, true},
      // Measuring draws nothing: per-character widths alone say nothing.
      {"measured only",
       {{F::GetTextExtentPoint32A, {900, 900}}, {F::GetCharWidthA, {900, 900}},
        {F::GetTextExtentExPointA, {9, 9}}, {F::GetTextExtentPointA, {9, 9}},
        {F::GetCharWidth32A, {9, 9}}, {F::GetCharABCWidthsA, {9, 9}}},
       false},
  };
  for (const Row& r : rows) {
    SurveyRecord record = Record({}, 932);
    for (const auto& c : r.calls) AddText(&record, c.first, c.second.first, c.second.second);
    EXPECT_EQ(SuggestText(record).tunnel, r.tunnel) << r.name;
    const std::string ini = SuggestHookIni(record, "game.exe");
    const IniSettings settings = Read(ini);
    // TUNNEL in the file follows SuggestText: 1 or 0.
    EXPECT_EQ(settings.GetInt("TEXT", "TUNNEL", 0), r.tunnel ? 1 : 0) << r.name << "\n" << ini;
    EXPECT_EQ(TrapText(Traps(ini)), "") << r.name << "\n" << ini;
  }
}

// A Japanese engine drawing its lines one character at a time: the tunnel,
// its table, and the fonts left in their character set, which the checker
// requires beside the tunnel.
TEST(SurveyReport, SuggestedHookIniForAGameThatDrawsOneCharacterAtATime) {
  SurveyRecord record = Record({Font(F::CreateFontA, "ＭＳ ゴシック", 24),
                                Title(F::CreateWindowExA, "Ferry", kCaption, 1)},
                               932);
  // TextOutA's 1200 plus DrawTextA's 10 make 1210 drawing calls, 1190 of them one character.
  // GetTextExtentPoint32A only measures, so it is left out there, though the summary's 2410 narrow
  // text calls include it.
  AddText(&record, F::TextOutA, 1200, 1190);
  AddText(&record, F::GetTextExtentPoint32A, 1200, 1190);
  AddText(&record, F::DrawTextA, 10, 0);
  // Three conversions from Shift-JIS add the note that the tunnel decodes them too.
  record.shiftJisConversions = 3;
  const std::string ini = SuggestHookIni(record, "game.exe");
  EXPECT_EQ(ini,
            "# A starting hook.ini from typeferry-launch --survey game.exe\n"
            "[GLOBAL]\n"
            "# The game asked for fonts through CreateFontA (1).\n"
            "# MODE=1 hooks CreateFontA and CreateFontW: every request.\n"
            "MODE=1\n"
            "CHANGEWINDOW=1\n"
            "[TEXT]\n"
            "# The game draws narrow text one character at a time: 1190 of its 1210 narrow\n"
            "# drawing calls carried one character (TextOutA 1190 of 1200).\n"
            "# It cuts a GBK script apart before GDI sees it, so CHANGECHARSET cannot\n"
            "# show it. TUNNEL=1 draws the codes of a script encoded with\n"
            "# typeferry-text encode as the characters they stand for: the table that\n"
            "# encode writes must sit beside the game, named by TABLE.\n"
            "# The game also turned Shift-JIS into UTF-16 3 times (MultiByteToWideChar),\n"
            "# which the tunnel decodes too.\n"
            "TUNNEL=1\n"
            "TABLE=typeferry-text.tbl\n"
            "[FONT]\n"
            "# The face the changed fonts get: one the player's system has (SimSun comes\n"
            "# with Chinese Windows), or one the patch brings in FONTFILENAME.\n"
            "CHANGEFONT=1\n"
            "FONTNAME=SimSun\n"
            "# The tunnel keeps the script in Shift-JIS: CHANGECHARSET=1 would make GDI\n"
            "# read its codes as GBK. The changed fonts get DEFAULT_CHARSET, so GDI keeps\n"
            "# FONTNAME whatever code pages its file declares.\n"
            "CHANGECHARSET=0\n"
            "[WINDOW]\n"
            "# The name the game gives its main window when it creates it. A window\n"
            "# created with exactly WINDOWNAME keeps it; one created with another\n"
            "# name gets WINDOWNAME with the model label and the credit: write the\n"
            "# translated title here to see the window tagged.\n"
            "WINDOWNAME=Ferry\n");
  const IniSettings settings = Read(ini);
  EXPECT_EQ(settings.GetInt("TEXT", "TUNNEL", 0), 1);
  EXPECT_EQ(settings.GetString("TEXT", "TABLE", ""), "typeferry-text.tbl");
  // Beside the tunnel, CHANGECHARSET must not be 1.
  EXPECT_NE(settings.GetInt("FONT", "CHANGECHARSET", 0), 1);
  EXPECT_EQ(TrapText(Traps(ini)), "");

  const std::string summary =
      SurveySummary(record, {"game.exe", "C:\\g\\game.survey.txt", "C:\\g\\game.survey.ini"}, ini);
  EXPECT_NE(summary.find("Survey of game.exe (ANSI code page 932): 1 font request, 1 title call, "
                         "2410 narrow text calls.\n"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("Narrow text functions: TextOutA (1200, 1190 of one character), "
                         "DrawTextA (10), GetTextExtentPoint32A (1200, 1190 of one character)\n"
                         "MultiByteToWideChar from Shift-JIS by the game's own modules: 3 calls\n"),
            std::string::npos)
      << summary;
}

// Whole strings: the GBK way works, and the file says why CHANGECHARSET=1.
// A game that only converts Shift-JIS to UTF-16 gets the tunnel as a hint.
TEST(SurveyReport, WholeStringsKeepTheCharacterSetAndConversionsOnlyHintAtTheTunnel) {
  SurveyRecord whole = Record({Font(F::CreateFontIndirectA, "Arial", 20)}, 936);
  // Of 30 DrawTextA calls, 2 carried one character: 28 whole strings, far from half, so no tunnel
  // and no [TEXT] section.
  AddText(&whole, F::DrawTextA, 30, 2);
  const std::string ini = SuggestHookIni(whole, "game.exe");
  EXPECT_NE(ini.find("# The game hands GDI its narrow text in whole strings (28 of 30 drawing "
                     "calls):\n# with CHANGECHARSET=1 GDI reads a script re-encoded in GBK as "
                     "GBK. FONTNAME\n# must declare code page 936, or GDI passes it over "
                     "(typeferry-check tells).\nCHANGECHARSET=1\n"),
            std::string::npos)
      << ini;
  EXPECT_EQ(ini.find("[TEXT]"), std::string::npos) << ini;
  EXPECT_EQ(TrapText(Traps(ini)), "");

  SurveyRecord converts = Record({Font(F::CreateFontW, "Arial", 20)}, 932);
  // Conversions without one-character drawing bring a [TEXT] section with only TUNNEL=0 and a
  // hint, and CHANGECHARSET stays 1.
  converts.shiftJisConversions = 250;
  const std::string hinted = SuggestHookIni(converts, "game.exe");
  EXPECT_NE(hinted.find("[TEXT]\n"
                        "# The game's own modules turned Shift-JIS into UTF-16 250 times "
                        "(MultiByteToWideChar).\n"
                        "# If its script reaches the screen that way, a GBK script cannot show:\n"
                        "# set TUNNEL=1, with a table from typeferry-text encode beside the game\n"
                        "# (TABLE=typeferry-text.tbl), and CHANGECHARSET=0.\n"
                        "TUNNEL=0\n"),
            std::string::npos)
      << hinted;
  EXPECT_EQ(Read(hinted).GetInt("FONT", "CHANGECHARSET", 0), 1);
  EXPECT_EQ(TrapText(Traps(hinted)), "");
}

// Three text records for the Chinese file: the tunnel suggested (with the
// conversions), the GBK way explained, the tunnel hinted at.
SurveyRecord Typewriter() {
  // 429 of 430 drawing calls carry one character (400 TextOutA, 29 GetGlyphOutlineA), plus two
  // conversions.
  SurveyRecord record = Record({Font(F::CreateFontA, "ＭＳ ゴシック", 24)}, 932);
  AddText(&record, F::TextOutA, 400, 400);
  AddText(&record, F::GetGlyphOutlineA, 30, 29);
  record.shiftJisConversions = 2;
  return record;
}
SurveyRecord WholeStrings() {
  SurveyRecord record = Record({Font(F::CreateFontIndirectA, "Arial", 20)}, 936);
  AddText(&record, F::DrawTextA, 30, 2);
  return record;
}
SurveyRecord ConversionsOnly() {
  SurveyRecord record = Record({Font(F::CreateFontW, "Arial", 20)}, 932);
  record.shiftJisConversions = 250;
  return record;
}

// The text with every comment cut away: lines starting with "#", and what
// follows a "#" elsewhere.
std::string WithoutComments(const std::string& ini) {
  // Each line not starting with "#" is kept, cut at its first "#", and ended with "\n", so two
  // files with the same settings give the same text.
  std::string out;
  size_t start = 0;
  while (start < ini.size()) {
    size_t end = ini.find('\n', start);
    if (end == std::string::npos) end = ini.size();
    const std::string line = ini.substr(start, end - start);
    if (line[0] != '#') out += line.substr(0, line.find('#')) + "\n";
    start = end + 1;
  }
  return out;
}

// The suggested file in Chinese: the same settings, comments in Chinese that
// the library's reader skips (each a line of its own, whatever bytes their
// characters have in GBK), and no trap for the checker in either language.
TEST(SurveyReport, TheChineseSuggestionHoldsTheSameSettings) {
  const std::vector<std::pair<const char*, SurveyRecord>> records = {
      {"typical game", Record(TypicalGame(), 932)},
      {"nothing seen", Record({})},
      {"one face, two sizes", Record({Font(F::CreateFontIndirectW, "Tahoma", -11),
                                      Font(F::CreateFontIndirectW, "Tahoma", -13)})},
      {"faces asked for equally", Record({Font(F::CreateFontIndirectW, "System", -12),
                                          Font(F::CreateFontIndirectW, "MS Shell Dlg", -11)})},
      {"a face Shift-JIS lacks",
       Record({Font(F::CreateFontW, "微软雅黑", 20), Font(F::CreateFontW, "微软雅黑", 20),
               Font(F::CreateFontW, "Arial", 20)},
              936)},
      {"a title with brackets", Record({Title(F::CreateWindowExW, "Game [v1.0]", kCaption, 1)})},
      {"created with its title", Record({Title(F::CreateWindowExW, "タイトル", kCaption, 1)})},
      {"some requests left", Record({Font(F::CreateFontA, "A", 1), Font(F::CreateFontA, "A", 1),
                                     Font(F::CreateFontIndirectW, "B", 1)})},
      {"a typewriter that also converts", Typewriter()},
      {"whole strings", WholeStrings()},
      {"conversions only", ConversionsOnly()},
  };
  for (const auto& r : records) {
    const std::string english = SuggestHookIni(r.second, "game.exe", Language::English);
    const std::string chinese = SuggestHookIni(r.second, "game.exe", Language::Chinese);
    // Only the comments should change with the language.
    EXPECT_NE(chinese, english) << r.first;
    // Once comments are cut away, both files must hold the same lines.
    EXPECT_EQ(WithoutComments(chinese), WithoutComments(english)) << r.first << "\n" << chinese;
    // The Chinese text must read to the same sections with and without its comments, so nothing in
    // a comment leaks into a value.
    EXPECT_EQ(Read(chinese).Sections(), Read(WithoutComments(chinese)).Sections())
        << r.first << "\n"
        << chinese;
    EXPECT_EQ(TrapText(Traps(chinese)), "") << r.first << "\n" << chinese;
    // The checker, speaking Chinese, must find no trap either.
    EXPECT_TRUE(CheckHookIni(
                    chinese, [](const std::string&) { return true; }, Language::Chinese)
                    .traps.empty())
        << r.first;
  }
}

TEST(SurveyReport, TheChineseSummaryAndFile) {
  const SurveyRecord record = Record(TypicalGame(), 932);
  const std::string ini = SuggestHookIni(record, "game.exe", Language::Chinese);
  // The same settings as the English file for TypicalGame; only the comment lines differ.
  EXPECT_EQ(ini,
            "# 由 typeferry-launch --survey game.exe 生成的初始 hook.ini\n"
            "[GLOBAL]\n"
            "# 游戏请求字体用的函数：CreateFontA（1 次）、CreateFontW（3 次）、"
            "CreateFontIndirectW（1 次）。\n"
            "# MODE=1 拦截 CreateFontA 和 CreateFontW：覆盖 4 次请求（共 5 次）。没有哪个 MODE "
            "能全部拦截；CreateFontIndirectW 保持游戏原来的请求。\n"
            "MODE=1\n"
            "CHANGEWINDOW=1\n"
            "[FONT]\n"
            "# 替换后用的字体：可以是玩家系统里有的字体（中文 Windows 自带 SimSun，\n"
            "# 即宋体），也可以是汉化补丁用 FONTFILENAME 自带的字体文件。\n"
            "CHANGEFONT=1\n"
            "FONTNAME=SimSun\n"
            "CHANGECHARSET=1\n"
            "# 游戏请求了 2 个字体名：只替换请求最多的那个（下面第一个）。\n"
            "# 想换别的，就改下面的 FONTNAME；想替换所有字体，设 ConditCHANGEFONT=0。\n"
            "# 这些字体名是：\n"
            "#   \"ＭＳ ゴシック\"：请求 3 次；24（2 次），-16x8（1 次）\n"
            "#   \"Arial\"：请求 1 次；20（1 次）\n"
            "ConditCHANGEFONT=1\n"
            "[ConditCHANGEFONT]\n"
            "FONTNAME=ＭＳ ゴシック\n"
            "[WINDOW]\n"
            "# 游戏（用 SetWindowText）设置的主窗口标题：\n"
            "# CHANGEWINDOW=1 时，窗口标题会变成它再加上模型标签和署名。\n"
            "WINDOWNAME=Ferry 2\n");
  SurveyPaths paths{"game.exe", "C:\\g\\game.survey.txt", "C:\\g\\game.survey.ini"};
  EXPECT_EQ(SurveySummary(record, paths, "[GLOBAL]\n", Language::Chinese),
            "game.exe 的探测结果（ANSI 代码页 932）：字体请求 5 次，标题调用 3 次，"
            "A 版文字调用 0 次。\n"
            "字体函数：CreateFontA（1 次）、CreateFontW（3 次）、CreateFontIndirectW（1 次）\n"
            "字体名，以及各字号（高度，或 高度x宽度）和请求次数：\n"
            "  \"ＭＳ ゴシック\"：请求 3 次；24（2 次），-16x8（1 次）\n"
            "  \"Arial\"：请求 1 次；20（1 次）\n"
            "  \"Tahoma\"：请求 1 次；-11（1 次）\n"
            "标题函数：SetWindowTextW（1 次）、CreateWindowExA（1 次）、CreateWindowExW（1 次）\n"
            "游戏自己的模块调用 MultiByteToWideChar 从 Shift-JIS 转换：0 次\n"
            "主窗口标题：\"Ferry 2\"\n"
            "完整记录：C:\\g\\game.survey.txt\n"
            "建议的 hook.ini 如下，也已保存为 C:\\g\\game.survey.ini（先用 typeferry-check 检查，"
            "再改名为 hook.ini 放到游戏目录）：\n"
            "[GLOBAL]\n");
}

// The typewriter's [TEXT] section and summary lines in Chinese.
TEST(SurveyReport, TheChineseTunnelLines) {
  const SurveyRecord record = Typewriter();
  const std::string ini = SuggestHookIni(record, "game.exe", Language::Chinese);
  // 400 of 400 TextOutA plus 29 of 30 GetGlyphOutlineA make 429 of 430.
  EXPECT_NE(ini.find("[TEXT]\n"
                     "# 游戏逐字绘制 A 版文字：429 次 A 版绘制调用（共 430 次）\n"
                     "# 每次只带一个字符（TextOutA：400 次（共 400 次）、"
                     "GetGlyphOutlineA：29 次（共 30 次））。\n"),
            std::string::npos)
      << ini;
  EXPECT_NE(ini.find("# 游戏还把 Shift-JIS 转成 UTF-16 2 次（MultiByteToWideChar），\n"
                     "# 隧道也会解码这些转换。\nTUNNEL=1\nTABLE=typeferry-text.tbl\n"),
            std::string::npos)
      << ini;
  const std::string summary = SurveySummary(
      record, {"game.exe", "C:\\g\\game.survey.txt", "C:\\g\\game.survey.ini"}, ini,
      Language::Chinese);
  EXPECT_NE(summary.find("A 版文字函数：TextOutA（400 次，其中 400 次只带一个字符）、"
                         "GetGlyphOutlineA（30 次，其中 29 次只带一个字符）\n"
                         "游戏自己的模块调用 MultiByteToWideChar 从 Shift-JIS 转换：2 次\n"),
            std::string::npos)
      << summary;
}

TEST(SurveyReport, FilesBesideTheGameTakeItsName) {
  // The part after the last dot is replaced, so "My.Game.EXE" keeps its first dot; a name with no
  // dot gains the suffix.
  EXPECT_EQ(SurveyRecordName("game.exe"), "game.survey.txt");
  EXPECT_EQ(SurveyIniName("My.Game.EXE"), "My.Game.survey.ini");
  EXPECT_EQ(SurveyIniName("game"), "game.survey.ini");
}

}  // namespace
