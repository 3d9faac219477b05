/*
 * Tests the helpers that size and cut font fields. They cover scaling a height or width by a
 * factor and divisor, and cutting narrow and wide faces to a limit without splitting a character.
 * They also cover reading a face field up to its zero or its end.
 */
#include "fonts/font_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

}  // namespace

TEST(ScaleFontValue, TruncatesTowardZeroAndSaturates) {
  struct Case {
    // -13 × 150 / 100 is -19.5 and gives -19, toward zero rather than down. Results past the int32
    // range clamp to its ends: kMax × 150 / 100 gives kMax, and kMin × kMin / 10 gives kMax.
    int32_t value, factor, divisor, expected;
  } cases[] = {
      {-13, 150, 100, -19}, {20, 150, 100, 30},   {7, 50, 100, 3},     {0, 50, 100, 0},
      {-7, 50, 100, -3},    {-16, 12, 10, -19},   {13, 15, 10, 19},    {5, 0, 10, 0},
      {kMax, 100, 100, kMax}, {kMin, 100, 100, kMin}, {kMax, 10, 10, kMax},
      {kMax, 150, 100, kMax}, {kMin, 150, 100, kMin}, {kMax, -150, 100, kMin},
      {kMin, kMin, 10, kMax}, {30000000, 100, 100, 30000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleFontValue(c.value, c.factor, c.divisor), c.expected)
        << c.value << " x " << c.factor << " / " << c.divisor;
  }
}

TEST(FitNarrowFace, CutsBeforeAHalfDoubleByteCharacter) {
  const std::string ah = "\xB0\xA1";  // one GBK character
  std::string twentyFive;
  for (int i = 0; i < 25; ++i) twentyFive += ah;
  // After one 'a', the 25 two-byte characters start at odd offsets, so byte 49 ends a character
  // and all 49 bytes fit. After "aa", byte 49 would split a character, so the cut falls at 48;
  // with a limit of 31 the same holds at 30 and 31.
  struct Case {
    std::string in;
    size_t max;
    std::string expected;
  } cases[] = {
      {"SimSun", 49, "SimSun"},
      {std::string(60, 'x'), 49, std::string(49, 'x')},
      {"a" + twentyFive, 49, ("a" + twentyFive).substr(0, 49)},
      {"aa" + twentyFive, 49, ("aa" + twentyFive).substr(0, 48)},
      {"aa" + twentyFive, 31, ("aa" + twentyFive).substr(0, 30)},
      {"a" + twentyFive, 31, ("a" + twentyFive).substr(0, 31)},
      {"", 31, ""},
      // A lone lead byte at the very end counts as one byte.
      {"ab\xB0", 3, "ab\xB0"},
  };
  for (const Case& c : cases) {
    const std::string out = FitNarrowFace(c.in, c.max);
    EXPECT_EQ(out, c.expected) << c.in.size() << " bytes into " << c.max;
    EXPECT_LE(out.size(), c.max);
  }
}

TEST(FitWideFace, KeepsSurrogatePairsWhole) {
  const std::u16string pair = u"\U0001F600";
  EXPECT_EQ(FitWideFace(std::u16string(60, u'x'), 49), std::u16string(49, u'x'));
  // 48 units plus a two-unit pair would need 50, so the pair is dropped whole; after 47 units the
  // pair fits and only 'y' is cut.
  EXPECT_EQ(FitWideFace(std::u16string(48, u'x') + pair, 49), std::u16string(48, u'x'));
  EXPECT_EQ(FitWideFace(std::u16string(47, u'x') + pair + u"y", 49),
            std::u16string(47, u'x') + pair);
  EXPECT_EQ(FitWideFace(u"SimSun", 31), u"SimSun");
}

TEST(FaceFieldText, StopsAtTheZeroOrTheFieldsEnd) {
  const char full[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(FaceFieldText(full, 4), "abcd");
  EXPECT_EQ(FaceFieldText("ab\0cd", 5), "ab");
  const char16_t wide[3] = {u'x', u'y', u'z'};
  EXPECT_EQ(FaceFieldText(wide, 3), u"xyz");
  EXPECT_EQ(FaceFieldText(u"x\0z", 3), u"x");
}
