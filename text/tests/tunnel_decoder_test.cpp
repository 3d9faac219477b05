// Decoding the game's bytes (code page 932 plus the table) and giving the
// wide functions' results back per byte.
#include "text/tunnel_decoder.h"

#include <gtest/gtest.h>

#include "encoding/shift_jis.h"
#include "text/narrow_results.h"

namespace text {
namespace {

// 你 and 们 lack from code page 932 (user pool, low pool); U+20000 lies
// beyond the BMP.
const std::vector<TableEntry> kEntries = {{0xF040, U'你'}, {0x8131, U'们'}, {0xF041, U'\U00020000'}};

const TunnelDecoder& Decoder() {
  static const TunnelDecoder decoder(kEntries, encoding::ProbeShiftJis);
  return decoder;
}

DecodedText Decoded(const std::string& bytes) {
  DecodedText text;
  Decoder().Decode(bytes.data(), bytes.size(), &text);
  return text;
}

TEST(TunnelDecoder, DecodesCodePage932AndTheTableWithEachUnitsFirstByte) {
  const DecodedText text = Decoded("A\x82\xA0\xF0\x40\x81\x31\xB1\xF0\x41");
  EXPECT_EQ(text.wide, u"A\u3042\u4F60\u4EEC\uFF71\U00020000");
  EXPECT_EQ(text.start, (std::vector<uint32_t>{0, 1, 3, 5, 7, 8, 8, 10}));
  EXPECT_EQ(text.firstBad, std::string::npos);
}

TEST(TunnelDecoder, DecodesStraightIntoABufferAndNotesWhatItMet) {
  // The odd ones as the iconv stand-in reads code page 932 (Windows' rule
  // without MB_ERR_INVALID_CHARS): a lead byte whose trail is below 0x40, or
  // that ends the text, is one U+30FB, and the trail byte is read on its own.
  // (Wine reads 82 20 as one U+30FB: text/tunnel_calls shows the system's.)
  const struct {
    std::string bytes;
    std::u16string wide;
    std::vector<uint32_t> start;
    bool tunnel;
    bool unusual;
  } cases[] = {
      {"A\x82\xA0\xF0\x40\x81\x31\xB1\xF0\x41", u"A\u3042\u4F60\u4EEC\uFF71\U00020000",
       {0, 1, 3, 5, 7, 8, 8, 10}, true, false},
      {"A\x82\xA0\x93\xFA", u"A\u3042\u65E5", {0, 1, 3, 5}, false, false},
      {"\x82\x20x", u"\u30FB x", {0, 1, 2, 3}, false, true},  // a pair code page 932 reads apart
      {"\xF0\x40\x82\x20", u"\u4F60\u30FB ", {0, 2, 3, 4}, true, true},
      {"ab\x82", u"ab\u30FB", {0, 1, 2, 3}, false, true},  // a lead byte cut off
  };
  for (const auto& c : cases) {
    const DecodedText whole = Decoded(c.bytes);
    EXPECT_EQ(whole.wide, c.wide);
    EXPECT_EQ(whole.start, c.start);
    DecodeNotes notes;
    EXPECT_EQ(Decoder().DecodeUnits(c.bytes.data(), c.bytes.size(), nullptr, 0, &notes),
              c.wide.size());
    char16_t out[16];
    std::fill(std::begin(out), std::end(out), u'#');
    const size_t units = Decoder().DecodeUnits(c.bytes.data(), c.bytes.size(), out, 16, &notes);
    EXPECT_EQ(std::u16string(out, units), c.wide);
    EXPECT_EQ(out[units], u'#');
    EXPECT_EQ(notes.tunnel, c.tunnel);
    EXPECT_EQ(notes.unusual, c.unusual);
  }
  // Room for less: what fits is written, never a half surrogate pair.
  const std::string bytes = "A\xF0\x41";
  char16_t out[3] = {u'#', u'#', u'#'};
  DecodeNotes notes;
  EXPECT_EQ(Decoder().DecodeUnits(bytes.data(), bytes.size(), out, 2, &notes), 3u);
  EXPECT_EQ(std::u16string(out, 3), u"A##");
}

TEST(TunnelDecoder, FindsCodesOnlyWhereTheLeadByteRuleSplits) {
  const struct {
    const char* name;
    std::string bytes;
    bool tunnel;
  } cases[] = {
      {"a user-pool code", "ab\xF0\x40", true},
      {"a low-pool code", "\x81\x31", true},
      {"Shift-JIS only", "A\x82\xA0\x93\xFA", false},
      {"F0 40 as the trail of a character and ASCII", "\x82\xF0\x40", false},
      {"a code after a half-width katakana byte", "\xB1\xF0\x40", true},
      {"a lead byte cut off at the end", "ab\xF0", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decoder().HasTunnelCode(c.bytes.data(), c.bytes.size()), c.tunnel) << c.name;
  }
}

TEST(TunnelDecoder, TellsCodesAndCharactersBothWays) {
  EXPECT_EQ(Decoder().TunnelCharacter(0xF040), U'你');
  EXPECT_EQ(Decoder().TunnelCharacter(0x8131), U'们');
  EXPECT_EQ(Decoder().TunnelCharacter(0x82A0), 0u);  // あ: code page 932's own
  EXPECT_EQ(Decoder().TunnelCharacter(0xF042), 0u);  // not in the table
  EXPECT_EQ(Decoder().TunnelCharacter(0x41), 0u);
  EXPECT_EQ(Decoder().TunnelCharacter(0xFD01), 0u);  // FD is no lead byte
  EXPECT_EQ(Decoder().CodeOf(U'们'), 0x8131);
  EXPECT_EQ(Decoder().CodeOf(U'\U00020000'), 0xF041);
  EXPECT_EQ(Decoder().CodeOf(U'あ'), 0);
  EXPECT_EQ(Decoder().size(), 3u);
}

// The tools stop at the first byte code page 932 rejects; the hooks draw on.
TEST(TunnelDecoder, NamesTheFirstByteCodePage932Rejects) {
  const struct {
    std::string bytes;
    size_t firstBad;
  } cases[] = {
      {"\xF0\x40 \x82\xA0", std::string::npos},
      {"\x82\x20", 0},                  // a pair read apart
      {"A\x82\xA0\x81\x7F\x82\x20", 3},  // no character there; the first of two
      {"ab\x82", 2},                     // a lead byte cut off
      {"\xF0\x40\x81\x32", 2},          // a low-pool code the table lacks
      {"", std::string::npos},
  };
  for (const auto& c : cases) EXPECT_EQ(Decoded(c.bytes).firstBad, c.firstBad) << c.bytes;
}

TEST(TunnelDecoder, AFullTableStaysWithin256KiBAndFindsEveryCode) {
  std::vector<TableEntry> entries;
  char32_t c = 0x4E00;
  for (CodePool pool : {CodePool::User, CodePool::Low}) {
    for (uint16_t code : PoolCodes(pool)) entries.push_back({code, c++});
  }
  const TunnelDecoder full(entries, encoding::ProbeShiftJis);
  EXPECT_EQ(full.size(), kUserPoolSize + kLowPoolSize);
  EXPECT_LE(full.MemoryBytes(), 256u * 1024);
  for (const TableEntry& e : entries) {
    ASSERT_EQ(full.TunnelCharacter(e.code), e.character) << std::hex << e.code;
    ASSERT_EQ(full.CodeOf(e.character), e.code) << std::hex << e.code;
  }
  EXPECT_EQ(full.TunnelCharacter(0x824F), 0u);
}

TEST(NarrowResults, AdvancesPerByteBecomeAdvancesPerUnit) {
  const DecodedText text = Decoded("A\x82\xA0\xF0\x41");
  const int perByte[] = {1, 2, 3, 4, 5};
  EXPECT_EQ(WideAdvances(text, perByte, false), (std::vector<int>{1, 5, 9, 0}));
  const int xAndY[] = {1, 10, 2, 20, 3, 30, 4, 40, 5, 50};
  EXPECT_EQ(WideAdvances(text, xAndY, true), (std::vector<int>{1, 10, 5, 50, 9, 90, 0, 0}));
}

TEST(NarrowResults, FitsAndExtentsPerUnitBecomePerByte) {
  const DecodedText text = Decoded("A\xF0\x40\xF0\x41Z");  // A 你 U+20000 Z: 5 units
  const struct {
    int unitFit;
    int byteFit;
  } fits[] = {{0, 0}, {1, 1}, {2, 3}, {3, 3}, {4, 5}, {5, 6}, {9, 6}};
  for (const auto& f : fits) EXPECT_EQ(ByteFit(text, f.unitFit), f.byteFit) << f.unitFit;

  const int unitExtents[] = {7, 20, 33, 34, 41};
  int byteExtents[6] = {-1, -1, -1, -1, -1, -1};
  ByteExtents(text, unitExtents, 5, byteExtents);
  EXPECT_EQ(std::vector<int>(byteExtents, byteExtents + 6), (std::vector<int>{7, 20, 20, 34, 34, 41}));
  int cut[6] = {-1, -1, -1, -1, -1, -1};
  ByteExtents(text, unitExtents, 3, cut);  // half of the surrogate pair: that character does not fit
  EXPECT_EQ(std::vector<int>(cut, cut + 6), (std::vector<int>{7, 20, 20, -1, -1, -1}));

  EXPECT_EQ(CharactersIn(text, 5), 4);
  EXPECT_EQ(CharactersIn(text, 3), 3);
}

TEST(NarrowResults, ModifiedStringsGoBackIntoTheGamesBytes) {
  const char16_t written[] = {u'A', u'\u4F60', u'.', u'.', u'.', 0, 0xFFFE};
  EXPECT_EQ(ModifiedLength(written, 2, 4), 6u);
  const char16_t untouched[] = {u'A', u'B', 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE};
  EXPECT_EQ(ModifiedLength(untouched, 2, 4), 2u);
  const std::u16string wide = u"A\u4F60\u3042\U00020000\u4EEC.";
  EXPECT_EQ(EncodeForGame(Decoder(), wide.data(), wide.size()),
            "A\xF0\x40\x82\xA0\xF0\x41\x81\x31.");
}

}  // namespace
}  // namespace text
