/*
 * Checks the window-title rules against settings loaded from hook.ini text. It covers how a tagged
 * title is built from the known title, the label and the credit, and when each of the four
 * deciders keeps or replaces a name. It also checks which console lines they produce and which
 * windows may be tagged at all. Narrow deciders get the ANSI code page through CountingCodePage,
 * whose global answer and call count the table-driven tests reset for each case, so each case also
 * pins how often the code page was asked. Narrow titles are compared as code-page bytes, while
 * console lines are always UTF-8.
 */
#include "window/window_title.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "encoding/code_pages.h"
#include "settings/ini_settings.h"

namespace {

// The narrow credit suffix as raw bytes, 24 in all. Its first 4 bytes are the mark, which code
// pages other than 936 re-encode, so kSuffix.substr(4) is the part that is the same in every code
// page.
const std::string kSuffix = "\xBB\xFA\xB7\xAD by Orvan/tolmek5521";
// The wide deciders' credit is only this two-unit mark, with nothing after it, so a wide title
// grows by 2 units where a narrow one grows by 24 bytes.
const std::u16string kMark = u"\u673A\u7FFB";

// 测试游戏 ("test game"): only 游 has a Shift-JIS form.
const char kChineseUtf8[] = "\xE6\xB5\x8B\xE8\xAF\x95\xE6\xB8\xB8\xE6\x88\x8F";
// The same four characters in GBK, as a game on code page 936 passes them.
const std::string kChineseGbk = "\xB2\xE2\xCA\xD4\xD3\xCE\xCF\xB7";
// What code page 932 makes of the title: each character it lacks becomes '?'.
const std::string kChineseSjis = "??\x9F\xE0?";
// UTF-16 form for the wide deciders, which compare without any code page.
const std::u16string kChineseWide = u"\u6D4B\u8BD5\u6E38\u620F";

// hook.ini contents, as the translator saves them (UTF-8).
const std::string kGameIni = "[WINDOW]\nWINDOWNAME=Game\n[STARTMESSAGE]\nMODELTYPE=M\n";
// No WINDOWNAME: the known title is empty, and the built-in label takes MODELTYPE's place.
const std::string kDefaultsIni = "[GLOBAL]\nCHANGEWINDOW=1\n";
// MODELTYPE is present but empty, so the title keeps the space before an empty label and the
// built-in label is not used.
const std::string kEmptyLabelIni = "[WINDOW]\nWINDOWNAME=Game\n[STARTMESSAGE]\nMODELTYPE=\n";
// The known title is held as UTF-8 here; the narrow deciders compare it only after converting it
// to the ANSI code page.
const std::string kChineseIni =
    std::string("[WINDOW]\nWINDOWNAME=") + kChineseUtf8 + "\n[STARTMESSAGE]\nMODELTYPE=M\n";

// Gives every case a fresh IniSettings parsed from in-memory text.
IniSettings Settings(const std::string& ini) {
  IniSettings settings;
  settings.LoadFromText(ini);
  return settings;
}

// The code page handed to the narrow deciders; globals outlive a test, so each test that depends
// on it sets it first.
unsigned g_codePage = 936;
// Number of code-page requests. SetWindowTextA asks 0 times for a null text, once when it only
// compares and twice when it composes a title; CreateWindowExA asks once in every case, null
// included.
int g_codePageAsks = 0;
unsigned CountingCodePage() {
  ++g_codePageAsks;
  return g_codePage;
}

// The console lines are UTF-8: every name shows as the characters it is.
const std::string kChineseShown = "测试游戏";
// Console lines are UTF-8, so the credit shows there as characters rather than code-page bytes.
const std::string kSuffixShown = "机翻 by Orvan/tolmek5521";

// The line a SetWindowText decider writes when the incoming text is not the known title, with both
// names in UTF-8.
std::string NoMatch(const std::string& incoming, const std::string& known) {
  return "ori window name is " + incoming + ", not " + known + ". Not change!";
}

using Lines = std::vector<std::string>;
// A named null pointer, so the case tables can pass a null text through the const char* field.
const char* const kNull = nullptr;

}  // namespace

