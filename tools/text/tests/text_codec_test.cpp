#include "tools/text/text_codec.h"

#include <gtest/gtest.h>

#include "encoding/shift_jis.h"
#include "encoding/unicode.h"
#include "tools/text/tests/gb2312.h"
#include "tools/text/text_messages.h"

namespace texttool {
namespace {

const ShiftJisMap& Map() { return ShiftJisMap::System(); }

std::string Hex(const std::string& bytes) {
  std::string out;
  char two[4];
  for (unsigned char b : bytes) {
    std::snprintf(two, sizeof two, "%02X ", b);
    out += two;
  }
  return out;
}

// How many characters an engine sees that splits by the Shift-JIS lead-byte
// rule alone.
size_t UnitsByLeadByte(const std::string& bytes) {
  size_t units = 0;
  for (size_t i = 0; i < bytes.size(); ++units) {
    i += encoding::IsShiftJisLeadByte(static_cast<uint8_t>(bytes[i])) ? 2 : 1;
  }
  return units;
}

size_t CodePoints(const std::string& utf8) {
  size_t count = 0;
  size_t pos = 0;
  char32_t c;
  while (encoding::NextUtf8(utf8, &pos, &c)) ++count;
  return count;
}

// All of GB2312's hanzi, 40 to a CR LF line, after ASCII, kana and
// half-width kana.
std::string Gb2312Script(const std::vector<char32_t>& hanzi) {
  std::string script;
  for (char c = 0x20; c < 0x7F; ++c) script += c;
  script += "\r\n";
  std::vector<char32_t> kana;
  for (char32_t c = U'ぁ'; c <= U'ん'; ++c) kana.push_back(c);
  for (char32_t c = U'ァ'; c <= U'ヶ'; ++c) kana.push_back(c);
  for (char32_t c = U'｡'; c <= U'ﾟ'; ++c) kana.push_back(c);
  script += Utf8Of(kana) + "\r\n";
  for (size_t i = 0; i < hanzi.size(); i += 40) {
    script += Utf8Of(std::vector<char32_t>(hanzi.begin() + i,
                                           hanzi.begin() + std::min(hanzi.size(), i + 40)));
    script += "\r\n";
  }
  return script;
}

TEST(EncodeText, EveryGb2312CharacterComesBackWithBothPools) {
  const std::vector<char32_t> hanzi = Gb2312Hanzi();
  ASSERT_EQ(hanzi.size(), 6763u);
  std::vector<char32_t> lacking;
  std::string bytes;
  for (char32_t c : hanzi) {
    if (!Map().Exact(c, &bytes)) lacking.push_back(c);
  }
  EXPECT_EQ(lacking.size(), 3385u);

  const std::string script = Gb2312Script(hanzi);
  const EncodeResult both = EncodeText("\xEF\xBB\xBF" + script, {}, true, Map());
  ASSERT_TRUE(both.ok());
  EXPECT_EQ(both.tunnelled, 3385u);
  EXPECT_EQ(both.lowPool, 3385u - 1880u);
  ASSERT_EQ(both.added.size(), 3385u);
  // The whole user area first, then the low pool from its start, in order
  // of first use.
  const std::vector<uint16_t> user = text::PoolCodes(text::CodePool::User);
  const std::vector<uint16_t> low = text::PoolCodes(text::CodePool::Low);
  for (size_t i = 0; i < both.added.size(); ++i) {
    EXPECT_EQ(both.added[i].character, lacking[i]);
    EXPECT_EQ(both.added[i].code, i < user.size() ? user[i] : low[i - user.size()]) << i;
  }
  // Each character is one unit to an engine that walks Shift-JIS.
  EXPECT_EQ(UnitsByLeadByte(both.encoded), CodePoints(script));

  const DecodeResult back = DecodeText(both.encoded, TextDecoder(both.added));
  ASSERT_TRUE(back.ok()) << Hex(back.bytes);
  EXPECT_TRUE(back.utf8 == script);

  // The user area alone holds 1,880: the 1,881st character left without a
  // code is named, with its place, and nothing is given out.
  const EncodeResult user_only = EncodeText(script, {}, false, Map());
  ASSERT_EQ(user_only.error, EncodeError::OutOfCodes);
  EXPECT_EQ(user_only.character, lacking[1880]);
  EXPECT_EQ(user_only.withoutCode, 3385u - 1880u);
  EXPECT_EQ(user_only.freeCodes, 1880u);
  std::string first;
  encoding::AppendUtf8(lacking[1880], &first);
  const size_t offset = script.find(first);
  EXPECT_EQ(user_only.place.offset, offset);
  EXPECT_EQ(user_only.place.line, 1 + std::count(script.begin(), script.begin() + offset, '\n'));
  EXPECT_TRUE(user_only.encoded.empty());
  EXPECT_TRUE(user_only.added.empty());
  const std::string line = msg::OutOfCodes("script.txt", user_only, false);
  EXPECT_NE(line.find("no tunnel code is left for " + first), std::string::npos) << line;
  EXPECT_NE(line.find("1505 characters have no code"), std::string::npos) << line;
  EXPECT_NE(line.find("--pools user,low"), std::string::npos) << line;
}

TEST(EncodeText, CodesStayAcrossRunsAndFiles) {
  // 你们说话这 are all missing from code page 932; 和 is not.
  const std::string first = "你们说话\n";
  const std::string second = "和说这话们\r\n";
  const EncodeResult a = EncodeText(first, {}, true, Map());
  ASSERT_TRUE(a.ok());
  ASSERT_EQ(a.added.size(), 4u);
  std::string table = text::GrowTable("", a.added);

  const EncodeResult b = EncodeText(second, text::ReadTable(table).entries, true, Map());
  ASSERT_TRUE(b.ok());
  ASSERT_EQ(b.added.size(), 1u);
  EXPECT_EQ(b.added[0].code, 0xF044);
  EXPECT_EQ(b.added[0].character, U'这');
  table = text::GrowTable(table, b.added);
  // 说 and 话 keep the codes the first file gave them.
  EXPECT_EQ(b.encoded, "\x98\x61\xF0\x42\xF0\x44\xF0\x43\xF0\x41\r\n");

  const EncodeResult again = EncodeText(first, text::ReadTable(table).entries, true, Map());
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again.added.empty());
  EXPECT_EQ(again.encoded, a.encoded);
  EXPECT_EQ(table, "# typeferry-text table 1\nF040=你\nF041=们\nF042=说\nF043=话\nF044=这\n");
}

std::vector<text::TableEntry> Filled(text::CodePool pool, size_t count, char32_t from) {
  std::vector<text::TableEntry> entries;
  for (uint16_t code : text::PoolCodes(pool)) {
    if (entries.size() == count) break;
    entries.push_back({code, static_cast<char32_t>(from + entries.size())});
  }
  return entries;
}

TEST(EncodeText, PoolsRunOut) {
  // CJK extension A (U+3400...) is outside code page 932.
  const std::vector<text::TableEntry> nearlyFull = Filled(text::CodePool::User, 1879, 0x3400);

  const EncodeResult last = EncodeText("们", nearlyFull, false, Map());
  ASSERT_TRUE(last.ok());
  EXPECT_EQ(last.encoded, "\xF9\xFC");

  const EncodeResult out = EncodeText("们\n们你说", nearlyFull, false, Map());
  ASSERT_EQ(out.error, EncodeError::OutOfCodes);
  EXPECT_EQ(out.character, U'你');
  EXPECT_EQ(out.place.line, 2);
  EXPECT_EQ(out.place.offset, 7u);
  EXPECT_EQ(out.withoutCode, 2u);
  EXPECT_EQ(out.freeCodes, 1u);

  const EncodeResult low = EncodeText("们\n们你说", nearlyFull, true, Map());
  ASSERT_TRUE(low.ok());
  EXPECT_EQ(low.encoded, "\xF9\xFC\n\xF9\xFC\x81\x01\x81\x02");

  std::vector<text::TableEntry> full = Filled(text::CodePool::User, 1880, 0x3400);
  const std::vector<text::TableEntry> fullLow = Filled(text::CodePool::Low, 3420, 0x20000);
  full.insert(full.end(), fullLow.begin(), fullLow.end());
  const EncodeResult none = EncodeText("ab你", full, true, Map());
  ASSERT_EQ(none.error, EncodeError::OutOfCodes);
  EXPECT_EQ(none.freeCodes, 0u);
  const std::string line = msg::OutOfCodes("a.txt", none, true);
  EXPECT_NE(line.find("both pools"), std::string::npos) << line;
  EXPECT_NE(line.find("at most 5300"), std::string::npos) << line;

  // A code already in the table is used whatever pools new codes may come
  // from; a character code page 932 holds keeps its own bytes even so.
  const std::vector<text::TableEntry> lowInTable = {{0x8101, U'们'}, {0xF040, U'あ'}};
  const EncodeResult kept = EncodeText("们あ", lowInTable, false, Map());
  ASSERT_TRUE(kept.ok());
  EXPECT_EQ(kept.encoded, "\x81\x01\x82\xA0");
}

// Trail byte 1A ends a file read in text mode by the C runtime: the low
// pool never gives it out, and a table that holds such a code from before
// still decodes.
TEST(EncodeText, TheLowPoolSkipsTrailByte1A) {
  const std::vector<uint16_t> low = text::PoolCodes(text::CodePool::Low);
  EXPECT_EQ(low.size(), text::kLowPoolSize);
  for (uint16_t code : low) ASSERT_NE(code & 0xFF, 0x1A) << std::hex << code;
  std::vector<text::TableEntry> table = Filled(text::CodePool::User, 1880, 0x3400);
  const std::vector<text::TableEntry> lowTable = Filled(text::CodePool::Low, 22, 0x20000);
  table.insert(table.end(), lowTable.begin(), lowTable.end());
  const EncodeResult next = EncodeText("你", table, true, Map());
  ASSERT_TRUE(next.ok());
  EXPECT_EQ(next.encoded, "\x81\x1B");  // 8101-8119 but 09, 0A, 0D; then 811B

  const std::string old = "# typeferry-text table 1\n811A=你\n";
  const text::TableReadResult read = text::ReadTable(old);
  ASSERT_TRUE(read.ok());
  const DecodeResult back = DecodeText("a\x81\x1A", TextDecoder(read.entries));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.utf8, "a你");
}

