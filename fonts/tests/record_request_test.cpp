/*
 * Checks RewriteLogFont, the decision taken on a LOGFONT record passed to CreateFontIndirect, in
 * its narrow form (code page 932) and its wide form. It also checks DecideCreateFontIndirect,
 * which keeps settings in a RecordHookTable from one load to the next. Table cases compare the
 * whole returned record byte for byte with the input, allowing changes only to height, width,
 * character set and face, and they require the input record itself to stay untouched. Further
 * tests pin truncation toward zero, cutting a name to the 32-unit face field on a character
 * boundary, an unterminated face field, sections a later load lacks, and overlapping calls while
 * the file is rewritten.
 */
#include "fonts/record_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "encoding/code_pages.h"
#include "fonts/tests/settings_text.h"

namespace {

// lfWidth 0 shows scaling leaving a zero at zero, and every field set here differs from the
// filler.
template <class Char>
BasicLogFont<Char> Record(const std::basic_string<Char>& face) {
  BasicLogFont<Char> r;
  std::memset(&r, 0x5A, sizeof r);  // every byte set, so a stray change shows
  r.lfHeight = -16;
  r.lfWidth = 0;
  r.lfEscapement = 30;
  r.lfOrientation = 5;
  r.lfWeight = 400;
  r.lfCharSet = 128;
  r.lfOutPrecision = 3;
  // Clearing the field before the copy leaves the name terminated, so the face must be shorter
  // than the field.
  std::memset(r.lfFaceName, 0, sizeof r.lfFaceName);
  std::copy(face.begin(), face.end(), r.lfFaceName);
  return r;
}

const char kDone[] = "Change Font: Sucessful!\n\n";

// A record decision changes only height, width, character set and face; the other fields must stay
// as Record set them.
struct Case {
  const char* what;
  std::string ini;
  bool changed;
  int32_t height, width;
  uint8_t charSet;
  const char* face;  // null: the caller's face
  std::string logA, logW;
};

// ScaleFactor counts tenths: 12 turns -16 into -19.2, kept as -19, and 15 gives -24. The
// CreateFont parameter keys have no effect on records. The narrow log writes the name right after
// "Try to Change Font to"; the wide log has no such line. The wide dump has an empty line where
// the narrow one shows iOutPrecision. The condition face comes first in the log, or -1 when the
// section names none.
const Case kCases[] = {
    {"no settings", "", true, -16, 0, 128, nullptr, kDone, kDone},
    {"ScaleFactor 12", "[FONT]\nScaleFactor=12\n", true, -19, 0, 128, nullptr, kDone, kDone},
    {"ScaleFactor 0", "[FONT]\nScaleFactor=0\n", true, 0, 0, 128, nullptr, kDone, kDone},
    {"ScaleFactor 10", "[FONT]\nScaleFactor=10\n", true, -16, 0, 128, nullptr, kDone, kDone},
    {"parameter keys do not apply",
     "[FONT]\nHeightScaleFactor=150\nWidthScaleFactor=50\ncWeight=700\nrotate=900\n", true, -16, 0,
     128, nullptr, kDone, kDone},
    {"CHANGEFONT without FONTNAME", "[FONT]\nCHANGEFONT=1\n", true, -16, 0, 128, "",
     std::string("Try to Change Font to\n") + kDone, kDone},
    {"all switches", "[FONT]\nCHANGEFONT=1\nFONTNAME=SimSun\nCHANGECHARSET=1\nScaleFactor=15\n", true,
     -24, 0, 134, "SimSun", std::string("Try to Change Font toSimSun\nChange Charset sucess!\n") + kDone,
     std::string("Change Charset sucess!\n") + kDone},
    {"tunnel", "[FONT]\nCHANGEFONT=1\nFONTNAME=SimSun\n[TEXT]\nTUNNEL=1\n", true, -16, 0, 1, "SimSun",
     std::string("Try to Change Font toSimSun\n") + kDone, kDone},
    {"tunnel and the GBK way", "[FONT]\nCHANGECHARSET=1\n[TEXT]\nTUNNEL=1\n", true, -16, 0, 134,
     nullptr, std::string("Change Charset sucess!\n") + kDone,
     std::string("Change Charset sucess!\n") + kDone},
    {"request log", "[FONT]\nPRINTINFO=1\n", true, -16, 0, 128, nullptr,
     std::string("CreateFontIndirectA info:\ncHeight: -16\ncWidth: 0\ncWeight: 400\n"
                 "pszFaceName: MS Mincho\niOutPrecision: 3\n\n") + kDone,
     std::string("CreateIndirectFontW info:\ncHeight: -16\ncWidth: 0\ncWeight: 400\n"
                 "pszFaceName: MS Mincho\n\n\n") + kDone},
    {"no match", "[FONT]\nConditCHANGEFONT=1\nCHANGEFONT=1\nFONTNAME=X\nScaleFactor=20\n"
     "CHANGECHARSET=1\n[ConditCHANGEFONT]\nNFONTNAME=MS Mincho\n",
     false, -16, 0, 128, nullptr, "-1FONT NOT CHANGE!\n\n", "-1FONT NOT CHANGE!\n\n"},
    {"narrow lines in order",
     "[FONT]\nPRINTINFO=1\nConditCHANGEFONT=1\nCHANGEFONT=1\nFONTNAME=SimSun\nCHANGECHARSET=1\n"
     "[ConditCHANGEFONT]\nFONTNAME=MS Mincho\n",
     true, -16, 0, 134, "SimSun",
     std::string("CreateFontIndirectA info:\ncHeight: -16\ncWidth: 0\ncWeight: 400\n"
                 "pszFaceName: MS Mincho\niOutPrecision: 3\n\n"
                 "MS MinchoTry to Change Font toSimSun\nChange Charset sucess!\n") + kDone,
     std::string("CreateIndirectFontW info:\ncHeight: -16\ncWidth: 0\ncWeight: 400\n"
                 "pszFaceName: MS Mincho\n\n\nMS MinchoChange Charset sucess!\n") + kDone},
};

// A Japanese game: narrow faces are in code page 932.
LogFontDecisionA Rewrite(const LogFontA& r, const IniSettings& s, const SettingsSource& read) {
  // 932 is the code page for reading and writing narrow face bytes; the wide overload needs none.
  return RewriteLogFont(r, s, read, kCodePageShiftJis);
}
LogFontDecisionW Rewrite(const LogFontW& r, const IniSettings& s, const SettingsSource& read) {
  return RewriteLogFont(r, s, read);
}

// Compares whole records with memcmp, so padding and untouched fields count too.
template <class Char>
void CheckCase(const Case& c, const std::string& expectedLog) {
  const std::string ascii = "MS Mincho";
  const BasicLogFont<Char> record = Record(std::basic_string<Char>(ascii.begin(), ascii.end()));
  BasicLogFont<Char> before;
  // A byte copy taken before the call, to prove the decision works on its own copy and leaves the
  // caller's record as it was.
  std::memcpy(&before, &record, sizeof record);
  const auto d = Rewrite(record, Settings(c.ini), SameText(c.ini));
  EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0) << c.what;
  EXPECT_EQ(d.changed, c.changed) << c.what;
  EXPECT_EQ(d.log, expectedLog) << c.what;
  EXPECT_EQ(d.readsForGame, c.changed && c.charSet == kTunnelCharSet) << c.what;
  // A rejected record is not compared; only the verdict and the log matter.
  if (!c.changed) return;
  BasicLogFont<Char> expected;
  std::memcpy(&expected, &record, sizeof record);
  expected.lfHeight = c.height;
  expected.lfWidth = c.width;
  expected.lfCharSet = c.charSet;
  // A configured face replaces the whole field and zeroes what follows the new name, just as
  // Record does.
  if (c.face) {
    const std::string face = c.face;
    std::memset(expected.lfFaceName, 0, sizeof expected.lfFaceName);
    std::copy(face.begin(), face.end(), expected.lfFaceName);
  }
  EXPECT_EQ(std::memcmp(&expected, &d.record, sizeof expected), 0) << c.what;
}

}  // namespace