TEST(ComposeTaggedTitle, KnownTitleSpaceLabelAndCredit) {
  EXPECT_EQ(kSuffix.size(), 24u);
  EXPECT_EQ(std::string(kNarrowCreditSuffix, kNarrowCreditSuffixSize), kSuffix);
  EXPECT_EQ(ComposeTaggedTitle("Game", "M"), "Game M" + kSuffix);
  EXPECT_EQ(ComposeTaggedTitle("Game", ""), "Game " + kSuffix);
  // Both parts empty still leave the separating space before the suffix.
  EXPECT_EQ(ComposeTaggedTitle("", ""), " " + kSuffix);
  EXPECT_EQ(ComposeTaggedTitleW(u"Game", u"M"), u"Game M" + kMark);
  EXPECT_EQ(ComposeTaggedTitleW(u"Game", u""), u"Game " + kMark);
  // The whole suffix lands also when the title must grow past what it reserved.
  for (size_t n : {0u, 15u, 16u, 31u, 300u}) {
    const std::string known(n, 'k');
    // Size is known + space + 3-byte label + 24-byte suffix; for n = 16 that is 16 + 1 + 3 + 24 =
    // 44, with the suffix starting at offset 20.
    EXPECT_EQ(ComposeTaggedTitle(known, "lbl").size(), n + 3 + 25);
    EXPECT_EQ(ComposeTaggedTitle(known, "lbl").substr(n + 4), kSuffix);
    // The wide form adds the space, the label and only the 2-unit mark.
    EXPECT_EQ(ComposeTaggedTitleW(std::u16string(n, u'k'), u"lbl").size(), n + 3 + 3);
  }
}

TEST(BuiltInModelLabel, ShortAsciiAndTheDefault) {
  const std::string label = kBuiltInModelLabel;
  EXPECT_FALSE(label.empty());
  EXPECT_LT(label.size(), 20u);
  // Every byte is printable ASCII, so the label reads the same in any code page.
  for (char c : label) EXPECT_TRUE(c > 0x20 && c < 0x7F) << label;
  // An empty known title matches empty text, so the title is the space, the built-in label and the
  // suffix.
  const NarrowTitleDecision d = DecideSetWindowTextA(Settings(kDefaultsIni), "", &CountingCodePage);
  EXPECT_EQ(d.title, " " + label + kSuffix);
}

// One table row: ini text, the code page CountingCodePage returns, the incoming name, and the
// expected decision, console lines and number of code-page requests.
struct NarrowCase {
  const char* name;
  std::string ini;
  unsigned codePage;
  const char* text;
  bool replace;
  std::string title;
  Lines lines;
  int codePageAsks;
};

TEST(DecideSetWindowTextA, TrimsThenComparesWithTheKnownTitleInTheAnsiCodePage) {
  const std::string gameTitle = "Game M" + kSuffix;
  const std::string defaultTitle = std::string(" ") + kBuiltInModelLabel + kSuffix;
  // Spaces and tabs around the text are trimmed before a case-sensitive byte comparison. CR, LF
  // and the code page's full-width spaces are not trimmed, and the mismatch line shows the text
  // after trimming. GBK bytes on 932 differ from the known title's 932 bytes, so they do not
  // match.
  const std::vector<NarrowCase> cases = {
      {"exact", kGameIni, 936, "Game", true, gameTitle, {}, 2},
      {"leading space, trailing tab", kGameIni, 936, " Game\t", true, gameTitle, {}, 2},
      {"CR LF stays", kGameIni, 936, "Game\r\n", false, "", {NoMatch("Game\r\n", "Game")}, 1},
      {"full-width spaces stay", kGameIni, 936, "\xA1\xA1Game\xA1\xA1", false, "",
       {NoMatch("　Game　", "Game")}, 1},
      {"case counts", kGameIni, 936, "GAME", false, "", {NoMatch("GAME", "Game")}, 1},
      {"trimmed text in the line", kGameIni, 936, "\t Other ", false, "",
       {NoMatch("Other", "Game")}, 1},
      {"empty label", kEmptyLabelIni, 936, "Game", true, "Game " + kSuffix, {}, 2},
      {"default title, empty text", kDefaultsIni, 936, "", true, defaultTitle, {}, 2},
      {"default title, blank text", kDefaultsIni, 936, " \t ", true, defaultTitle, {}, 2},
      {"default title, other text", kDefaultsIni, 936, "x", false, "", {NoMatch("x", "")}, 1},
      {"null", kGameIni, 936, kNull, false, "", {}, 0},
      {"Chinese, 936, GBK bytes", kChineseIni, 936, kChineseGbk.c_str(), true,
       kChineseGbk + " M" + kSuffix, {}, 2},
      {"Chinese, 932, Shift-JIS bytes", kChineseIni, 932, kChineseSjis.c_str(), true,
       kChineseSjis + " M\x8A\xF7\x96|" + kSuffix.substr(4), {}, 2},
      // GBK bytes from a game on code page 932 read as what that code page makes of them.
      {"Chinese, 932, GBK bytes", kChineseIni, 932, kChineseGbk.c_str(), false, "",
       {NoMatch("ｲ簗ﾔﾓﾎﾏｷ", kChineseShown)}, 1},
      {"Chinese, 1252, replaced", kChineseIni, 1252, "????", true,
       "???? M??" + kSuffix.substr(4), {}, 2},
  };
  for (const NarrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset per case, because the code page and the count are shared globals.
    g_codePage = c.codePage;
    g_codePageAsks = 0;
    const NarrowTitleDecision d = DecideSetWindowTextA(Settings(c.ini), c.text, &CountingCodePage);
    EXPECT_EQ(d.replace, c.replace);
    EXPECT_EQ(d.title, c.title);
    // A wide title exists exactly when the name is replaced.
    EXPECT_EQ(d.wideTitle.empty(), !c.replace);
    EXPECT_EQ(d.lines, c.lines);
    EXPECT_EQ(g_codePageAsks, c.codePageAsks);
  }
}

