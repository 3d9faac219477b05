/*
 * Checks RewriteFontRequest, the decision taken on a CreateFont call's arguments, in its narrow
 * form (given the game's code page) and its wide form. Each table case turns hook.ini text into
 * settings and runs them along two paths. One path uses the settings table with a counted, lazy
 * source for the match test. The other uses the cached FontView of one snapshot. Both paths must
 * give the same verdict, log, arguments and face. Further tests pin scaling that follows the sign,
 * conversion and cutting of configured face names, a null face, the line logged after creation,
 * and how FontViewOf keeps one view per snapshot.
 */
#include "fonts/parameter_request.h"

#include <gtest/gtest.h>

#include <string>

#include "encoding/code_pages.h"
#include "fonts/tests/settings_text.h"
#include "settings/ini_settings.h"

namespace {

// A Japanese game: narrow faces are in code page 932.
constexpr unsigned kGameCodePage = kCodePageShiftJis;

// The narrow form needs the code page to read and write face bytes; the wide overload below takes
// none.
FontDecision Rewrite(const FontRequest& r, const IniSettings& s, const SettingsSource& read) {
  return RewriteFontRequest(r, s, read, kGameCodePage);
}
FontDecisionW Rewrite(const FontRequestW& r, const IniSettings& s, const SettingsSource& read) {
  return RewriteFontRequest(r, s, read);
}

// Every argument gets a distinct non-default value, so a rewrite that touches the wrong field
// shows up. cHeight is negative so that scaling has to keep the sign.
template <class Char>
BasicFontRequest<Char> Request(const Char* face) {
  BasicFontRequest<Char> r;
  r.cHeight = -13;
  r.cWidth = 7;
  r.cEscapement = 30;
  r.cOrientation = 5;
  r.cWeight = 400;
  r.bItalic = 1;
  r.bUnderline = 2;
  r.bStrikeOut = 3;
  r.iCharSet = 128;
  r.iOutPrecision = 4;
  r.iClipPrecision = 6;
  r.iQuality = 7;
  r.iPitchAndFamily = 49;
  r.pszFaceName = face;
  return r;
}

// Compares all thirteen numeric arguments, and compares the face by pointer identity rather than
// by the text it points to.
template <class Char>
void ExpectSameArguments(const BasicFontRequest<Char>& a, const BasicFontRequest<Char>& b,
                         const char* what) {
  EXPECT_EQ(a.cHeight, b.cHeight) << what;
  EXPECT_EQ(a.cWidth, b.cWidth) << what;
  EXPECT_EQ(a.cEscapement, b.cEscapement) << what;
  EXPECT_EQ(a.cOrientation, b.cOrientation) << what;
  EXPECT_EQ(a.cWeight, b.cWeight) << what;
  EXPECT_EQ(a.bItalic, b.bItalic) << what;
  EXPECT_EQ(a.bUnderline, b.bUnderline) << what;
  EXPECT_EQ(a.bStrikeOut, b.bStrikeOut) << what;
  EXPECT_EQ(a.iCharSet, b.iCharSet) << what;
  EXPECT_EQ(a.iOutPrecision, b.iOutPrecision) << what;
  EXPECT_EQ(a.iClipPrecision, b.iClipPrecision) << what;
  EXPECT_EQ(a.iQuality, b.iQuality) << what;
  EXPECT_EQ(a.iPitchAndFamily, b.iPitchAndFamily) << what;
  EXPECT_EQ(a.pszFaceName, b.pszFaceName) << what;
}

// The closing line of every log whose request goes on; the no-match case ends with its own line
// instead.
const char kDone[] = "Change Font: Sucessful!\n\n";
// The request dump holds only height, width, weight, face, output precision and pitch-and-family,
// in this order; only the header differs between the narrow and wide forms.
const char kRequestLogA[] =
    "Create font info:\ncHeight: -13\ncWidth: 7\ncWeight: 400\npszFaceName: MS Gothic\n"
    "iOutPrecision: 4\niPitchAndFamily: 49\n\n";
const char kRequestLogW[] =
    "CreateFontW info:\ncHeight: -13\ncWidth: 7\ncWeight: 400\npszFaceName: MS Gothic\n"
    "iOutPrecision: 4\niPitchAndFamily: 49\n\n";

// Expected changes against Request(); untouched fields keep the request's values.
struct Case {
  const char* what;
  std::string ini;
  // False only when the condition section rejects the request; the arguments are then not
  // compared.
  bool changed;
  int32_t height, width, escapement, weight;
  // 134 where CHANGECHARSET applies, the tunnel's value where TUNNEL is on without it, otherwise
  // the request's 128.
  uint32_t charSet;
  const char* face;  // null: the caller's face pointer goes on
  std::string logA, logW;
};

// Worked numbers: 150% of -13 is -19.5 and 50% of 7 is 3.5, kept as -19 and 3. A switch acts only
// at exactly 1, so the values of 2 leave everything as it was. The condition step writes the
// configured condition face before anything else, or -1 when the section names none, as in the
// no-match and in-order cases.
const Case kCases[] = {
    {"no settings", "", true, -13, 7, 30, 400, 128, nullptr, kDone, kDone},
    {"switches only at 1", "[FONT]\nCHANGEFONT=2\nFONTNAME=X\nCHANGECHARSET=2\nPRINTINFO=2\n", true,
     -13, 7, 30, 400, 128, nullptr, kDone, kDone},
    {"CHANGEFONT without FONTNAME", "[FONT]\nCHANGEFONT=1\n", true, -13, 7, 30, 400, 128, "",
     std::string("Try to use font .\n") + kDone, std::string("Try to use font .\n") + kDone},
    {"face and charset", "[FONT]\nCHANGEFONT=1\nFONTNAME=SimHei\nCHANGECHARSET=1\n", true, -13, 7,
     30, 400, 134, "SimHei",
     std::string("Try to use font SimHei.\nChange Charset sucess!\n") + kDone,
     std::string("Try to use font SimHei.\nChange Charset sucess!\n") + kDone},
    // The tunnel: DEFAULT_CHARSET, so the system keeps the face; the GBK way keeps 134.
    {"tunnel", "[FONT]\nCHANGEFONT=1\nFONTNAME=SimHei\n[TEXT]\nTUNNEL=1\n", true, -13, 7, 30, 400, 1,
     "SimHei", std::string("Try to use font SimHei.\n") + kDone,
     std::string("Try to use font SimHei.\n") + kDone},
    {"tunnel and the GBK way", "[FONT]\nCHANGECHARSET=1\n[TEXT]\nTUNNEL=1\n", true, -13, 7, 30, 400,
     134, nullptr, std::string("Change Charset sucess!\n") + kDone,
     std::string("Change Charset sucess!\n") + kDone},
    {"scales truncate toward zero", "[FONT]\nHeightScaleFactor=150\nWidthScaleFactor=50\n", true,
     -19, 3, 30, 400, 128, nullptr, kDone, kDone},
    {"rotate turns the escapement only", "[FONT]\nrotate=900\n", true, -13, 7, 900, 400, 128,
     nullptr, kDone, kDone},
    {"cWeight 0 is passed", "[FONT]\ncWeight=0\n", true, -13, 7, 30, 0, 128, nullptr, kDone, kDone},
    {"request log", "[FONT]\nPRINTINFO=1\n", true, -13, 7, 30, 400, 128, nullptr,
     std::string(kRequestLogA) + kDone, std::string(kRequestLogW) + kDone},
    {"no match keeps the caller's values",
     "[FONT]\nConditCHANGEFONT=1\nCHANGEFONT=1\nFONTNAME=X\nCHANGECHARSET=1\n"
     "HeightScaleFactor=150\nWidthScaleFactor=50\ncWeight=700\nrotate=900\n"
     "[ConditCHANGEFONT]\nCHEIGHT=20\n",
     false, -13, 7, 30, 400, 128, nullptr, "-1FONT NOT CHANGE!\n\n", "-1FONT NOT CHANGE!\n\n"},
    {"match rewrites", "[FONT]\nConditCHANGEFONT=1\ncWeight=700\n[ConditCHANGEFONT]\nCHEIGHT=-13\n"
     "FONTNAME=MS Gothic\n", true, -13, 7, 30, 700, 128, nullptr,
     std::string("MS Gothic") + kDone, std::string("MS Gothic") + kDone},
    {"switch 2 skips the test", "[FONT]\nConditCHANGEFONT=2\n[ConditCHANGEFONT]\nCHEIGHT=20\n", true,
     -13, 7, 30, 400, 128, nullptr, kDone, kDone},
    {"everything logged in order",
     "[FONT]\nPRINTINFO=1\nConditCHANGEFONT=1\nCHANGEFONT=1\nFONTNAME=SimSun\nCHANGECHARSET=1\n",
     true, -13, 7, 30, 400, 134, "SimSun",
     std::string(kRequestLogA) + "-1Try to use font SimSun.\nChange Charset sucess!\n" + kDone,
     std::string(kRequestLogW) + "-1Try to use font SimSun.\nChange Charset sucess!\n" + kDone},
};

// The same decision, taken from a prepared FontView instead of the settings table and a source.
FontDecision RewriteOnView(const FontRequest& r, const FontView& view) {
  return RewriteFontRequest(r, view, kGameCodePage);
}
FontDecisionW RewriteOnView(const FontRequestW& r, const FontView& view) {
  return RewriteFontRequest(r, view);
}

template <class Char>
void CheckCase(const Case& c, const Char* face, const std::string& expectedLog) {
  const BasicFontRequest<Char> request = Request(face);
  int loads = 0;
  const std::string ini = c.ini;
  const SettingsSource read = SameText(ini);
  // The counting source shows when the match test reads the file: exactly once when
  // ConditCHANGEFONT is 1, and never otherwise, even at switch value 2.
  const auto onTable = Rewrite(request, Settings(ini), [&] {
    ++loads;
    return read();
  });
  EXPECT_EQ(loads, Settings(ini).GetInt("FONT", "ConditCHANGEFONT", 0) == 1 ? 1 : 0) << c.what;
  // The hooks decide on the values read out of their snapshot once.
  const auto onView = RewriteOnView(request, *FontViewOf(read()));
  // Both paths are held to the same expectations, so the table and the view cannot drift apart
  // unnoticed.
  for (const auto* decision : {&onTable, &onView}) {
    EXPECT_EQ(decision->changed, c.changed) << c.what;
    EXPECT_EQ(decision->log, expectedLog) << c.what;
    // Only a font whose character set the tunnel changed is read for the game.
    EXPECT_EQ(decision->readsForGame, c.changed && c.charSet == kTunnelCharSet) << c.what;
    // A rejected request keeps the caller's arguments, so only the verdict is checked.
    if (!c.changed) {
      EXPECT_EQ(decision->condition, ConditionVerdict::NotMatched) << c.what;
      continue;
    }
    // Starts from the request and sets only the fields a case may change; orientation and the rest
    // must come through untouched.
    BasicFontRequest<Char> expected = request;
    expected.cHeight = c.height;
    expected.cWidth = c.width;
    expected.cEscapement = c.escapement;
    expected.cWeight = c.weight;
    expected.iCharSet = c.charSet;
    ExpectSameArguments(decision->request, expected, c.what);
    if (c.face) {
      ASSERT_TRUE(decision->replacedFace) << c.what;
      const std::string ascii = c.face;
      EXPECT_EQ(*decision->replacedFace, std::basic_string<Char>(ascii.begin(), ascii.end()))
          << c.what;
      // Face() must return the replacement's own buffer, not a copy of the text.
      EXPECT_EQ(decision->Face(), decision->replacedFace->c_str()) << c.what;
    } else {
      EXPECT_FALSE(decision->replacedFace) << c.what;
      // Without a replacement the caller's pointer is passed on unchanged.
      EXPECT_EQ(decision->Face(), face) << c.what;
    }
  }
}

}  // namespace

