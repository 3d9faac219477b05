/*
 * Defines the two pools of tunnel codes, reads and checks a table file, and writes entries and
 * whole tables back. ReadTable walks the file line by line: the version on the first line, then
 * UTF-8, the "XXYY=c" form, the pool, the character and duplicates. Two maps record the first line
 * of each code and each character, and reading stops at the first failure. An error becomes
 * English through TableErrorText, whose placeholders DescribeTableError fills from
 * TableErrorValues. GrowTable appends FormatTableEntry lines using the line end that the file's
 * first line uses.
 */
#include "text/tunnel_table.h"

#include <map>

#include "encoding/shift_jis.h"
#include "encoding/unicode.h"

namespace text {

namespace {

// Trails 40-7E and 80-FC are 63 + 125 = 188 values, and 10 lead bytes F0-F9 times 188 gives the
// 1,880 user codes.
bool IsUserTrail(uint8_t trail) {
  return (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
}

// Trails 01-3F are 63 values, and the five separator bytes leave 58.
bool IsLowTrail(uint8_t trail) {
  if (trail < 0x01 || trail > 0x3F) return false;
  return trail != 0x09 && trail != 0x0A && trail != 0x0D && trail != 0x20 && trail != 0x2C;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The version a first line names, or 0 when it is not a table's first line.
int VersionOf(std::string_view line) {
  const std::string_view prefix = kTableFirstLinePrefix;
  if (line.substr(0, prefix.size()) != prefix) return 0;
  std::string_view digits = line.substr(prefix.size());
  // A leading zero, no digits or more than six digits is refused, so "01" is not version 1 and the
  // int cannot overflow.
  if (digits.empty() || digits.size() > 6 || digits[0] == '0') return 0;
  int version = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    version = version * 10 + (c - '0');
  }
  return version;
}

TableReadResult Failure(TableError error, int line, int otherLine = 0) {
  TableReadResult result;
  result.error = error;
  result.line = line;
  result.otherLine = otherLine;
  return result;
}

}  // namespace

CodePool PoolOf(uint16_t code) {
  const uint8_t lead = static_cast<uint8_t>(code >> 8);
  const uint8_t trail = static_cast<uint8_t>(code & 0xFF);
  if (lead >= 0xF0 && lead <= 0xF9 && IsUserTrail(trail)) return CodePool::User;
  if (encoding::IsShiftJisLeadByte(lead) && IsLowTrail(trail)) return CodePool::Low;
  return CodePool::None;
}

bool IsTunnelCharacter(char32_t c) { return c >= 0x20 && !(c >= 0x7F && c < 0xA0); }

std::vector<uint16_t> PoolCodes(CodePool pool) {
  std::vector<uint16_t> codes;
  if (pool == CodePool::None) return codes;
  for (unsigned code = 0x8100; code <= 0xFCFF; ++code) {
    // User trails start at 40, so this skip only ever removes codes of the low pool.
    if ((code & 0xFF) == 0x1A) continue;  // end of file to a text-mode reader
    if (PoolOf(static_cast<uint16_t>(code)) == pool) codes.push_back(static_cast<uint16_t>(code));
  }
  return codes;
}

TableReadResult ReadTable(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  TableReadResult result;
  std::map<uint16_t, int> lineOfCode;
  std::map<char32_t, int> lineOfCharacter;
  int number = 0;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    // A final '\n' moves start to the end, so no empty extra line is counted.
    start = end + 1;
    ++number;
    // The CR is trimmed before the first-line check, so a CR LF table still matches the prefix.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (number == 1) {
      const int version = VersionOf(line);
      if (version == 0) return Failure(TableError::NotATable, 1);
      if (version > kTableFormatVersion) {
        TableReadResult newer = Failure(TableError::NewerFormat, 1);
        newer.version = version;
        return newer;
      }
      continue;
    }
    if (encoding::ValidUtf8Prefix(line) != line.size()) return Failure(TableError::NotUtf8, number);
    // Comments and blank lines are skipped only after the UTF-8 check, so a comment with bad bytes
    // still fails as NotUtf8.
    if (line.find_first_not_of(" \t") == std::string_view::npos || line[0] == '#') continue;