TEST(DecideCreateWindowExA, ReplacesEveryNameButTheKnownTitleInGbk) {
  const std::string gameTitle = "Game M" + kSuffix;
  const std::string defaultTitle = std::string(" ") + kBuiltInModelLabel + kSuffix;
  const std::string chineseTitle932 = kChineseSjis + " M\x8A\xF7\x96|" + kSuffix.substr(4);
  const std::string name199(199, 'n');
  const std::string name200(200, 'n');
  // CreateWindowExA compares untrimmed and keeps only the exact known title. It logs "change to"
  // with whatever name the window ends up with. A name of 200 bytes or more is passed on
  // unchanged, while 199 is still replaced.
  const std::vector<NarrowCase> cases = {
      {"known title kept", kGameIni, 936, "Game", false, "", {"change to Game"}, 1},
      {"other name replaced", kGameIni, 936, "Other", true, gameTitle,
       {"change to Game M" + kSuffixShown}, 1},
      {"not trimmed", kGameIni, 936, " Game", true, gameTitle, {"change to Game M" + kSuffixShown}, 1},
      {"empty label", kEmptyLabelIni, 936, "x", true, "Game " + kSuffix,
       {"change to Game " + kSuffixShown}, 1},
      {"null", kGameIni, 936, kNull, false, "", {}, 1},
      {"default title, empty name kept", kDefaultsIni, 936, "", false, "", {"change to "}, 1},
      {"default title, blank name replaced", kDefaultsIni, 936, " ", true, defaultTitle,
       {"change to  FerryMT" + kSuffixShown}, 1},
      {"default title, name replaced", kDefaultsIni, 936, "x", true, defaultTitle,
       {"change to  FerryMT" + kSuffixShown}, 1},
      {"Chinese, 932, GBK bytes kept", kChineseIni, 932, kChineseGbk.c_str(), false, "",
       {"change to ｲ簗ﾔﾓﾎﾏｷ"}, 1},
      // Code page 932 lacks 测, 试 and 戏 but has 游 and the credit mark.
      {"Chinese, 932, Shift-JIS bytes replaced", kChineseIni, 932, kChineseSjis.c_str(), true,
       chineseTitle932, {"change to " + kChineseShown + " M" + kSuffixShown}, 1},
      {"Chinese, 936, GBK bytes kept", kChineseIni, 936, kChineseGbk.c_str(), false, "",
       {"change to " + kChineseShown}, 1},
      {"name of 199 fits", kGameIni, 936, name199.c_str(), true, gameTitle,
       {"change to Game M" + kSuffixShown}, 1},
      {"name of 200 passed on as it is", kGameIni, 936, name200.c_str(), false, "",
       {"change to " + name200}, 1},
  };
  for (const NarrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_codePage = c.codePage;
    g_codePageAsks = 0;
    const NarrowTitleDecision d =
        DecideCreateWindowExA(Settings(c.ini), c.text, &CountingCodePage);
    EXPECT_EQ(d.replace, c.replace);
    EXPECT_EQ(d.title, c.title);
    EXPECT_EQ(d.wideTitle.empty(), !c.replace);
    EXPECT_EQ(d.lines, c.lines);
    EXPECT_EQ(g_codePageAsks, c.codePageAsks);
  }
}