TEST(RewriteFontRequest, TableOfSettingsInBothForms) {
  // Every case runs in both forms, each with its own expected log, because the narrow and wide
  // dumps differ in their header.
  for (const Case& c : kCases) {
    CheckCase<char>(c, "MS Gothic", c.logA);
    CheckCase<char16_t>(c, u"MS Gothic", c.logW);
  }
}

TEST(RewriteFontRequest, ScalingFollowsTheSignOfEachValue) {
  // Scaling multiplies by the factor over 100 and truncates toward zero: 20 at 150% becomes 30, -7
  // at 50% becomes -3 and a zero width stays 0. The largest int32 height is expected back as it is
  // rather than wrapped.
  struct Case {
    int32_t height, width, expectedHeight, expectedWidth;
  } cases[] = {{20, 0, 30, 0}, {-13, -7, -19, -3}, {2147483647, 7, 2147483647, 3}};
  const IniSettings settings = Settings("[FONT]\nHeightScaleFactor=150\nWidthScaleFactor=50\n");
  for (const Case& c : cases) {
    FontRequest r = Request<char>("F");
    r.cHeight = c.height;
    r.cWidth = c.width;
    // An empty source is enough because no condition switch is set.
    const FontDecision d = Rewrite(r, settings, SameText(""));
    EXPECT_EQ(d.request.cHeight, c.expectedHeight);
    EXPECT_EQ(d.request.cWidth, c.expectedWidth);
  }
}

