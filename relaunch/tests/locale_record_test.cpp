/*
 * Tests that build the 392-byte loader locale record from the Japanese locale profile and a time
 * zone's registry values, then read it back byte by byte. The helpers produce registry values the
 * way the registry stores them: names as UTF-16LE text, and zone information as a binary block
 * whose three biases lead it. Read32 and Name decode the record at the builder's field offsets.
 * ExpectZeroOutside then proves that nothing beyond the expected fields was written. Each case
 * checks which fields a usable or unusable value fills and which it leaves zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "relaunch/locale_record.h"

namespace {

using namespace loader_record;

// Each UTF-16 unit is stored low byte first, so u"S" gives {0x53, 0}. Passing terminated adds a
// two-byte zero unit, giving {0x53, 0, 0, 0}; without it, the builder's need for a terminator can
// be tested.
RegistryValue Text(const std::u16string& text, bool terminated = true) {
  RegistryValue value{kRegSz, {}};
  for (char16_t unit : text) {
    value.data.push_back(static_cast<uint8_t>(unit & 0xFF));
    value.data.push_back(static_cast<uint8_t>(unit >> 8));
  }
  if (terminated) value.data.insert(value.data.end(), {0, 0});
  return value;
}

// REG_TZI_FORMAT: bias, standard bias, daylight bias, two 16-byte dates.
RegistryValue Tzi(int32_t bias, int32_t standardBias, int32_t daylightBias) {
  // The block is filled with 0xEE so that any byte the builder copies beyond the biases shows up
  // as non-zero. Each bias is written little-endian into the first 12 bytes: -540 is 0xFFFFFDE4,
  // stored as E4 FD FF FF.
  RegistryValue value{kRegBinary, std::vector<uint8_t>(kZoneInformationBytes, 0xEE)};
  const int32_t numbers[] = {bias, standardBias, daylightBias};
  for (int n = 0; n < 3; ++n) {
    for (int i = 0; i < 4; ++i) {
      value.data[4 * n + i] = static_cast<uint8_t>(static_cast<uint32_t>(numbers[n]) >> (8 * i));
    }
  }
  return value;
}

// Bytes are combined from offset+3 down to offset, which reads little-endian. The cast back to
// int32_t restores the sign, so E4 FD FF FF gives -540.
int32_t Read32(const LoaderLocaleRecord& record, size_t offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | record[offset + i];
  return static_cast<int32_t>(v);
}

// Reads at most kNameBytes bytes and stops at the first zero unit. A field with no terminator
// therefore yields every unit in it.
std::u16string Name(const LoaderLocaleRecord& record, size_t offset) {
  std::u16string text;
  for (size_t i = offset; i < offset + kNameBytes; i += 2) {
    const char16_t unit = static_cast<char16_t>(record[i] | (record[i + 1] << 8));
    if (unit == 0) break;
    text += unit;
  }
  return text;
}

// Every byte outside [from, to) of the listed spans is zero.
void ExpectZeroOutside(const LoaderLocaleRecord& record,
                       std::initializer_list<std::pair<size_t, size_t>> filled) {
  // Each byte must lie in one of the half-open spans or be zero; a failure names its offset.
  for (size_t i = 0; i < record.size(); ++i) {
    bool inside = false;
    for (const auto& span : filled) inside = inside || (i >= span.first && i < span.second);
    if (!inside) {
      EXPECT_EQ(record[i], 0) << "offset " << i;
    }
  }
}

// The bias is in minutes, subtracted from local time to give UTC, so UTC+9 is -540.
TimeZoneValues Tokyo() {
  return {Text(u"Tokyo Standard Time"), Text(u"Tokyo Daylight Time"), Tzi(-540, 0, -60)};
}

}  // namespace

TEST(JapaneseLocaleProfile, HoldsTheFixedValues) {
  const LocaleProfile profile = JapaneseLocaleProfile();
  EXPECT_EQ(profile.codePage, 932);
  EXPECT_EQ(profile.charset, 128);
  EXPECT_EQ(profile.localeId, 1041);
  EXPECT_EQ(profile.timeZoneKey, "Tokyo Standard Time");
}

// Standard bias 7 is chosen so that its field can be told apart from the zero left in fields that
// were not written.
TEST(LoaderLocaleRecord, CarriesProfileAndZoneAtTheirOffsets) {
  TimeZoneValues zone = Tokyo();
  zone.information = Tzi(-540, 7, -60);
  const LoaderLocaleRecord record = BuildLoaderLocaleRecord(JapaneseLocaleProfile(), zone);

  ASSERT_EQ(record.size(), 392u);
  // Little-endian 932 = 0x03A4 twice, 1041 = 0x0411, 128 = 0x80.
  const uint8_t head[] = {0xA4, 0x03, 0, 0, 0xA4, 0x03, 0, 0, 0x11, 0x04, 0, 0, 0x80, 0, 0, 0};
  for (size_t i = 0; i < sizeof head; ++i) EXPECT_EQ(record[i], head[i]) << "offset " << i;
  EXPECT_EQ(Read32(record, kBias), -540);
  EXPECT_EQ(Name(record, kStandardName), u"Tokyo Standard Time");
  EXPECT_EQ(Read32(record, kStandardBias), 7);
  EXPECT_EQ(Name(record, kDaylightName), u"Tokyo Daylight Time");
  // The daylight bias of "TZI" (-60) is never taken, nor the dates (0xEE here).
  EXPECT_EQ(Read32(record, kDaylightBias), 0);
  // Both names are 19 units long, so each span covers 38 bytes. The zero terminator after each
  // name falls under the zero check.
  ExpectZeroOutside(record, {{0, 16},
                             {kBias, kBias + 4},
                             {kStandardName, kStandardName + 2 * 19},
                             {kStandardBias, kStandardBias + 4},
                             {kDaylightName, kDaylightName + 2 * 19}});
}

// In each row, the three flags say whether the bias, the standard name and the daylight name are
// expected to be copied. An unusable zone block (absent, typed as text, or 8 or 48 bytes long)
// loses only the biases. A name that is too long, unterminated or not typed as text loses only
// that name.
TEST(LoaderLocaleRecord, UnusableValuesLeaveTheirFieldsZero) {
  const LocaleProfile profile = JapaneseLocaleProfile();
  const std::u16string longest(31, u'x');  // 62 bytes + terminator = 64: fits
  const struct {
    const char* what;
    TimeZoneValues zone;
    bool biases, standard, daylight;
  } cases[] = {
      {"key absent", {}, false, false, false},
      {"TZI missing", {Text(u"S"), Text(u"D"), std::nullopt}, false, true, true},
      {"TZI as text", {Text(u"S"), Text(u"D"), RegistryValue{kRegSz, Tzi(-540, 0, 0).data}},
       false, true, true},
      {"TZI too short", {Text(u"S"), Text(u"D"), RegistryValue{kRegBinary, {0xE4, 0xFD, 0xFF, 0xFF, 1, 0, 0, 0}}},
       false, true, true},
      {"TZI too long", {Text(u"S"), Text(u"D"), RegistryValue{kRegBinary, std::vector<uint8_t>(48, 1)}},
       false, true, true},
      {"Std too long", {Text(longest + u"x"), Text(u"D"), Tzi(-540, 0, 0)}, true, false, true},
      {"Dlt too long", {Text(u"S"), Text(longest + u"x"), Tzi(-540, 0, 0)}, true, true, false},
      {"Std unterminated 32 units", {Text(longest + u"x", false), Text(u"D"), Tzi(-540, 0, 0)},
       true, false, true},
      {"Std as binary", {RegistryValue{kRegBinary, Text(u"S").data}, Text(u"D"), Tzi(-540, 0, 0)},
       true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LoaderLocaleRecord record = BuildLoaderLocaleRecord(profile, c.zone);
    // The profile fields are written whatever the zone values are.
    EXPECT_EQ(Read32(record, 0), 932);
    EXPECT_EQ(Read32(record, kBias), c.biases ? -540 : 0);
    EXPECT_EQ(Name(record, kStandardName), c.standard ? u"S" : u"");
    EXPECT_EQ(Name(record, kDaylightName), c.daylight ? u"D" : u"");
    // Only the one-unit names fit in their spans here. The standard bias must stay zero because
    // every usable block passed in these cases carries 0 there.
    ExpectZeroOutside(record, {{0, 16},
                               {kBias, kBias + 4},
                               {kStandardName, kStandardName + 2},
                               {kDaylightName, kDaylightName + 2}});
  }
}

// A name of 31 units takes 62 bytes, and its terminator fills the last 2 bytes of its field.
TEST(LoaderLocaleRecord, ANameOf31UnitsFillsItsFieldWithTheTerminator) {
  const std::u16string longest(31, u'x');
  const LoaderLocaleRecord record = BuildLoaderLocaleRecord(
      JapaneseLocaleProfile(), {Text(longest), Text(longest), Tzi(-540, 0, 0)});
  EXPECT_EQ(Name(record, kStandardName), longest);
  EXPECT_EQ(Name(record, kDaylightName), longest);
  EXPECT_EQ(record[kStandardName + 62], 0);
  EXPECT_EQ(record[kStandardName + 63], 0);
  EXPECT_EQ(Read32(record, kStandardBias), 0);  // the next field is untouched
}
