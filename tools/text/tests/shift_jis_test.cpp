#include "tools/text/shift_jis.h"

#include <gtest/gtest.h>

#include <map>

namespace texttool {
namespace {

std::string Exact(const ShiftJisMap& map, char32_t c) {
  std::string bytes;
  return map.Exact(c, &bytes) ? bytes : "(none)";
}

TEST(ShiftJisMap, KeepsOnlyWhatComesBackTheSame) {
  const ShiftJisMap& map = ShiftJisMap::System();
  const struct {
    char32_t c;
    std::string bytes;
  } cases[] = {
      {U'A', "A"},
      {U'\n', "\n"},
      {U'\0', std::string(1, '\0')},
      {U'あ', "\x82\xA0"},
      {U'ｱ', "\xB1"},            // half-width katakana: one byte
      {U'～', "\x81\x60"},       // U+FF5E: what 81 60 decodes to
      {U'―', "\x81\x5C"},       // U+2015
      {U'纊', "\xFA\x5C"},       // IBM extension: FA 5C, not the NEC copy ED 40
      {U'你', "(none)"},        // Chinese only
      {U'〜', "(none)"},        // U+301C: a best fit to 81 60, which comes back as U+FF5E
      {U'—', "(none)"},         // U+2014: a best fit to 81 5C
      {U'¥', "(none)"},         // U+00A5: a best fit to 5C, which is the backslash
      {char32_t{0xE000}, "(none)"},  // private use: its bytes F0 40 are a tunnel code
      {char32_t{0x20000}, "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Exact(map, c.c), c.bytes) << std::hex << c.c;
  EXPECT_EQ(Exact(map, char32_t{0xF8F0}), "(none)");  // what some systems make of A0
}

// The rule itself, on a made-up code page: a character whose bytes decode to
// another one is not exact, nor one the encoder refuses.
encoding::ShiftJisUnit MadeUpRead(const char* bytes, size_t length) {
  static const std::map<std::string, char16_t> reads = {
      {"a", u'a'}, {"b", u'b'}, {"\x81\x40", u'x'}, {"\x81\x41", u'y'}};
  const auto found = reads.find(std::string(bytes, length));
  if (found == reads.end()) return {1, u'?', false};
  return {1, found->second, true};
}

bool MadeUpEncode(char32_t c, std::string* bytes) {
  if (c == U'a') *bytes = "a";
  if (c == U'b') *bytes = "a";         // a best fit
  if (c == U'x') *bytes = "\x81\x40";
  return c != U'y';                    // y: no bytes at all
}

TEST(ShiftJisMap, RoundTripDecidesOnAMadeUpCodePage) {
  const ShiftJisMap map(MadeUpRead, MadeUpEncode);
  EXPECT_EQ(Exact(map, U'a'), "a");
  EXPECT_EQ(Exact(map, U'b'), "(none)");
  EXPECT_EQ(Exact(map, U'x'), "\x81\x40");
  EXPECT_EQ(Exact(map, U'y'), "(none)");
}

}  // namespace
}  // namespace texttool
