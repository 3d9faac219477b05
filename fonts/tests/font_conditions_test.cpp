/*
 * Tests the match test of section ConditCHANGEFONT. Each case loads a section body into a fresh
 * settings table, reads the conditions out, and checks one request's height, width, weight and
 * face against them, narrow and wide. Further tests check what the match test writes to the log
 * and how a null face is treated.
 */
#include "fonts/font_conditions.h"

#include <gtest/gtest.h>

#include <string>

#include "encoding/code_pages.h"
#include "settings/ini_settings.h"

namespace {

// The conditions as a hook reads them out of hook.ini.
FontConditions Conditions(const std::string& body) {
  // A fresh table per case keeps one case's keys from reaching the next.
  IniSettings settings;
  settings.LoadFromText("[ConditCHANGEFONT]\n" + body);
  return ReadFontConditions(settings);
}

struct Request {
  int32_t height, width, weight;
};

// One request against one section, in both forms; the wide form gets the
// same face as UTF-16 (ASCII faces only here).
struct Case {
  const char* what;
  std::string section;
  Request request;
  const char* face;
  bool matches;
};

// Copies each char into one char16_t unit, which gives the same characters only when every byte is
// below 0x80.
std::u16string Widen(const char* ascii) { return std::u16string(ascii, ascii + std::string(ascii).size()); }

// Cases mostly come in pairs: a key with a request that passes, then one that fails. An unset key
// reads as -1, meaning no condition, so an empty section accepts any size; the face -1 is still
// rejected there. -1 in FONTNAME waives the face test, while in NFONTNAME it is an ordinary
// excluded name. A non-numeric value reads as 0. Faces compare whole and with case, so a prefix or
// a different case fails.
const Case kCases[] = {
    {"empty section matches", "", {20, 0, 400}, "SimSun", true},
    {"empty section rejects the face -1", "", {20, 0, 400}, "-1", false},
    {"CHEIGHT", "CHEIGHT=20\nCHEIGHT2=24\n", {20, 0, 400}, "F", true},
    {"CHEIGHT2", "CHEIGHT=20\nCHEIGHT2=24\n", {24, 0, 400}, "F", true},
    {"other height", "CHEIGHT=20\nCHEIGHT2=24\n", {22, 0, 400}, "F", false},
    {"no sign folding", "CHEIGHT=20\nCHEIGHT2=24\n", {-20, 0, 400}, "F", false},
    {"CHEIGHT3", "CHEIGHT=20\nCHEIGHT3=-16\n", {-16, 0, 400}, "F", true},
    {"CHEIGHT off, CHEIGHT2 ignored", "CHEIGHT=-1\nCHEIGHT2=24\n", {31, 0, 400}, "F", true},
    {"NCHEIGHT rejects", "NCHEIGHT=16\n", {16, 0, 400}, "F", false},
    {"NCHEIGHT absent keeps -1", "", {-1, 0, 400}, "F", true},
    {"NCWEIGHT rejects bold", "NCWEIGHT=700\n", {16, 0, 700}, "F", false},
    {"NCWEIGHT keeps normal", "NCWEIGHT=700\n", {16, 0, 400}, "F", true},
    {"CWEIGHT", "CWEIGHT=700\n", {16, 0, 400}, "F", false},
    {"CWIDTH", "CWIDTH=8\n", {16, 8, 400}, "F", true},
    {"CWIDTH other", "CWIDTH=8\n", {16, 0, 400}, "F", false},
    {"NCWIDTH", "NCWIDTH=0\n", {16, 0, 400}, "F", false},
    {"text number reads as 0", "CWIDTH=abc\n", {16, 0, 400}, "F", true},
    {"FONTNAME exact", "FONTNAME=SimSun\n", {16, 0, 400}, "SimSun", true},
    {"FONTNAME case", "FONTNAME=SimSun\n", {16, 0, 400}, "simsun", false},
    {"FONTNAME no prefix", "FONTNAME=SimSun\n", {16, 0, 400}, "SimSun Bold", false},
    {"FONTNAME empty lets only empty", "FONTNAME=\n", {16, 0, 400}, "", true},
    {"FONTNAME empty rejects others", "FONTNAME=\n", {16, 0, 400}, "F", false},
    {"NFONTNAME empty rejects empty", "NFONTNAME=\n", {16, 0, 400}, "", false},
    {"NFONTNAME empty keeps others", "NFONTNAME=\n", {16, 0, 400}, "F", true},
    {"NFONTNAME -1 has no exemption", "NFONTNAME=-1\n", {16, 0, 400}, "-1", false},
    {"FONTNAME -1 is the exemption", "FONTNAME=-1\n", {16, 0, 400}, "Any", true},
    {"all eight at once", "CHEIGHT=16\nCWEIGHT=400\nCWIDTH=0\nFONTNAME=F\nNCHEIGHT=12\n"
                          "NCWEIGHT=700\nNCWIDTH=9\nNFONTNAME=G\n", {16, 0, 400}, "F", true},
};

}  // namespace

