/*
 * Checks the hand-written UTF-8 and UTF-16 routines against small tables of well-formed and
 * malformed input, including round trips back to the same bytes or units.
 */
#include "encoding/unicode.h"

#include <gtest/gtest.h>

namespace encoding {
namespace {

TEST(Utf8, DecodesOnlyWellFormedScalarValues) {
  struct Case {
    std::string bytes;
    bool ok;
    char32_t value;
  } cases[] = {
      {"A", true, U'A'},
      {"\xC3\xA9", true, U'é'},
      {"\xE4\xBD\xA0", true, U'你'},
      {"\xF4\x8F\xBF\xBF", true, char32_t{0x10FFFF}},
      {"\xC0\xAF", false, 0},          // overlong
      {"\xE0\x80\xAF", false, 0},      // overlong
      {"\xED\xA0\x80", false, 0},      // surrogate
      {"\xF4\x90\x80\x80", false, 0},  // beyond U+10FFFF
      {"\xE4\xBD", false, 0},          // cut short
      {"\x80", false, 0},
  };
  for (const Case& c : cases) {
    size_t pos = 0;
    char32_t value = 0;
    EXPECT_EQ(NextUtf8(c.bytes, &pos, &value), c.ok) << c.bytes;
    if (c.ok) {
      EXPECT_EQ(value, c.value);
      // Each case is exactly one sequence, so a successful decode must consume all of it.
      EXPECT_EQ(pos, c.bytes.size());
      std::string again;
      // Re-encoding must give back the input bytes, which checks AppendUtf8 against every accepted
      // case.
      AppendUtf8(value, &again);
      EXPECT_EQ(again, c.bytes);
    } else {
      // A rejected sequence leaves the position where it was.
      EXPECT_EQ(pos, 0u);
    }
  }
}

TEST(Utf8, TheValidPrefixEndsAtTheFirstBadSequence) {
  const struct {
    std::string bytes;
    size_t valid;
  } cases[] = {
      {"", 0},
      {"ab\xE4\xBD\xA0", 5},
      {"ab\xE4\xBD", 2},            // cut short at the end
      {"a\xC3(b", 1},               // a trail byte missing
      {"\xEF\xBB\xBF" "x\xFF", 4},  // FF is never UTF-8
      {"x\xED\xA0\x80y", 1},        // an encoded surrogate
  };
  // For "ab\xE4\xBD" the decoder takes a and b, then finds a three-byte lead with two bytes left,
  // so the prefix is 2.
  for (const auto& c : cases) EXPECT_EQ(ValidUtf8Prefix(c.bytes), c.valid) << c.bytes;
}

TEST(Utf16, PairsAreSplitAndJoinedInOnePlace) {
  const struct {
    char32_t c;
    std::u16string units;
  } cases[] = {
      {U'A', u"A"},
      {U'你', u"\u4F60"},
      {char32_t{0xFFFF}, u"\uFFFF"},
      {char32_t{0x10000}, u"\xD800\xDC00"},
      {U'\U00020000', u"\xD840\xDC00"},
      {char32_t{0x10FFFF}, u"\xDBFF\xDFFF"},
  };
  for (const auto& c : cases) {
    std::u16string wide;
    AppendUtf16(c.c, &wide);
    EXPECT_EQ(wide, c.units) << std::hex << c.c;
    // Utf16Units must agree with how many units AppendUtf16 wrote.
    EXPECT_EQ(Utf16Units(c.c), c.units.size());
    size_t pos = 0;
    // Decoding from the start must rebuild the same scalar value and stop exactly at the end.
    EXPECT_EQ(NextUtf16(wide.data(), wide.size(), &pos), c.c);
    EXPECT_EQ(pos, wide.size());
  }
}

TEST(Utf16, LoneSurrogatesComeBackOneUnitEach) {
  // A high half at the end, a low half first, a high half before a letter.
  const std::u16string wide = u"\xDC00" u"a\xD800" u"b\xD840";
  std::u32string read;
  // Each NextUtf16 call advances pos by at least one, so the loop ends; every lone half comes back
  // as its own unit.
  for (size_t pos = 0; pos < wide.size();) read += NextUtf16(wide.data(), wide.size(), &pos);
  EXPECT_EQ(read, (std::u32string{0xDC00, U'a', 0xD800, U'b', 0xD840}));
  EXPECT_TRUE(IsHighSurrogate(0xD840) && !IsHighSurrogate(0xDC00));
  EXPECT_TRUE(IsLowSurrogate(0xDFFF) && !IsLowSurrogate(0xE000));
}

}  // namespace
}  // namespace encoding
