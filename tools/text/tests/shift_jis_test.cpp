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

  EXPECT_EQ(map.Double(0x82, 0xA0), U'あ');
  EXPECT_EQ(map.Double(0xED, 0x40), U'纊');  // both copies decode
  EXPECT_EQ(map.Double(0xF0, 0x40), 0u);     // tunnel codes never decode here
  EXPECT_EQ(map.Double(0x81, 0x01), 0u);
  EXPECT_EQ(map.Double(0x81, 0x7F), 0u);
  EXPECT_EQ(map.Single(0xB1), U'ｱ');
  EXPECT_EQ(map.Single(0x41), U'A');
  // Bytes whose meaning differs between systems are not text here.
  for (uint8_t vendor : {0x80, 0xA0, 0xFD, 0xFE, 0xFF}) EXPECT_EQ(map.Single(vendor), 0u);
  EXPECT_EQ(Exact(map, char32_t{0xF8F0}), "(none)");
}

// The rule itself, on a made-up code page: a character whose bytes decode to
// another one is not exact, nor one the encoder refuses.
TEST(ShiftJisMap, RoundTripDecidesOnAMadeUpCodePage) {
  const std::map<std::string, char32_t> decodes = {
      {"a", U'a'}, {"b", U'b'}, {"\x81\x40", U'x'}, {"\x81\x41", U'y'}};
  const ShiftJisMap map(
      [&](const std::string& bytes, char32_t* c) {
        const auto found = decodes.find(bytes);
        if (found == decodes.end()) return false;
        *c = found->second;
        return true;
      },
      [](char32_t c, std::string* bytes) {
        if (c == U'a') *bytes = "a";
        if (c == U'b') *bytes = "a";         // a best fit
        if (c == U'x') *bytes = "\x81\x40";
        return c != U'y';                    // y: no bytes at all
      });
  EXPECT_EQ(Exact(map, U'a'), "a");
  EXPECT_EQ(Exact(map, U'b'), "(none)");
  EXPECT_EQ(Exact(map, U'x'), "\x81\x40");
  EXPECT_EQ(Exact(map, U'y'), "(none)");
  EXPECT_EQ(map.Double(0x81, 0x41), U'y');  // still decoded
}

}  // namespace
}  // namespace texttool