TEST(RewriteLogFont, TableOfSettingsInBothForms) {
  // Each case runs in both character forms, each against its own expected log.
  for (const Case& c : kCases) {
    CheckCase<char>(c, c.logA);
    CheckCase<char16_t>(c, c.logW);
  }
}

// 1.5 times 13 is 19.5 and 1.5 times -7 is -10.5; both truncate toward zero, and width takes the
// same factor as height.
TEST(RewriteLogFont, ScalesTruncateTowardZero) {
  LogFontA r = Record<char>("F");
  r.lfHeight = 13;
  r.lfWidth = -7;
  const LogFontDecisionA d = Rewrite(r, Settings("[FONT]\nScaleFactor=15\n"), SameText(""));
  EXPECT_EQ(d.record.lfHeight, 19);
  EXPECT_EQ(d.record.lfWidth, -10);
}

TEST(RewriteLogFont, OverLongNamesFitTheFaceField) {
  std::string utf8 = "a";
  std::string gbk = "a";
  // One letter and twenty two-byte characters make 41 GBK bytes, against a field that keeps 31
  // units plus the terminator.
  for (int i = 0; i < 20; ++i) {
    utf8 += "\xE5\x95\x8A";
    gbk += "\xB0\xA1";
  }
  const std::string ini = "[FONT]\nCHANGEFONT=1\nFONTNAME=" + utf8 + "\n";
  const LogFontDecisionA a = Rewrite(Record<char>("F"), Settings(ini), SameText(""));
  // The 31 bytes are the letter and 15 whole characters, so this cut falls on a boundary.
  EXPECT_EQ(std::string(a.record.lfFaceName), gbk.substr(0, 31));
  // The cut name, as the characters it is: "a" and 15 of the 20 啊.
  EXPECT_EQ(a.log, "Try to Change Font to" + utf8.substr(0, 1 + 15 * 3) + "\n" + kDone);

  // With two letters first, a cut at 31 bytes would end halfway through a character, so the name
  // is cut to 30 bytes instead.
  const std::string shifted = "a" + utf8;  // cut would fall inside a character
  const LogFontDecisionA b = Rewrite(
      Record<char>("F"), Settings("[FONT]\nCHANGEFONT=1\nFONTNAME=" + shifted + "\n"), SameText(""));
  EXPECT_EQ(std::string(b.record.lfFaceName), ("a" + gbk).substr(0, 30));

  const LogFontDecisionW w = Rewrite(Record<char16_t>(u"F"), Settings(ini), SameText(""));
  // The wide field also keeps 31 units, with the terminator in its last element.
  EXPECT_EQ(std::u16string(w.record.lfFaceName).size(), 31u);
  EXPECT_EQ(w.record.lfFaceName[31], u'\0');
}