TEST(DecideCreateWindowExA, ComposedTitleOf200BytesIsNotPassedOn) {
  g_codePage = 936;
  // Known title of n bytes, label "M": the composed title has n + 26 bytes.
  for (size_t n : {173u, 174u, 400u}) {
    SCOPED_TRACE(n);
    const std::string known(n, 'k');
    const IniSettings settings =
        Settings("[WINDOW]\nWINDOWNAME=" + known + "\n[STARTMESSAGE]\nMODELTYPE=M\n");
    const NarrowTitleDecision d = DecideCreateWindowExA(settings, "Other", &CountingCodePage);
    // The composed length is n + 1 + 1 + 24 = n + 26. With n = 173 the title is 199 bytes and is
    // used; with n = 174 it is 200, so the original name is kept and logged.
    const bool fits = n + 26 < 200;
    EXPECT_EQ(d.replace, fits);
    EXPECT_EQ(d.title, fits ? known + " M" + kSuffix : "");
    EXPECT_EQ(d.lines, Lines{"change to " + (fits ? known + " M" + kSuffixShown : "Other")});
  }
}

// Like NarrowCase but with no code page or request count, since the wide deciders take UTF-16 text
// directly.
struct WideCase {
  const char* name;
  std::string ini;
  const char16_t* text;
  bool replace;
  std::u16string title;
  Lines lines;
};

TEST(DecideSetWindowTextW, ComparesUntrimmedWithTheKnownTitleInUtf16) {
  const std::u16string defaultTitle = u" " + std::u16string(kBuiltInModelLabel,
                                                            kBuiltInModelLabel + 7) + kMark;
  // Widening the label byte by byte over 7 characters is right only because the label is exactly 7
  // ASCII bytes.
  ASSERT_EQ(std::string(kBuiltInModelLabel).size(), 7u);
  // Unlike the narrow decider, the wide one trims nothing: " Game\t" and a single space both fail
  // to match, and the line shows the text as received.
  const std::vector<WideCase> cases = {
      {"exact", kGameIni, u"Game", true, u"Game M" + kMark, {}},
      {"leading space, trailing tab", kGameIni, u" Game\t", false, u"",
       {NoMatch(" Game\t", "Game")}},
      {"CR LF", kGameIni, u"Game\r\n", false, u"", {NoMatch("Game\r\n", "Game")}},
      {"full-width spaces", kGameIni, u"\u3000Game\u3000", false, u"", {NoMatch("　Game　", "Game")}},
      {"empty label", kEmptyLabelIni, u"Game", true, u"Game " + kMark, {}},
      {"default title, empty text", kDefaultsIni, u"", true, defaultTitle, {}},
      {"default title, blank text", kDefaultsIni, u" ", false, u"", {NoMatch(" ", "")}},
      {"null", kGameIni, nullptr, false, u"", {}},
      {"Chinese", kChineseIni, kChineseWide.c_str(), true, kChineseWide + u" M" + kMark, {}},
      {"Chinese, other text", kChineseIni, u"\u6D4B\u8BD5", false, u"",
       {NoMatch("测试", kChineseShown)}},
      {"Japanese kana", kChineseIni, u"\u30B2\u30FC\u30E0", false, u"",
       {NoMatch("ゲーム", kChineseShown)}},
  };
  for (const WideCase& c : cases) {
    SCOPED_TRACE(c.name);
    const WideTitleDecision d = DecideSetWindowTextW(Settings(c.ini), c.text);
    EXPECT_EQ(d.replace, c.replace);
    EXPECT_EQ(d.title, c.title);
    EXPECT_EQ(d.lines, c.lines);
  }
}