TEST(EncodeText, BadInputNamesItsPlace) {
  const std::vector<text::TableEntry> full = [] {
    std::vector<text::TableEntry> all = Filled(text::CodePool::User, 1880, 0x3400);
    const std::vector<text::TableEntry> low = Filled(text::CodePool::Low, 3420, 0x20000);
    all.insert(all.end(), low.begin(), low.end());
    return all;
  }();
  const struct {
    std::string text;
    std::vector<text::TableEntry> table;
    EncodeError error;
    int line;
    size_t offset;
    std::string bytes;
    char32_t character;
  } cases[] = {
      {"ab\n\xE4\xBD", {}, EncodeError::NotUtf8, 2, 3, "\xE4\xBD", 0},  // cut short
      {"\xEF\xBB\xBF" "a\r\nb\xC0\xAF", {}, EncodeError::NotUtf8, 2, 7, "\xC0\xAF", 0},  // overlong
      {"\xED\xA0\x80xyz", {}, EncodeError::NotUtf8, 1, 0, "\xED\xA0\x80x", 0},  // surrogate
      {"\x82\xA0", {}, EncodeError::NotUtf8, 1, 0, "\x82\xA0", 0},  // Shift-JIS already
      {"\xB0\xA1\n", {}, EncodeError::NotUtf8, 1, 0, "\xB0\xA1\n", 0},  // GBK
      {"a\xC2\x85", {}, EncodeError::CannotTunnel, 1, 1, "", 0x85},  // C1 control
      // Bad bytes are reported before codes running out.
      {"你\n\xFF", full, EncodeError::NotUtf8, 2, 4, "\xFF", 0},
      {std::string("ab\ncd\0ef", 8), {}, EncodeError::NulByte, 2, 5, "", 0},
      {std::string("h\0i\0\n\0", 6), {}, EncodeError::Utf16, 1, 1, "", 0},  // UTF-16LE, no BOM
      {std::string("\0h\0i", 4), {}, EncodeError::Utf16, 1, 0, "", 0},        // UTF-16BE, no BOM
      {"\xFF\xFEh", {}, EncodeError::Utf16, 1, 0, "", 0},                      // with its BOM
  };
  for (const auto& c : cases) {
    const EncodeResult r = EncodeText(c.text, c.table, true, Map());
    EXPECT_EQ(r.error, c.error) << Hex(c.text);
    EXPECT_EQ(r.place.line, c.line) << Hex(c.text);
    EXPECT_EQ(r.place.offset, c.offset) << Hex(c.text);
    EXPECT_EQ(r.bytes, c.bytes) << Hex(c.text);
    if (c.character) {
      EXPECT_EQ(r.character, c.character);
    }
    EXPECT_TRUE(r.encoded.empty() && r.added.empty());
  }
  const EncodeResult bad = EncodeText("ok\n\xE4\xBD", {}, true, Map());
  EXPECT_EQ(msg::NotUtf8("a.txt", bad),
            "a.txt: line 2 (byte offset 3): not UTF-8 text (bytes E4 BD): save the file as "
            "UTF-8. Nothing was written.");
}

