/*
 * Tests the pools of tunnel codes, and reading, writing and growing a table. A table opens with a
 * header naming the format and version 1, then one line per code: four hex digits, '=', and one
 * character in UTF-8, with comment and blank lines allowed between. Reading stops at the first
 * fault and names its line, and for a repeat also the earlier line; what writing produces reads
 * back, and growing appends in the file's own line ends.
 */
#include "text/tunnel_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace text {
namespace {

TEST(TunnelPools, SizesAndBoundaries) {
  EXPECT_EQ(PoolCodes(CodePool::User).size(), kUserPoolSize);
  EXPECT_EQ(PoolCodes(CodePool::Low).size(), kLowPoolSize);
  struct Case {
    uint16_t code;
    CodePool pool;
  } cases[] = {
      {0xF040, CodePool::User}, {0xF9FC, CodePool::User}, {0xF07F, CodePool::None},
      {0xF0FD, CodePool::None}, {0xEF40, CodePool::None}, {0xFA40, CodePool::None},
      {0x8101, CodePool::Low},  {0xFC3F, CodePool::Low},  {0x8109, CodePool::None},
      {0x810A, CodePool::None}, {0x810D, CodePool::None}, {0x8120, CodePool::None},
      {0x812C, CodePool::None}, {0x8100, CodePool::None}, {0x8140, CodePool::None},
      {0xA001, CodePool::None}, {0xDF01, CodePool::None}, {0xF001, CodePool::Low},
      {0x824F, CodePool::None},  // a real Shift-JIS character
  };
  // Cases sit at each pool's edges: the user pool takes leads F0-F9 with trails 40-FC less 7F; the
  // low pool leaves out trails 00, 09, 0A, 0D, 20 and 2C and leads A0 and DF, and 8140 and up
  // belong to neither.
  for (const Case& c : cases) EXPECT_EQ(PoolOf(c.code), c.pool) << std::hex << c.code;
}

TEST(TunnelTableRead, GoodTables) {
  // A BOM, CRLF ends, comments, a blank line, lower-case hex and a last line with no end are all
  // accepted.
  const std::string table =
      "\xEF\xBB\xBF# typeferry-text table 1\r\n"
      "# comment\r\n"
      "\r\n"
      "F040=\xE4\xBD\xA0\r\n"     // 你
      "f041=\xE5\xA5\xBD\n"       // 好, lower-case hex
      "8101=\xF0\xA0\x80\x80";    // U+20000, no line end
  const TableReadResult result = ReadTable(table);
  ASSERT_TRUE(result.ok()) << DescribeTableError(result);
  ASSERT_EQ(result.entries.size(), 3u);
  EXPECT_EQ(result.entries[0].code, 0xF040);
  EXPECT_EQ(result.entries[0].character, U'你');
  EXPECT_EQ(result.entries[1].code, 0xF041);
  EXPECT_EQ(result.entries[2].character, char32_t{0x20000});

  // A header alone is a table with no entries.
  EXPECT_TRUE(ReadTable("# typeferry-text table 1").ok());
}

// UTF-8 is checked in comments too, an overlong form failing; a space beside '=' or after the
// character, a version written 01, and a tab as the character are all refused.
TEST(TunnelTableRead, BadTablesNameTheLine) {
  struct Case {
    std::string bytes;
    TableError error;
    int line;
    // The earlier line a repeat clashes with; 0 for every other fault.
    int otherLine;
  } cases[] = {
      {"", TableError::NotATable, 1, 0},
      {"F040=a\n", TableError::NotATable, 1, 0},
      {"# typeferry-text table\n", TableError::NotATable, 1, 0},
      {"# typeferry-text table 2\nF040=\xE4\xBD\xA0\n", TableError::NewerFormat, 1, 0},
      {"# typeferry-text table 1\n\nF040=\xE4\xBD\n", TableError::NotUtf8, 3, 0},
      {"# typeferry-text table 1\n# \xC0\x80 overlong in a comment\n", TableError::NotUtf8, 2, 0},
      {"# typeferry-text table 1\nF040 =\xE4\xBD\xA0\n", TableError::BadLine, 2, 0},
      {"# typeferry-text table 1\nF04G=\xE4\xBD\xA0\n", TableError::BadLine, 2, 0},
      {"# typeferry-text table 1\nF040=\n", TableError::BadLine, 2, 0},
      {"# typeferry-text table 1\nF040=\xE4\xBD\xA0\xE5\xA5\xBD\n", TableError::BadLine, 2, 0},
      {"# typeferry-text table 1\nF040=\xE4\xBD\xA0 \n", TableError::BadLine, 2, 0},
      {"# typeferry-text table 1\n824F=\xE4\xBD\xA0\n", TableError::NotATunnelCode, 2, 0},
      {"# typeferry-text table 1\nF040=\t\n", TableError::BadCharacter, 2, 0},
      {"# typeferry-text table 1\nF040=\xE4\xBD\xA0\nF040=\xE5\xA5\xBD\n", TableError::CodeTwice,
       3, 2},
      {"# typeferry-text table 1\nF040=\xE4\xBD\xA0\n#\nF041=\xE4\xBD\xA0\n",
       TableError::CharacterTwice, 4, 2},
      {"# typeferry-text table 01\n", TableError::NotATable, 1, 0},
      {"# typeferry-text table 1\nF040=\xE4\xBD\xA0\n \t \nF040=\xE4\xBD\xA0\n",
       TableError::LineTwice, 4, 2},
  };
  // Every message starts with "line N: ", the line where reading stopped.
  for (const Case& c : cases) {
    const TableReadResult result = ReadTable(c.bytes);
    EXPECT_EQ(result.error, c.error) << c.bytes;
    EXPECT_EQ(result.line, c.line) << c.bytes;
    EXPECT_EQ(result.otherLine, c.otherLine) << c.bytes;
    const std::string text = DescribeTableError(result);
    EXPECT_EQ(text.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << text;
  }
  // A version the reader lacks is named in the message, here 12.
  EXPECT_NE(DescribeTableError(ReadTable("# typeferry-text table 12\n")).find("version 12"),
            std::string::npos);
  // The same line twice is not "another character"; a line of blanks is blank.
  EXPECT_EQ(DescribeTableError(ReadTable("# typeferry-text table 1\nF040=a\nF040=a\n")),
            "line 3: the same code and character as line 2");
  // A line of spaces and tabs, with or without CR, counts as blank.
  EXPECT_TRUE(ReadTable("# typeferry-text table 1\n   \n\t\r\nF040=a\n").ok());
}

TEST(TunnelTableWrite, ReadsBackWhatItWrites) {
  // The header from TableFirstLine plus FormatTableEntry lines reads back entry for entry, in
  // order.
  std::string file = TableFirstLine();
  const TableEntry entries[] = {{0xF040, U'你'}, {0x8101, char32_t{0x20000}}, {0xFC3F, U'é'}};
  for (const TableEntry& e : entries) file += FormatTableEntry(e);
  EXPECT_EQ(FormatTableEntry(entries[0]), "F040=\xE4\xBD\xA0\n");
  const TableReadResult back = ReadTable(file);
  ASSERT_TRUE(back.ok()) << DescribeTableError(back);
  ASSERT_EQ(back.entries.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.entries[i].code, entries[i].code);
    EXPECT_EQ(back.entries[i].character, entries[i].character);
  }
}

TEST(TunnelTableWrite, GrowsAtTheEndInTheFilesOwnLineEnds) {
  const std::vector<TableEntry> added = {{0xF041, U'好'}, {0x8101, U'们'}};
  const struct {
    std::string existing;
    std::string grown;
  } cases[] = {
      {"", "# typeferry-text table 1\nF041=好\n8101=们\n"},
      {"# typeferry-text table 1\n# names\nF040=你\n",
       "# typeferry-text table 1\n# names\nF040=你\nF041=好\n8101=们\n"},
      {"\xEF\xBB\xBF# typeferry-text table 1\r\nF040=你",
       "\xEF\xBB\xBF# typeferry-text table 1\r\nF040=你\r\nF041=好\r\n8101=们\r\n"},
      {"# typeferry-text table 1\r\nF040=你\r",
       "# typeferry-text table 1\r\nF040=你\r\nF041=好\r\n8101=们\r\n"},
  };
  // An empty text gets the header first; otherwise a last line left without its end, or with CR
  // only, is finished in the file's style (CRLF here after a BOM header) before the new lines
  // follow.
  for (const auto& c : cases) {
    EXPECT_EQ(GrowTable(c.existing, added), c.grown) << c.existing;
    const TableReadResult back = ReadTable(c.grown);
    ASSERT_TRUE(back.ok()) << DescribeTableError(back);
    EXPECT_EQ(back.entries.back().character, U'们');
  }
  // Adding nothing returns the file unchanged.
  EXPECT_EQ(GrowTable("# typeferry-text table 1\n", {}), "# typeferry-text table 1\n");
}

}  // namespace
}  // namespace text