TEST(DecideCreateWindowExW, ReplacesEveryNameButTheKnownTitleAndWritesNoLine) {
  const std::u16string defaultTitle = u" " + std::u16string(kBuiltInModelLabel,
                                                            kBuiltInModelLabel + 7) + kMark;
  const std::u16string name199(199, u'n');
  const std::u16string name200(200, u'n');
  // Same keep-or-replace rule as the narrow creation decider, with the 200 limit counted in UTF-16
  // units; no row ever yields a console line.
  const std::vector<WideCase> cases = {
      {"known title kept", kGameIni, u"Game", false, u"", {}},
      {"other name replaced", kGameIni, u"Other", true, u"Game M" + kMark, {}},
      {"not trimmed", kGameIni, u"Game ", true, u"Game M" + kMark, {}},
      {"empty label", kEmptyLabelIni, u"x", true, u"Game " + kMark, {}},
      {"null", kGameIni, nullptr, false, u"", {}},
      {"default title, empty name kept", kDefaultsIni, u"", false, u"", {}},
      {"default title, name replaced", kDefaultsIni, u"x", true, defaultTitle, {}},
      {"Chinese kept", kChineseIni, kChineseWide.c_str(), false, u"", {}},
      {"Chinese, other replaced", kChineseIni, u"\u6D4B", true, kChineseWide + u" M" + kMark, {}},
      {"name of 199 fits", kGameIni, name199.c_str(), true, u"Game M" + kMark, {}},
      {"name of 200 passed on as it is", kGameIni, name200.c_str(), false, u"", {}},
  };
  for (const WideCase& c : cases) {
    SCOPED_TRACE(c.name);
    const WideTitleDecision d = DecideCreateWindowExW(Settings(c.ini), c.text);
    EXPECT_EQ(d.replace, c.replace);
    EXPECT_EQ(d.title, c.title);
    EXPECT_EQ(d.lines, c.lines);
  }
}

TEST(DecideCreateWindowExW, ComposedTitleOf200UnitsIsNotPassedOn) {
  // Known title of n units, label "M": the composed title has n + 4 units.
  for (size_t n : {195u, 196u}) {
    SCOPED_TRACE(n);
    const std::string known(n, 'k');
    const IniSettings settings =
        Settings("[WINDOW]\nWINDOWNAME=" + known + "\n[STARTMESSAGE]\nMODELTYPE=M\n");
    const WideTitleDecision d = DecideCreateWindowExW(settings, u"Other");
    // The composed length is n + 1 + 1 + 2 = n + 4 units. With 195 the title is 199 units and is
    // used; with 196 it is 200 and is refused with an empty title.
    EXPECT_EQ(d.replace, n + 4 < 200);
    EXPECT_EQ(d.title.size(), n + 4 < 200 ? n + 4 : 0u);
  }
}

TEST(CreationMayTag, TopLevelWindowsWithATextNameOnly) {
  const uint32_t kOverlapped = 0x00CF0000;   // WS_OVERLAPPEDWINDOW
  const uint32_t kPopupDialog = 0x80C80000;  // WS_POPUP | WS_CAPTION | WS_SYSMENU
  const uint32_t kButton = 0x50010000;       // WS_CHILD | WS_VISIBLE | WS_TABSTOP
  const uint32_t kMdiChild = 0x00000040;     // WS_EX_MDICHILD, its style without WS_CHILD
  // Names whose first unit is 0xFF, or 0xFFFF in the wide form, followed by a number are resource
  // references; every row using them expects no tag.
  const char iconNarrow[] = {'\xFF', 1, 0, 0};
  const char16_t iconWide[] = {0xFFFF, 1, 0};
  // MAKEINTRESOURCE(32512) in place of a name: never read.
  const char* const numberNarrow = reinterpret_cast<const char*>(uintptr_t{32512});
  const char16_t* const numberWide = reinterpret_cast<const char16_t*>(uintptr_t{32512});
  // A window may be tagged only with no WS_CHILD style, no WS_EX_MDICHILD extended style, and a
  // name that is text or null. Each row goes through both the narrow and the wide overload.
  const struct {
    const char* what;
    uint32_t style, extendedStyle;
    const char* narrow;
    const char16_t* wide;
    bool tagged;
  } cases[] = {
      {"main window", kOverlapped, 0, "Game", u"Game", true},
      {"dialog or message box", kPopupDialog, 0, "Save?", u"Save?", true},
      {"unnamed top-level window", kOverlapped, 0, nullptr, nullptr, true},
      {"a button of a dialog", kButton, 0, "Cancel", u"Cancel", false},
      {"a child with no name", kButton, 0, nullptr, nullptr, false},
      {"a document window inside the main one", kOverlapped, kMdiChild, "Doc", u"Doc", false},
      {"an icon static by resource number", 0x50000003, 0, iconNarrow, iconWide, false},
      {"a resource number on a top-level window", kOverlapped, 0, iconNarrow, iconWide, false},
      {"a number in place of the name", kOverlapped, 0, numberNarrow, numberWide, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CreationMayTag(c.style, c.extendedStyle, c.narrow), c.tagged) << c.what;
    EXPECT_EQ(CreationMayTag(c.style, c.extendedStyle, c.wide), c.tagged) << c.what;
  }
  // SetWindowText on a child sets a control's text, never a title.
  EXPECT_TRUE(IsTopLevelStyle(kOverlapped));
  EXPECT_TRUE(IsTopLevelStyle(kPopupDialog));
  EXPECT_FALSE(IsTopLevelStyle(kButton));
}

