#include "encoding/shift_jis.h"

#include <gtest/gtest.h>

namespace encoding {
namespace {

TEST(ShiftJis, LeadBytesAre81To9FAndE0ToFC) {
  for (unsigned b = 0; b < 256; ++b) {
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(IsShiftJisLeadByte(static_cast<uint8_t>(b)), lead) << std::hex << b;
  }
}

// MultiByteToWideChar reads Shift-JIS when told 932, or the ANSI code page
// while that is 932.
TEST(ShiftJis, CodePagesThatReadIt) {
  const struct {
    unsigned codePage, ansiCodePage;
    bool reads;
  } cases[] = {
      {932, 1252, true},   {0, 932, true},       // CP_ACP
      {3, 932, true},                            // CP_THREAD_ACP
      {0, 936, false},     {1, 932, false},      // CP_OEMCP
      {65001, 932, false}, {936, 932, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadsShiftJis(c.codePage, c.ansiCodePage), c.reads) << c.codePage << " " << c.ansiCodePage;
  }
}

// What the native probe says, as Windows' MultiByteToWideChar(932) does
// (the Windows side is run by the text feature's cases under Wine).
TEST(ShiftJis, ProbeReadsOneByteOrPairAsTheSystemDoes) {
  const struct {
    std::string bytes;
    size_t units;
    char16_t unit;
    bool valid;
  } cases[] = {
      {"A", 1, u'A', true},
      {"\xB1", 1, u'\uFF71', true},              // half-width katakana
      {"\x82\xA0", 1, u'\u3042', true},          // あ
      {"\xFA\x5C", 1, u'\u7E8A', true},          // an IBM extension
      {"\xF0\x40", 1, u'\uE000', true},          // the user area: private use
      {"\x81\x7F", 1, u'\u30FB', false},         // no character: the default one
      {"\x82\x20", 2, u'\u30FB', false},         // a trail below 40 is read on its own
      {"\x82", 1, u'\u30FB', false},             // a lead byte alone
  };
  for (const auto& c : cases) {
    const ShiftJisUnit got = ProbeShiftJis(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(got.units, c.units) << c.bytes;
    EXPECT_EQ(got.unit, c.unit) << c.bytes;
    EXPECT_EQ(got.valid, c.valid) << c.bytes;
  }
}

// Whether a best fit comes back is the backend's own (glibc gives U+301C the
// bytes 81 60); typeferry-text's round trip decides what is exact.
TEST(ShiftJis, BytesOfACharacterOrNone) {
  const struct {
    char32_t c;
    std::string bytes;
  } cases[] = {
      {U'A', "A"},
      {U'あ', "\x82\xA0"},
      {U'～', "\x81\x60"},  // U+FF5E
      {U'你', "(none)"},
      {char32_t{0x20000}, "(none)"},
  };
  for (const auto& c : cases) {
    std::string bytes;
    EXPECT_EQ(ShiftJisBytesOf(c.c, &bytes) ? bytes : "(none)", c.bytes) << std::hex << c.c;
  }
}

}  // namespace
}  // namespace encoding
