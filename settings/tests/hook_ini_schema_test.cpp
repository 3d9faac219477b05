// The key table the readers and the checker share.

#include "settings/hook_ini_schema.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "settings/ini_settings.h"

namespace {

TEST(HookIniSchema, EachKeyHasOneRowAndEachSectionOneRun) {
  std::set<std::pair<std::string, std::string>> keys;
  std::set<std::string> closedSections;
  std::string current;
  for (const HookIniKey& k : kHookIniKeys) {
    EXPECT_TRUE(keys.emplace(k.section, k.key).second) << k.section << "/" << k.key;
    if (current != k.section) {
      // The checker offers sections in this order: a section split in two
      // would be offered twice.
      EXPECT_TRUE(closedSections.insert(current).second) << k.section;
      current = k.section;
    }
    EXPECT_LE(k.least, k.most) << k.key;
    if (k.hasDefault && !HoldsText(k.kind)) {
      // A default the library would not act on is no default.
      EXPECT_GE(k.number, k.least) << k.key;
      EXPECT_LE(k.number, k.most) << k.key;
    }
  }
  EXPECT_FALSE(closedSections.count(current)) << current;
}

TEST(HookIniSchema, ReadersGiveTheRowsDefaultOnlyWhenTheKeyIsAbsent) {
  constexpr const HookIniKey& interval = HookIniRow("TIMER", "TIMESPLIT");
  constexpr const HookIniKey& label = HookIniRow("STARTMESSAGE", "MODELTYPE");
  constexpr const HookIniKey& weight = HookIniRow("FONT", "cWeight");
  constexpr const HookIniKey& credit = HookIniRow("WINDOW", "CREDIT");
  constexpr const HookIniKey& tunnel = HookIniRow("TEXT", "TUNNEL");
  static_assert(interval.number == 10 && interval.least == 1, "the counter's interval");
  static_assert(!weight.hasDefault && !credit.hasDefault, "absent keeps the caller's");

  IniSettings empty;
  EXPECT_EQ(ReadNumber(empty, interval), 10);
  EXPECT_EQ(ReadText(empty, label), "FerryMT");
  EXPECT_FALSE(ReadSwitch(empty, tunnel));
  EXPECT_FALSE(ReadNumberIfSet(empty, weight).has_value());
  EXPECT_FALSE(ReadTextIfSet(empty, credit).has_value());

  IniSettings set;
  set.LoadFromText(
      "[TIMER]\nTIMESPLIT=0\n[STARTMESSAGE]\nMODELTYPE=\n[FONT]\ncWeight=700x\n"
      "[WINDOW]\nCREDIT=\n[TEXT]\nTUNNEL=1\n");
  EXPECT_EQ(ReadNumber(set, interval), 0);  // read as written, range or not
  EXPECT_EQ(ReadText(set, label), "");
  EXPECT_TRUE(ReadSwitch(set, tunnel));
  EXPECT_EQ(ReadNumberIfSet(set, weight), 700);
  EXPECT_EQ(ReadTextIfSet(set, credit), "");

  EXPECT_EQ(FindHookIniKey("TIMER", "TIMESPLIT"), &interval);
  EXPECT_EQ(FindHookIniKey("timer", "TIMESPLIT"), nullptr);
  EXPECT_EQ(FindHookIniKey("FONT", "CHEIGHT"), nullptr);  // a key of another section
}

}  // namespace