// What the window gets whole, whatever the ANSI code page lacks: the narrow
// form of the tagged title (with " by Orvan/tolmek5521") as UTF-16.
TEST(NarrowTitleDecision, WideTitleKeepsWhatTheCodePageLacks) {
  // 游戏标题 and 汉化组: Shift-JIS lacks 戏, 标, 题, 汉 and 组.
  const IniSettings settings = Settings(
      "[WINDOW]\nWINDOWNAME=\xE6\xB8\xB8\xE6\x88\x8F\xE6\xA0\x87\xE9\xA2\x98\n"
      "[STARTMESSAGE]\nMODELTYPE=\xE6\xB1\x89\xE5\x8C\x96\xE7\xBB\x84\n");
  // The full UTF-16 title, credit name included, which wideTitle must carry in every code page,
  // even 1252 where none of these characters exist.
  const std::u16string whole =
      u"\u6E38\u620F\u6807\u9898 \u6C49\u5316\u7EC4\u673A\u7FFB by Orvan/tolmek5521";
  for (unsigned codePage : {932u, 936u, 1252u}) {
    SCOPED_TRACE(codePage);
    g_codePage = codePage;
    const NarrowTitleDecision created = DecideCreateWindowExA(settings, "Other", &CountingCodePage);
    ASSERT_TRUE(created.replace);
    EXPECT_EQ(created.wideTitle, whole);
    EXPECT_EQ(created.lines, Lines{"change to 游戏标题 汉化组" + kSuffixShown});
    // The text hook still compares in the code page: the title's own bytes there.
    const std::string known = GbkToCodePage("\xD3\xCE\xCF\xB7\xB1\xEA\xCC\xE2", codePage);
    // The known title's GBK bytes converted to this code page, '?' where it lacks a character, are
    // what the game would pass, so the comparison still succeeds.
    const NarrowTitleDecision set = DecideSetWindowTextA(settings, known.c_str(), &CountingCodePage);
    ASSERT_TRUE(set.replace);
    EXPECT_EQ(set.wideTitle, whole);
    // The narrow title is composed in GBK and converted to the code page as a whole, so characters
    // the code page lacks become '?' in title while wideTitle keeps them.
    EXPECT_EQ(set.title, GbkToCodePage(ComposeTaggedTitle("\xD3\xCE\xCF\xB7\xB1\xEA\xCC\xE2",
                                                          "\xBA\xBA\xBB\xAF\xD7\xE9")
                                           .c_str(),
                                       codePage));
  }
}

