/*
 * Tests of IniSettings, each driven by a table of cases. They cover how ParseLine classifies one
 * line as ignored, a section header or an entry, how TrimBlanks trims, and how GetInt and
 * GetString read values loaded through LoadFromText. A bracketed name anywhere on a line makes it
 * a header, even inside a value or after a "#". Entries split at the first "=" and lose a "#"
 * comment. A lookup falls back to its default only when the section or key is absent.
 */
#include "settings/ini_settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using Kind = IniLineKind;

// One expected parse. Only kind is checked for an ignored line; nameOrKey is compared with a
// header's name or an entry's key, and value only for entries.
struct LineCase {
  std::string line;
  Kind kind;
  std::string nameOrKey;  // the section name of a header, the key of an entry
  std::string value;
};

// GBK characters whose second byte is "[" (0x5B) or "]" (0x5D): 乕 and 乚.
const std::string kGbkWithOpen = "\x81\x5B";
// The cases using these bytes show that the bracket search works byte by byte: the name runs from
// the byte after a "[" to the next "]", so the lead byte 0x81 before a "]" ends up inside the
// name.
const std::string kGbkWithClose = "\x81\x5D";

// A "#" as the first byte makes the line ignored, but a "#" after blanks does not, so " #
// [GLOBAL]" is a header. "[GLOBAL" with no "]" is ignored, while "a]b[c" is a header with the
// empty name.
TEST(IniSettingsParseLine, TableOfLines) {
  const LineCase cases[] = {
      {"", Kind::Ignored, "", ""},
      {"   ", Kind::Ignored, "", ""},
      {"# KEY=value", Kind::Ignored, "", ""},
      {"  # KEY=value", Kind::Ignored, "", ""},  // no "=" before the "#"
      {"# [GLOBAL]", Kind::Ignored, "", ""},
      {"KEY", Kind::Ignored, "", ""},
      {"=value", Kind::Ignored, "", ""},
      {" \t =value", Kind::Ignored, "", ""},
      {"[GLOBAL", Kind::Ignored, "", ""},

      {"[GLOBAL]", Kind::Section, "GLOBAL", ""},
      {"[ GLOBAL ]", Kind::Section, " GLOBAL ", ""},
      {"[Global]", Kind::Section, "Global", ""},
      {"x[GLOBAL]y", Kind::Section, "GLOBAL", ""},
      {"[GLOBAL] # start of the switches", Kind::Section, "GLOBAL", ""},
      {" # [GLOBAL]", Kind::Section, "GLOBAL", ""},  // headers count the comment too
      {"KEY=a[b]c", Kind::Section, "b", ""},
      {"KEY=value # see [FONT]", Kind::Section, "FONT", ""},
      {"[a[b]c]", Kind::Section, "a[b", ""},
      {"[]", Kind::Section, "", ""},
      {"a]b[c", Kind::Section, "", ""},  // "]" before "[": the empty name
      {"KEY=" + kGbkWithOpen + "x" + kGbkWithClose, Kind::Section, "x\x81", ""},
      {"KEY=" + kGbkWithOpen + "x]", Kind::Section, "x", ""},

      {"MODE = 1", Kind::Entry, "MODE", "1"},
      {"\tMODE\t=\t1 \t", Kind::Entry, "MODE", "1"},
      {"KEY=value # note", Kind::Entry, "KEY", "value"},
      {"KEY=value#note", Kind::Entry, "KEY", "value"},
      {"KEY=#note", Kind::Entry, "KEY", ""},
      {"KEY=", Kind::Entry, "KEY", ""},
      {"KEY=a=b", Kind::Entry, "KEY", "a=b"},
      {"A KEY = a value ", Kind::Entry, "A KEY", "a value"},
      {"KEY=\va\f", Kind::Entry, "KEY", "\va\f"},  // only spaces and tabs are blanks
      {"KEY=\xCB\xCE\xCC\xE5", Kind::Entry, "KEY", "\xCB\xCE\xCC\xE5"},

      // The first carriage return of the value goes, after trimming.
      {"KEY=a\r", Kind::Entry, "KEY", "a"},
      {"KEY=a \r", Kind::Entry, "KEY", "a "},
      {"KEY=\ra\rb", Kind::Entry, "KEY", "a\rb"},
      {"K\rEY=v", Kind::Entry, "K\rEY", "v"},
  };
  for (const LineCase& c : cases) {
    const IniLine got = IniSettings::ParseLine(c.line);
    EXPECT_EQ(got.kind, c.kind) << "line: " << c.line;
    if (c.kind == Kind::Section) {
      EXPECT_EQ(got.name, c.nameOrKey) << "line: " << c.line;
    } else if (c.kind == Kind::Entry) {
      EXPECT_EQ(got.key, c.nameOrKey) << "line: " << c.line;
      EXPECT_EQ(got.value, c.value) << "line: " << c.line;
    }
  }
}

TEST(TrimBlanks, OnlySpacesAndTabsAtBothEnds) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {" \t \t", ""}, {"  a b\t", "a b"}, {"\va\n", "\va\n"}, {"\t x", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimBlanks(c.first), c.second) << c.first;
}

// A value with no leading decimal digits, such as "abc" or "0x10", reads as 0 rather than the
// default 555. Out-of-range values clamp, so "99999999999" gives INT32_MAX.
TEST(IniSettingsGetInt, LeadingDecimalIntegerOfTheValue) {
  const std::pair<std::string, int32_t> cases[] = {
      {"1", 1},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"-1", -1},
      {"+7", 7},
      {"0x10", 0},
      {"007", 7},
      {"1 2", 1},
      {"+-1", 0},
      {"- 1", 0},
      {" \t\v\f 42", 42},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"99999999999", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-99999999999", INT32_MIN},
      {"123456789012345678901234567890", INT32_MAX},
  };
  for (const auto& c : cases) {
    IniSettings settings;
    settings.LoadFromText("[S]\nK=" + c.first + "\n");
    EXPECT_EQ(settings.GetInt("S", "K", 555), c.second) << "value: " << c.first;
  }
}

TEST(IniSettingsLookups, DefaultsOnlyForMissingSectionOrKey) {
  IniSettings settings;
  settings.LoadFromText("[GLOBAL]\nMODE=\nTEXT=abc\n");
  EXPECT_EQ(settings.GetString("GLOBAL", "MODE", "dflt"), "");
  EXPECT_EQ(settings.GetInt("GLOBAL", "MODE", 9), 0);
  EXPECT_EQ(settings.GetInt("GLOBAL", "TEXT", 9), 0);
  EXPECT_EQ(settings.GetString("GLOBAL", "DEBUG", "dflt"), "dflt");
  EXPECT_EQ(settings.GetInt("GLOBAL", "DEBUG", -1), -1);
  EXPECT_EQ(settings.GetString("FONT", "MODE", "dflt"), "dflt");
  EXPECT_EQ(settings.GetInt("FONT", "MODE", 7), 7);
  // Names and keys match byte for byte.
  EXPECT_EQ(settings.GetInt("global", "MODE", 7), 7);
  EXPECT_EQ(settings.GetInt("GLOBAL", "mode", 7), 7);
  // The lookup name is not trimmed, so a trailing blank misses the GLOBAL section.
  EXPECT_EQ(settings.GetInt("GLOBAL ", "MODE", 7), 7);
}

}  // namespace