    // XXYY=c
    if (line.size() < 6 || line[4] != '=') return Failure(TableError::BadLine, number);
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexDigit(line[i]);
      if (digit < 0) return Failure(TableError::BadLine, number);
      code = code * 16 + static_cast<unsigned>(digit);
    }
    size_t pos = 5;
    char32_t character;
    // The character must end the line: in "F040=ab", pos stops at 6, not 7, so the line is a
    // BadLine.
    if (!encoding::NextUtf8(line, &pos, &character) || pos != line.size()) {
      return Failure(TableError::BadLine, number);
    }
    if (PoolOf(static_cast<uint16_t>(code)) == CodePool::None) {
      return Failure(TableError::NotATunnelCode, number);
    }
    if (!IsTunnelCharacter(character)) {
      return Failure(TableError::BadCharacter, number);
    }
    const auto codeSeen = lineOfCode.emplace(static_cast<uint16_t>(code), number);
    const auto characterSeen = lineOfCharacter.emplace(character, number);
    if (!codeSeen.second && !characterSeen.second &&
        codeSeen.first->second == characterSeen.first->second) {
      return Failure(TableError::LineTwice, number, codeSeen.first->second);
    }
    if (!codeSeen.second) return Failure(TableError::CodeTwice, number, codeSeen.first->second);
    if (!characterSeen.second) {
      return Failure(TableError::CharacterTwice, number, characterSeen.first->second);
    }
    result.entries.push_back({static_cast<uint16_t>(code), character});
  }
  // An empty file, or a BOM alone, has no first line and is NotATable.
  if (number == 0) return Failure(TableError::NotATable, 1);
  return result;
}

namespace {

// Marks an English text as a message the tools translate (po/*.po).
constexpr const char* MessageId(const char* english) { return english; }

}  // namespace

const char* TableErrorText(TableError error) {
  switch (error) {
    case TableError::None:
      return "";
    case TableError::NotATable:
      return MessageId(
          "line {line}: not a typeferry-text table (its first line must be \"{first}\")");
    case TableError::NewerFormat:
      return MessageId(
          "line {line}: a table of version {version}, newer than this program knows ({known}): use "
          "a newer TypeFerry");
    case TableError::NotUtf8:
      return MessageId("line {line}: not UTF-8 text");
    case TableError::BadLine:
      return MessageId("line {line}: not a code in four hex digits, '=' and one character");
    case TableError::NotATunnelCode:
      return MessageId(
          "line {line}: the code is not a tunnel code (F040-F9FC, or a lead byte with a trail byte "
          "01-3F)");
    case TableError::BadCharacter:
      return MessageId("line {line}: a control character cannot be tunnelled");
    case TableError::CodeTwice:
      return MessageId(
          "line {line}: this code already stands for another character on line {other}");
    case TableError::CharacterTwice:
      return MessageId("line {line}: this character already has a code on line {other}");
    case TableError::LineTwice:
      return MessageId("line {line}: the same code and character as line {other}");
  }
  // Only reached for a value outside the enumerators.
  return MessageId("line {line}: unreadable");
}

std::vector<std::pair<const char*, std::string>> TableErrorValues(const TableReadResult& result) {
  const std::string first = TableFirstLine();
  return {{"line", std::to_string(result.line)},
          {"other", std::to_string(result.otherLine)},
          {"first", first.substr(0, first.size() - 1)},
          {"version", std::to_string(result.version)},
          {"known", std::to_string(kTableFormatVersion)}};
}

std::string DescribeTableError(const TableReadResult& result) {
  std::string text = TableErrorText(result.error);
  for (const auto& value : TableErrorValues(result)) {
    const std::string name = std::string("{") + value.first + "}";
    const size_t at = text.find(name);
    // Only the first occurrence of each placeholder is replaced. TableError::None yields "", since
    // its text is empty.
    if (at != std::string::npos) text.replace(at, name.size(), value.second);
  }
  return text;
}

std::string TableFirstLine() {
  return kTableFirstLinePrefix + std::to_string(kTableFormatVersion) + "\n";
}

std::string FormatTableEntry(const TableEntry& entry) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string line;
  // Nibbles go from the highest down: 0xF040 gives "F040".
  for (int shift = 12; shift >= 0; shift -= 4) line.push_back(kHex[(entry.code >> shift) & 0xF]);
  line.push_back('=');
  encoding::AppendUtf8(entry.character, &line);
  line.push_back('\n');
  return line;
}

std::string GrowTable(std::string_view existing, const std::vector<TableEntry>& added) {
  std::string grown(existing);
  // A new table starts with the LF first line, so its entries get LF too.
  if (grown.empty()) grown = TableFirstLine();
  const size_t firstEnd = grown.find('\n');
  // The line end is taken from the first line alone, whatever later lines use.
  const bool crlf = firstEnd != std::string::npos && firstEnd > 0 && grown[firstEnd - 1] == '\r';
  const char* lineEnd = crlf ? "\r\n" : "\n";
  // A file cut after a CR gets only the LF that completes it, not a whole line end.
  if (grown.back() == '\r') {
    grown += '\n';  // a last line cut after its CR
  } else if (grown.back() != '\n') {
    grown += lineEnd;
  }
  for (const TableEntry& entry : added) {
    std::string line = FormatTableEntry(entry);
    // The CR goes before the entry's '\n', giving "F040=你\r\n".
    if (crlf) line.insert(line.size() - 1, "\r");
    grown += line;
  }
  return grown;
}

}  // namespace text
