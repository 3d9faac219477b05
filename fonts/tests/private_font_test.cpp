#include "fonts/private_font.h"

#include <gtest/gtest.h>

#include "settings/ini_settings.h"

TEST(PrivateFont, FileNameAsHeldAndTheLogLine) {
  IniSettings settings;
  EXPECT_EQ(PrivateFontFileName(settings), "");
  settings.LoadFromText("[FONT]\nFONTFILENAME=fonts\\\xE5\x95\x8A.ttf\n");
  EXPECT_EQ(PrivateFontFileName(settings), "fonts\\\xB0\xA1.ttf");
  EXPECT_EQ(PrivateFontLogLine("a.ttf", 1), "Load Font a.ttf: Sucessful!\n");
  EXPECT_EQ(PrivateFontLogLine("a.ttf", 3), "Load Font a.ttf: Sucessful!\n");
  EXPECT_EQ(PrivateFontLogLine("a.ttf", 0), "Fail to Load Font!\n");
}