TEST(EncodeText, KeepsLineEndsAndDropsOnlyALeadingByteOrderMark) {
  const EncodeResult r =
      EncodeText("\xEF\xBB\xBF" "a\r\nb\rc\n\xEF\xBB\xBF", {}, true, Map());
  ASSERT_TRUE(r.ok());
  // A BOM inside the text is a character (U+FEFF) that gets a code.
  EXPECT_EQ(r.encoded, "a\r\nb\rc\n\xF0\x40");
  ASSERT_EQ(r.added.size(), 1u);
  EXPECT_EQ(r.added[0].character, char32_t{0xFEFF});
  EXPECT_TRUE(EncodeText("", {}, true, Map()).ok());
}

TEST(DecodeText, BadBytesNameTheirPlace) {
  const text::TunnelDecoder decoder = TextDecoder({{0xF040, U'你'}, {0x8101, U'们'}});
  const struct {
    std::string bytes;
    DecodeError error;
    int line;
    size_t offset;
    std::string shown;
  } cases[] = {
      {"ab\x82", DecodeError::NotShiftJis, 1, 2, "\x82"},          // a lead byte at the end
      {"a\r\n\x81\x7F", DecodeError::NotShiftJis, 2, 3, "\x81\x7F"},
      {"\xF0\x40\xF0\x41", DecodeError::NotInTable, 1, 2, "\xF0\x41"},
      {"\x81\x01\x81\x02", DecodeError::NotInTable, 1, 2, "\x81\x02"},
      {"a\n\n\x81\x09", DecodeError::NotShiftJis, 3, 3, "\x81\x09"},  // tab: never a tunnel code
      {"\xF0\x40\xFD\x40", DecodeError::NotShiftJis, 1, 2, "\xFD"},    // FD is no lead byte
  };
  for (const auto& c : cases) {
    const DecodeResult r = DecodeText(c.bytes, decoder);
    EXPECT_EQ(r.error, c.error) << Hex(c.bytes);
    EXPECT_EQ(r.place.line, c.line) << Hex(c.bytes);
    EXPECT_EQ(r.place.offset, c.offset) << Hex(c.bytes);
    EXPECT_EQ(r.bytes, c.shown) << Hex(c.bytes);
    EXPECT_TRUE(r.utf8.empty());
  }
  // Bytes whose meaning differs between systems are not text here.
  for (const char* vendor : {"\x80", "\xA0", "\xFD", "\xFE", "\xFF"}) {
    const DecodeResult r = DecodeText(std::string("ok") + vendor, decoder);
    EXPECT_EQ(r.error, DecodeError::NotShiftJis) << Hex(vendor);
    EXPECT_EQ(r.place.offset, 2u) << Hex(vendor);
  }
  const struct {
    std::string bytes;
    std::string utf8;
  } good[] = {
      {"\xF0\x40\x81\x01\x82\xA0\xB1\r\n", "你们あｱ\r\n"},
      {"\xED\x40\xFA\x5C", "纊纊"},  // both copies of an IBM extension
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"", ""},
  };
  for (const auto& g : good) {
    const DecodeResult r = DecodeText(g.bytes, decoder);
    ASSERT_TRUE(r.ok()) << Hex(g.bytes);
    EXPECT_EQ(r.utf8, g.utf8) << Hex(g.bytes);
  }
}

}  // namespace
}  // namespace texttool
