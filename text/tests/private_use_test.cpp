// The user-area codes as a stock code page 932 conversion gives them, and
// the wide calls' mapping of them to the table's characters.
#include "text/private_use.h"

#include <gtest/gtest.h>

#include <string>

#include "encoding/shift_jis.h"

namespace text {
namespace {

// F040 (U+E000) and F9FC (U+E757), the first and last user-area codes;
// F041 lies beyond the BMP, F042 in the user area itself; 8131 is a
// low-pool code, which no stock conversion gives a private-use character.
const std::vector<TableEntry> kEntries = {{0xF040, U'你'},          {0xF9FC, U'们'},
                                          {0xF041, U'\U00020000'}, {0xF042, U'\uE005'},
                                          {0xF07E, U'é'},          {0xF080, U'它'},
                                          {0x8131, U'她'}};

const TunnelDecoder& Decoder() {
  static const TunnelDecoder decoder(kEntries, encoding::ProbeShiftJis);
  return decoder;
}

TEST(PrivateUse, UserAreaCodesAndUnitsAtTheEdges) {
  const struct {
    uint32_t unit;
    uint16_t code;  // 0: no user-area code
  } cases[] = {
      {0xE000, 0xF040}, {0xE03E, 0xF07E}, {0xE03F, 0xF080}, {0xE0BB, 0xF0FC},
      {0xE0BC, 0xF140}, {0xE757, 0xF9FC}, {0xE758, 0},      {0xDFFF, 0},
      {0xF8FF, 0},      {0x41, 0},        {0x1E000, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UserAreaCodeOf(c.unit), c.code) << std::hex << c.unit;
    EXPECT_EQ(IsUserAreaUnit(c.unit), c.code != 0) << std::hex << c.unit;
    if (c.code) {
      EXPECT_EQ(UserAreaUnitOf(c.code), c.unit) << std::hex << c.code;
    }
  }
  // Codes outside the user area, and the trail bytes no lead takes.
  for (uint16_t code : {0xEFFC, 0xFA40, 0xF03F, 0xF07F, 0xF0FD, 0x8140, 0xF000}) {
    EXPECT_EQ(UserAreaUnitOf(code), 0) << std::hex << code;
  }
}

TEST(PrivateUse, EveryUserAreaCodeHasItsOwnUnitInOrder) {
  char16_t expected = kFirstUserAreaUnit;
  for (uint32_t lead = 0xF0; lead <= 0xF9; ++lead) {
    for (uint32_t trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
      ASSERT_EQ(UserAreaUnitOf(code), expected) << std::hex << code;
      ASSERT_EQ(UserAreaCodeOf(expected), code);
      ++expected;
    }
  }
  EXPECT_EQ(expected, kLastUserAreaUnit + 1);
}

TEST(PrivateUse, MapsTheTablesCharactersAndLeavesTheRest) {
  const struct {
    uint32_t unit;
    char16_t mapped;
  } cases[] = {
      {0xE000, u'你'},     // F040
      {0xE757, u'们'},     // F9FC
      {0xE03E, u'é'},      // F07E, the last before 7F
      {0xE03F, u'它'},     // F080, the first after it
      {0xE003, 0xE003},    // F043: a code the table lacks, a game's own symbol
      {0xE001, 0xE001},    // beyond the BMP: one unit stays one unit
      {0xE002, 0xE002},    // a table character in the user area itself
      {0xE758, 0xE758},    // past the user area
      {0xDFFF, 0xDFFF},
      {u'A', u'A'},
      {u'她', u'她'},      // a character of the table, as it came
  };
  for (const auto& c : cases) EXPECT_EQ(MappedUnit(Decoder(), c.unit), c.mapped) << std::hex << c.unit;
}

TEST(PrivateUse, MapsATextUnitForUnitAndTwiceAsOnce) {
  const std::u16string text = u"A\uE000\uE001\uE002\uE757B";
  std::u16string out(text.size(), 0);
  ASSERT_TRUE(HoldsUserAreaUnit(text.data(), text.size()));
  ASSERT_TRUE(MapUserAreaUnits(Decoder(), text.data(), text.size(), &out[0]));
  EXPECT_EQ(out, u"A你\uE001\uE002们B");
  std::u16string again(out.size(), 0);
  EXPECT_FALSE(MapUserAreaUnits(Decoder(), out.data(), out.size(), &again[0]));
  EXPECT_EQ(again, out);

  const std::u16string plain = {u'A', u'B', 0xE758, 0xDFFF, 0xF8FF};
  EXPECT_FALSE(HoldsUserAreaUnit(plain.data(), plain.size()));
  EXPECT_FALSE(HoldsUserAreaUnit(text.data(), 1));
  const std::u16string foreign = u"\uE001\uE002";  // private use the table does not map
  EXPECT_FALSE(MapUserAreaUnits(Decoder(), foreign.data(), foreign.size(), &out[0]));
}

TEST(PrivateUse, WrittenBackTextGetsTheGamesOwnUnits) {
  // 们 written as the game's text: E757 where it stood or moved; the game's
  // own 们 stays 们 where it stood; what the system added stays as written.
  const std::u16string original = u"\uE757们\uE000";
  const struct {
    size_t at;
    char16_t written;
    char16_t forGame;
  } cases[] = {
      {0, u'们', 0xE757}, {1, u'们', u'们'}, {2, u'你', 0xE000}, {3, u'们', 0xE757},
      {2, u'.', u'.'},    {5, u'\0', u'\0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnitForGame(Decoder(), original.data(), original.size(), c.at, c.written), c.forGame)
        << c.at;
  }
}

}  // namespace
}  // namespace text