TEST(RewriteLogFont, FaceFieldWithoutZeroIsReadWithinTheField) {
  LogFontA r = Record<char>("");
  // All 32 bytes set and no terminator: the dump must stop at the field's end, as the 32 expected
  // Q's show.
  std::memset(r.lfFaceName, 'Q', sizeof r.lfFaceName);
  const LogFontDecisionA d = Rewrite(r, Settings("[FONT]\nPRINTINFO=1\n"), SameText(""));
  EXPECT_NE(d.log.find("pszFaceName: " + std::string(32, 'Q') + "\n"),
            std::string::npos);
}

TEST(DecideCreateFontIndirect, TableKeepsSectionsTheFileNoLongerNames) {
  // The table carries settings from one call to the next; ScaleFactor 20 doubles -16 to -32.
  RecordHookTable table;
  DecideCreateFontIndirect(&table, Record<char>("F"), SameText("[FONT]\nScaleFactor=20\n"), 932);
  // A later file without FONT still scales with the earlier load's section.
  const LogFontDecisionA d =
      DecideCreateFontIndirect(&table, Record<char>("F"), SameText("[OTHER]\nX=1\n"), 932);
  EXPECT_EQ(d.record.lfHeight, -32);
  // So does a missing file, which loads nothing.
  const LogFontDecisionA missing =
      DecideCreateFontIndirect(&table, Record<char>("F"), [] { return HookIniSnapshot(); }, 932);
  EXPECT_EQ(missing.record.lfHeight, -32);
}

// Overlapping calls while the file keeps changing: each call sees one whole
// load, so the scale is always one of the two values written.
TEST(DecideCreateFontIndirect, OverlappingCallsSeeWholeLoads) {
  // Per process: this test also runs in the ThreadSanitizer build, maybe at the same time.
  const std::string path =
      testing::TempDir() + "fonts_record_hook-" + std::to_string(getpid()) + ".ini";
  const std::string a = "[FONT]\nScaleFactor=20\nCHANGEFONT=1\nFONTNAME=SimSun\n";
  const std::string b = "[FONT]\nScaleFactor=30\nCHANGEFONT=1\nFONTNAME=SimHei\n";
  // A temporary file renamed over the path means readers see either the old file or the new one,
  // never a half-written one, so a mixed result could only come from the table.
  auto write = [&](const std::string& text) {
    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    std::rename(tmp.c_str(), path.c_str());
  };
  write(a);
  RecordHookTable table;
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  std::atomic<int> calls{0};
  // Each call reads the file anew, so loads race with the writer.
  const SettingsSource readFile = [&] { return ReadSettingsFile(path); };
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      while (!stop) {
        const LogFontDecisionA d =
            DecideCreateFontIndirect(&table, Record<char>("F"), readFile, 932);
        const std::string face = d.record.lfFaceName;
        // Scale and face must come from the same load: factor 20 goes with the first face at -32,
        // factor 30 with the second at -48.
        const bool ok = (d.record.lfHeight == -32 && face == "SimSun") ||
                        (d.record.lfHeight == -48 && face == "SimHei");
        if (!ok) ++bad;
        ++calls;
      }
    });
  }
  // 400 rewrites alternate, starting with b because i is 0, while the eight threads keep deciding.
  for (int i = 0; i < 400; ++i) write(i % 2 ? a : b);
  stop = true;
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(bad, 0);
  // At least one decision must have run, or a zero count of bad results would prove nothing.
  EXPECT_GT(calls, 0);
  std::remove(path.c_str());
}