TEST(ComposeTaggedTitle, TheGroupsCreditInPlaceOfTheBuiltInOne) {
  // With a credit present, the non-empty parts are joined by single spaces and no built-in suffix
  // follows: "Game", "" and "Group" give "Game Group". An empty credit drops the mark entirely,
  // leaving "Game M" or "Game".
  const struct {
    const char* what;
    std::string known, label;
    std::optional<std::string> credit;
    std::string narrow;
  } cases[] = {
      {"absent: the built-in suffix", "Game", "M", std::nullopt, "Game M" + kSuffix},
      {"set", "Game", "M", std::string("Group"), "Game M Group"},
      {"set, empty label", "Game", "", std::string("Group"), "Game Group"},
      {"empty: no mark", "Game", "M", std::string(""), "Game M"},
      {"empty, empty label: the known title alone", "Game", "", std::string(""), "Game"},
      {"empty known title", "", "M", std::string("Group"), "M Group"},
      {"all empty", "", "", std::string(""), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ComposeTaggedTitle(c.known, c.label, c.credit), c.narrow);
    std::optional<std::u16string> wideCredit;
    // ASCII strings widen unit by unit, so both forms can share one expected string.
    if (c.credit) wideCredit = std::u16string(c.credit->begin(), c.credit->end());
    const std::u16string wide = ComposeTaggedTitleW(
        std::u16string(c.known.begin(), c.known.end()),
        std::u16string(c.label.begin(), c.label.end()), wideCredit);
    // Only the absent-credit case differs, because the wide form then adds the two-unit mark
    // rather than the narrow 24-byte suffix.
    EXPECT_EQ(wide, c.credit ? std::u16string(c.narrow.begin(), c.narrow.end())
                             : u"Game M" + kMark);
  }
}

TEST(CreditOf, AbsentSetOrEmptyInEveryHook) {
  // 汉化组 ("translation group"), UTF-8 in the file, GBK as held.
  const std::string group = "\xE6\xB1\x89\xE5\x8C\x96\xE7\xBB\x84";
  const std::u16string groupWide = u"\u6C49\u5316\u7EC4";
  // Each case drives all four deciders from one CreditOf value, checking both narrow titles and
  // both wide ones.
  const struct {
    const char* what;
    std::string creditLine;
    std::optional<std::string> held;
    std::string narrowShown;   // the narrow hooks' title, as the console shows it
    std::u16string wide;       // the wide hooks' title
  } cases[] = {
      {"absent", "", std::nullopt, "Game M" + kSuffixShown, u"Game M" + kMark},
      {"set", "CREDIT=" + group + "\n", std::string("\xBA\xBA\xBB\xAF\xD7\xE9"),
       "Game M 汉化组", u"Game M " + groupWide},
      {"set with blanks around", "CREDIT= \t" + group + " \n",
       std::string("\xBA\xBA\xBB\xAF\xD7\xE9"), "Game M 汉化组", u"Game M " + groupWide},
      {"empty", "CREDIT=\n", std::string(""), "Game M", u"Game M"},
      {"blank", "CREDIT=  \n", std::string(""), "Game M", u"Game M"},
  };
  // The held credit is GBK, so the narrow titles are read back through code page 936.
  g_codePage = 936;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const IniSettings settings = Settings("[WINDOW]\nWINDOWNAME=Game\n" + c.creditLine +
                                          "[STARTMESSAGE]\nMODELTYPE=M\n");
    // CREDIT is trimmed of spaces and tabs. Empty or blank gives an empty credit, which drops the
    // mark, while a missing key gives nullopt and the built-in suffix.
    EXPECT_EQ(CreditOf(settings), c.held);
    const NarrowTitleDecision created = DecideCreateWindowExA(settings, "x", &CountingCodePage);
    EXPECT_EQ(created.lines, Lines{"change to " + c.narrowShown});
    EXPECT_EQ(CodePageToUtf8(created.title, 936), c.narrowShown);
    // wideTitle holds the narrow title's characters in UTF-16, so it reads the same as the console
    // line.
    EXPECT_EQ(WideToUtf8(created.wideTitle), c.narrowShown);
    const NarrowTitleDecision set = DecideSetWindowTextA(settings, "Game", &CountingCodePage);
    EXPECT_EQ(CodePageToUtf8(set.title, 936), c.narrowShown);
    // The wide deciders put the credit, in UTF-16, where the two-unit mark would otherwise go.
    EXPECT_EQ(DecideCreateWindowExW(settings, u"x").title, c.wide);
    EXPECT_EQ(DecideSetWindowTextW(settings, u"Game").title, c.wide);
  }
  // The key belongs to WINDOW: elsewhere it is no credit.
  EXPECT_EQ(CreditOf(Settings("[STARTMESSAGE]\nCREDIT=x\n")), std::nullopt);
}