TEST(RewriteFontRequest, WideFormReadsTheGbkNameAsShiftJis) {
  // 啊 is B0 A1 in GBK: two half-width katakana when read as Shift-JIS.
  const IniSettings settings = Settings("[FONT]\nCHANGEFONT=1\nFONTNAME=\xE5\x95\x8A\n");
  // The wide form takes no code page, yet it reads the name's GBK bytes as Shift-JIS; the replaced
  // face therefore holds what those bytes mean in code page 932.
  const FontDecisionW wide = Rewrite(Request<char16_t>(u"F"), settings, SameText(""));
  ASSERT_TRUE(wide.replacedFace);
  EXPECT_EQ(*wide.replacedFace, u"\uFF70\uFF61");
  // The wide log shows the replaced face, not the configured text.
  EXPECT_EQ(wide.log, std::string("Try to use font \xEF\xBD\xB0\xEF\xBD\xA1.\n") + kDone);
  // The narrow form passes the GBK bytes on as they are; the console shows 啊.
  const FontDecision narrow = Rewrite(Request<char>("F"), settings, SameText(""));
  EXPECT_EQ(*narrow.replacedFace, "\xB0\xA1");
  EXPECT_EQ(narrow.log, std::string("Try to use font \xE5\x95\x8A.\n") + kDone);
}

