#include "settings/ini_settings.h"

#include <gtest/gtest.h>

TEST(IniSettings, ReadsTrimmedEntryInSection) {
  IniSettings s;
  s.LoadFromText("[GLOBAL]\nMODE = 1\n");
  EXPECT_EQ(s.GetInt("GLOBAL", "MODE", 0), 1);
}
