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

TEST(PrivateFont, OnlyANameWithoutDriveOrRootIsTriedInTheGameFolder) {
  const struct {
    std::string name;
    bool tried;
  } cases[] = {
      {"fonts.ttf", true},
      {"fonts\\wqy.ttc", true},
      {"..\\fonts.ttf", true},
      {"\xB0\xA1.ttf", true},        // 啊.ttf in GBK
      {"\xB0\x5C.ttf", true},        // a GBK trail byte 5C is no root
      {"", false},                   // nothing to look for
      {"C:\\Fonts\\a.ttf", false},   // a drive
      {"C:a.ttf", false},            // a drive's own current folder
      {"\\Fonts\\a.ttf", false},     // the root of the current drive
      {"\\\\server\\share\\a.ttf", false},
      {"/fonts/a.ttf", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TriesGameFolder(c.name), c.tried) << c.name;
}

TEST(PrivateFont, TheGameFoldersTryHasALineOfItsOwn) {
  const GameFolderTry found{"C:\\Game\\\xE5\x95\x8A\\a.ttf", 1};
  const GameFolderTry missing{"C:\\Game\\\xE5\x95\x8A\\a.ttf", 0};
  EXPECT_EQ(PrivateFontLogLines("a.ttf", 0, &found),
            "Load Font a.ttf: Sucessful!\n Found in the game's folder: C:\\Game\\啊\\a.ttf\n");
  EXPECT_EQ(PrivateFontLogLines("a.ttf", 0, &missing),
            "Fail to Load Font!\n The font file a.ttf could not be registered: it was not found, "
            "or it is not a font.\n Tried in the game's folder too: C:\\Game\\啊\\a.ttf\n");
  // Registered as given: the game folder is never asked.
  EXPECT_EQ(PrivateFontLogLines("a.ttf", 2, &missing), "Load Font a.ttf: Sucessful!\n");
}