TEST(RewriteFontRequest, OverLongNamesFitTheFaceBuffer) {
  std::string utf8 = "a";
  std::string gbk = "a";
  // One ASCII letter and thirty two-byte characters make 61 GBK bytes, more than the 49 the face
  // keeps.
  for (int i = 0; i < 30; ++i) {
    utf8 += "\xE5\x95\x8A";
    gbk += "\xB0\xA1";
  }
  const IniSettings settings = Settings("[FONT]\nCHANGEFONT=1\nFONTNAME=" + utf8 + "\n");
  const FontDecision narrow = Rewrite(Request<char>("F"), settings, SameText(""));
  // The first 49 bytes are the letter and 24 whole characters; the cut applies to the face only,
  // not to the log.
  EXPECT_EQ(*narrow.replacedFace, gbk.substr(0, 49));
  // The log shows the name as configured.
  EXPECT_EQ(narrow.log, "Try to use font " + utf8 + ".\n" + kDone);
  const FontDecisionW wide = Rewrite(Request<char16_t>(u"F"), settings, SameText(""));
  // The wide face is likewise cut to 49 code units, and its start matches the Shift-JIS reading in
  // the test above.
  EXPECT_EQ(wide.replacedFace->size(), 49u);
  EXPECT_EQ(wide.replacedFace->substr(0, 3), u"a\uFF70\uFF61");
}

