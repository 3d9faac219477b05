/*
 * Tests the TEXT section's keys, where a table setting may resolve, and the log line for each
 * state of the table. A resolved path stays within the game's folder: parent steps, dot-only
 * segments, drive letters, streams, rooted and UNC paths are refused, while either slash and
 * doubled separators become single backslashes.
 */
#include "text/tunnel_settings.h"

#include <gtest/gtest.h>

#include "settings/ini_settings.h"

namespace text {
namespace {

TEST(TunnelSettings, KeysOfSectionText) {
  IniSettings settings;
  settings.LoadFromText("[TEXT]\nTUNNEL=1\n");
  EXPECT_TRUE(TunnelRequested(settings));
  // With no TABLE key the setting is the default file name.
  EXPECT_EQ(TableSetting(settings), "typeferry-text.tbl");
  settings.LoadFromText("[TEXT]\nTUNNEL=yes\nTABLE=data\\zh.tbl\n");
  // TUNNEL=yes does not count as a request, unlike TUNNEL=1.
  EXPECT_FALSE(TunnelRequested(settings));
  EXPECT_EQ(TableSetting(settings), "data\\zh.tbl");
}

TEST(TunnelSettings, TheTableLiesInTheGamesFolderOrBelow) {
  // The game's folder holds non-ASCII characters, and the 表 case shows a character whose Shift-JIS
  // trail byte is '\' is not split there.
  const std::u16string game = u"C:\\Games\\\u30B2\u30FC\u30E0";
  const struct {
    std::u16string setting;
    std::u16string path;  // empty: refused
  } cases[] = {
      {u"typeferry-text.tbl", game + u"\\typeferry-text.tbl"},
      {u"data/zh.tbl", game + u"\\data\\zh.tbl"},
      {u".\\data\\\\zh.tbl", game + u"\\data\\zh.tbl"},
      {u"\u8868\\zh.tbl", game + u"\\\u8868\\zh.tbl"},  // 表: its Shift-JIS trail byte is '\'
      {u"data\\..\\..\\secret.tbl", u""},
      {u"..\\zh.tbl", u""},
      {u"data\\...\\zh.tbl", u""},
      {u"data\\. .\\zh.tbl", u""},
      {u"C:\\zh.tbl", u""},
      {u"zh.tbl:stream", u""},
      {u"\\zh.tbl", u""},
      {u"/zh.tbl", u""},
      {u"\\\\server\\share\\zh.tbl", u""},
      {u"data\\", game + u"\\data"},
      {u".", u""},
      {u"", u""},
  };
  // An empty expected path means refusal; then only ok is checked, as the path given with a
  // refusal is not pinned.
  for (const auto& c : cases) {
    const TablePath got = ResolveTablePath(game, c.setting);
    EXPECT_EQ(got.ok, !c.path.empty()) << std::string(c.setting.begin(), c.setting.end());
    if (got.ok) {
      EXPECT_EQ(got.path, c.path);
    }
  }
}

TEST(TunnelSettings, OneLinePerStateOfTheTable) {
  EXPECT_EQ(TableLoadedLine("Z:\\g\\t.tbl", 812, false), "Tunnel table Z:\\g\\t.tbl: 812 codes.");
  EXPECT_EQ(TableLoadedLine("Z:\\g\\t.tbl", 813, true),
            "Tunnel table Z:\\g\\t.tbl changed: 813 codes.");
  EXPECT_EQ(TableMissingLine("Z:\\g\\t.tbl"),
            "Tunnel table Z:\\g\\t.tbl: not found. The text calls pass through unchanged.");
  const TableReadResult bad = ReadTable("# typeferry-text table 1\nF040=\xE4\xBD\xA0\nF040\n");
  EXPECT_EQ(TableBadLine("Z:\\g\\t.tbl", bad),
            "Tunnel table Z:\\g\\t.tbl, line 3: not a code in four hex digits, '=' and one "
            "character. The text calls pass through unchanged.");
  // The message quotes the setting as written under TEXT/TABLE, as no path was resolved.
  EXPECT_EQ(TableOutsideLine("..\\t.tbl"),
            "Tunnel table TEXT/TABLE=..\\t.tbl: not a file in the game's folder or a folder below "
            "it. The text calls pass through unchanged.");
}

}  // namespace
}  // namespace text
