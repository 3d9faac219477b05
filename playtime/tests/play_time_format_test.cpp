#include <gtest/gtest.h>

#include <stdexcept>

#include "playtime/play_time_counter.h"

TEST(FormatPlayTime, ZeroFillsEachFieldAndWidensHours) {
  const struct {
    int64_t total;
    const char* text;
  } cases[] = {
      {0, "00-00-00"},
      {10, "00-00-10"},
      {3723, "01-02-03"},
      {7205, "02-00-05"},
      {360009, "100-00-09"},
      {-3590, "00--59--50"},  // each field keeps its own sign
      {-5, "00-00--5"},
      {-36000, "-10-00-00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPlayTime(c.total), c.text) << c.total;
  }
}

TEST(ParsePlayTime, ReadsThreeFieldsWithAnySeparator) {
  const struct {
    const char* line;
    int64_t total;
  } cases[] = {
      {"01-59-55", 7195},
      {"1:2:3", 3723},
      {"0-0-90", 90},
      {"  \t01 - 00 - 00", 3600},
      {"00-00-05 and more", 5},
      {"-1-00-00", -3600},
      {"00--59--50", -3590},  // what FormatPlayTime writes for a negative total reads back
      {"+2x3y4", 7384},
      {"2147483647-00-00", int64_t{2147483647} * 3600},  // summed without 32-bit wrap
      {"00-00--2147483648", -2147483648LL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParsePlayTime(c.line), c.total) << c.line;
  }
}

TEST(ParsePlayTime, RejectsWithInvalidTimeFormat) {
  const char* const lines[] = {
      "",
      "01-02",
      "01-02-",
      "aa-bb-cc",
      "\xEF\xBB\xBF"
      "01-02-03",            // byte-order mark
      "1 2 3",               // the blank is skipped, so "2" is a separator and one field is missing
      "4294967296-00-00",    // beyond 32 bits
      "00-2147483648-00",    // one past the 32-bit maximum
      "00-00--2147483649",
      "--1-00-00",
  };
  for (const char* line : lines) {
    try {
      ParsePlayTime(line);
      ADD_FAILURE() << "accepted: " << line;
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), "Invalid time format") << line;
    }
  }
}