TEST(RewriteFontRequest, AbsentFaceIsLoggedAndTestedDefinedly) {
  // The condition section names an empty face, and a null caller face passes that test.
  const std::string ini = "[FONT]\nPRINTINFO=1\nConditCHANGEFONT=1\n[ConditCHANGEFONT]\nFONTNAME=\n";
  const FontDecision narrow =
      Rewrite(Request<char>(nullptr), Settings(ini), SameText(ini));
  EXPECT_TRUE(narrow.changed);
  // No face switch is on, so the null goes on to the caller; the dump writes (null) instead of
  // reading through it. The empty condition face adds nothing before kDone.
  EXPECT_EQ(narrow.Face(), nullptr);
  EXPECT_EQ(narrow.log,
            "Create font info:\ncHeight: -13\ncWidth: 7\ncWeight: 400\npszFaceName: (null)\n"
            "iOutPrecision: 4\niPitchAndFamily: 49\n\n" + std::string(kDone));
  const FontDecisionW wide =
      Rewrite(Request<char16_t>(nullptr), Settings(ini), SameText(ini));
  EXPECT_TRUE(wide.changed);
  EXPECT_EQ(wide.Face(), nullptr);
  EXPECT_EQ(wide.log,
            "CreateFontW info:\ncHeight: -13\ncWidth: 7\ncWeight: 400\npszFaceName: (null)\n"
            "iOutPrecision: 4\niPitchAndFamily: 49\n\n" + std::string(kDone));
}

TEST(AppendCreatedFace, TheLineAfterCreation) {
  FontLog log;
  // Takes the log, the face asked for, the character set and the face GDI selected; each goes out
  // as UTF-8 in two lines, each line followed by an empty one.
  AppendCreatedFace(&log, u"SimSun", 1, u"SimSun");
  EXPECT_EQ(log, "The font is SimSun now.\n\nCharacter set 1; GDI selected SimSun.\n\n");
  // Any face shows as the characters it is: 微软雅黑 passed over for ＭＳ ゴシック.
  log.clear();
  AppendCreatedFace(&log, u"\u5FAE\u8F6F\u96C5\u9ED1", 128, u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF");
  EXPECT_EQ(log,
            "The font is \xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91 now.\n\nCharacter set 128; "
            "GDI selected \xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83"
            "\xE3\x82\xAF.\n\n");
}

TEST(RewriteFontRequest, TheGamesNarrowFaceShowsAsTheCharactersItIs) {
  // ＭＳ ゴシック in Shift-JIS, as a Japanese game passes it to CreateFontA.
  const char sjis[] = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";
  // In the dump, the narrow face is decoded with the game's code page rather than copied as raw
  // bytes.
  const FontDecision d = Rewrite(Request<char>(sjis), Settings("[FONT]\nPRINTINFO=1\n"), SameText(""));
  EXPECT_NE(d.log.find("pszFaceName: \xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7"
                       "\xE3\x83\x83\xE3\x82\xAF\n"),
            std::string::npos)
      << d.log;
}

// The view of a snapshot is read out once and kept while the snapshot is the
// same; a new snapshot (an edited file) or none at all gets its own values.
TEST(FontViewOf, OneViewPerSnapshotWithTheSnapshotsValues) {
  // Each SameText call builds its own table, so these two snapshots are distinct.
  const HookIniSnapshot first = SameText("[FONT]\nCHANGEFONT=1\nFONTNAME=SimSun\n")();
  const auto view = FontViewOf(first);
  // The same snapshot yields the same view pointer, so its values are read out only once.
  EXPECT_EQ(FontViewOf(first), view);
  EXPECT_TRUE(view->font.changeFace);
  EXPECT_EQ(view->font.faceName, "SimSun");

  const HookIniSnapshot edited = SameText("[FONT]\nCHANGEFONT=1\nFONTNAME=SimHei\n")();
  EXPECT_EQ(FontViewOf(edited)->font.faceName, "SimHei");
  // A view for the edited file leaves the first snapshot's view as it was.
  EXPECT_EQ(FontViewOf(first)->font.faceName, "SimSun");

  // Without a snapshot the view holds the defaults: no face change, a 100 percent height and -1 as
  // the condition face.
  const auto missing = FontViewOf(nullptr);
  EXPECT_FALSE(missing->font.changeFace);
  EXPECT_EQ(missing->font.heightScale, 100);
  EXPECT_EQ(missing->conditions.wanted, "-1");
}
