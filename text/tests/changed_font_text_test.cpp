// Narrow text drawn with a changed font: read in the code page of the
// character set the game asked for, whatever the font now carries.
#include "text/changed_font_text.h"

#include <gtest/gtest.h>

#include "encoding/shift_jis.h"

namespace text {
namespace {

const TunnelDecoder& Decoder() {
  static const TunnelDecoder decoder({{0xF040, U'你'}, {0x8131, U'们'}}, encoding::ProbeShiftJis);
  return decoder;
}

TEST(ChangedFontText, CodePageOfTheAskedCharacterSet) {
  const struct {
    unsigned charset, ansi, codePage;
  } cases[] = {
      {128, 1252, 932},  // SHIFTJIS_CHARSET whatever the system's code page
      {1, 932, 932},     // DEFAULT_CHARSET: the ANSI code page
      {1, 1252, 1252},
      {0, 932, 1252},    // ANSI_CHARSET
      {134, 932, 936},   {136, 932, 950}, {129, 932, 949}, {204, 932, 1251},
      {2, 932, 0},       // SYMBOL_CHARSET reads no code page
      {255, 932, 0},     // OEM_CHARSET
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodePageOfCharset(c.charset, c.ansi), c.codePage) << c.charset << " " << c.ansi;
  }
}

TEST(ChangedFontText, DecodesEveryCallWithItsOffsets) {
  const struct {
    std::string bytes;
    unsigned codePage;
    std::u16string wide;
    std::vector<uint32_t> start;
  } cases[] = {
      // Code page 932 with the table, with or without a tunnel code.
      {"A\x82\xA0\xF0\x40\x81\x31", 932, u"A\u3042\u4F60\u4EEC", {0, 1, 3, 5, 7}},
      {"\x93\xFA\x96\x7B", 932, u"\u65E5\u672C", {0, 2, 4}},
      // Others read their own way: the table's codes are no codes there.
      {"caf\xE9", 1252, u"caf\u00E9", {0, 1, 2, 3, 4}},
      {"\xC4\xE3\xBA\xC3!", 936, u"\u4F60\u597D!", {0, 2, 4, 5}},
      {"\xF0\x40", 936, u"\u9908", {0, 2}},
      {"\xE9", 936, u"", {}},  // a lead byte cut off gives what the conversion gives
  };
  for (const auto& c : cases) {
    DecodedText text;
    DecodeInCodePage(c.bytes.data(), c.bytes.size(), c.codePage, Decoder(), &text);
    if (c.start.empty()) {
      // Whatever the lone lead byte gives, each unit points into the text.
      ASSERT_EQ(text.start.size(), text.wide.size() + 1);
      EXPECT_EQ(text.start.back(), 1u);
      continue;
    }
    EXPECT_EQ(text.wide, c.wide) << c.codePage;
    EXPECT_EQ(text.start, c.start) << c.codePage;
  }
}

TEST(ChangedFontText, OneCodeIsOneCharacter) {
  const struct {
    uint32_t code;
    unsigned codePage;
    char32_t character;
  } cases[] = {
      {0xF040, 932, U'你'}, {0x82A0, 932, U'\u3042'}, {0x41, 932, U'A'},
      {0xE9, 1252, U'\u00E9'}, {0xC4E3, 936, U'\u4F60'},
      {0x10000, 932, 0},  // no code at all
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharacterInCodePage(c.code, c.codePage, Decoder()), c.character) << std::hex << c.code;
  }
}

}  // namespace
}  // namespace text
