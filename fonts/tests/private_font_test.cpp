#include "fonts/private_font.h"

#include <gtest/gtest.h>

#include "settings/ini_settings.h"

TEST(PrivateFont, FileNameAsHeldAndTheLogLines) {
  IniSettings settings;
  EXPECT_EQ(PrivateFontFileName(settings), "");
  settings.LoadFromText("[FONT]\nFONTFILENAME=fonts\\\xE5\x95\x8A.ttf\n");
  EXPECT_EQ(PrivateFontFileName(settings), "fonts\\\xB0\xA1.ttf");
  EXPECT_EQ(PrivateFontLogLines("a.ttf", 1), "Load Font a.ttf: Sucessful!\n");
  EXPECT_EQ(PrivateFontLogLines("a.ttf", 3), "Load Font a.ttf: Sucessful!\n");
  // The GBK name shows as the characters it is.
  EXPECT_EQ(PrivateFontLogLines("\xB0\xA1.ttf", 1), "Load Font \xE5\x95\x8A.ttf: Sucessful!\n");
  EXPECT_EQ(PrivateFontLogLines("a.ttf", 0),
            "Fail to Load Font!\n The font file a.ttf could not be registered: it was not found, "
            "or it is not a font.\n");
  EXPECT_EQ(PrivateFontLogLines("", 0),
            "Fail to Load Font!\n No font file: FONT/FONTFILENAME is not set.\n");
}