TEST(MatchesFontConditions, TableOfRequestsInBothForms) {
  for (const Case& c : kCases) {
    const FontConditions conditions = Conditions(c.section);
    FontLog log;
    const Request& r = c.request;
    EXPECT_EQ(MatchesFontConditions(conditions, r.height, r.width, r.weight, c.face, &log),
              c.matches) << c.what << " (narrow)";
    const std::u16string wide = Widen(c.face);
    EXPECT_EQ(MatchesFontConditions(conditions, r.height, r.width, r.weight, wide.c_str(), &log),
              c.matches) << c.what << " (wide)";
  }
}

TEST(MatchesFontConditions, LogsTheConvertedConditionFaceWithoutLineEnd) {
  FontLog log;
  // With an empty section the condition face is -1, and each call appends it with no line end, so
  // two calls leave "-1-1".
  MatchesFontConditions(Conditions(""), 1, 1, 1, "x", &log);
  MatchesFontConditions(Conditions(""), 1, 1, 1, u"x", &log);
  EXPECT_EQ(log, "-1-1");

  // 游ゴシック: the narrow form logs and compares its Shift-JIS bytes.
  log.clear();
  const FontConditions yu = Conditions("FONTNAME=\xE6\xB8\xB8\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF\n");
  const char sjis[] = "\x9F\xE0\x83\x53\x83\x56\x83\x62\x83\x4E";
  const char16_t wide[] = u"\u6E38\u30B4\u30B7\u30C3\u30AF";
  // The one condition face is compared against the narrow bytes and the UTF-16 units alike; the
  // third call's different byte string does not match.
  EXPECT_TRUE(MatchesFontConditions(yu, 1, 1, 1, sjis, &log));
  EXPECT_TRUE(MatchesFontConditions(yu, 1, 1, 1, wide, &log));
  EXPECT_FALSE(MatchesFontConditions(yu, 1, 1, 1, "\xD3\xCE\xA5\xB4\xA5\xB7\xA5\xC3\xA5\xAF", &log));
  // Both show the face as the characters it is, three times.
  const std::string utf8 = "\xE6\xB8\xB8\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";
  // Each of the three calls logs the condition face as UTF-8, whether it matched or not.
  EXPECT_EQ(log, utf8 + utf8 + utf8);
}

TEST(MatchesFontConditions, AbsentFaceIsTestedAsTheEmptyName) {
  const char* const noFace = nullptr;
  const char16_t* const noWideFace = nullptr;
  struct Case {
    const char* section;
    bool matches;
  } cases[] = {{"", true}, {"FONTNAME=\n", true}, {"FONTNAME=F\n", false}, {"NFONTNAME=\n", false}};
  for (const Case& c : cases) {
    FontLog log;
    EXPECT_EQ(MatchesFontConditions(Conditions(c.section), 1, 1, 1, noFace, &log), c.matches)
        << c.section;
    EXPECT_EQ(MatchesFontConditions(Conditions(c.section), 1, 1, 1, noWideFace, &log), c.matches)
        << c.section;
  }
}
