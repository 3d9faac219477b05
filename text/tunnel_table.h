#pragma once
// The tunnel table: codes that a Shift-JIS script carries as one double-byte
// character, each standing for a character that Shift-JIS lacks. The game's
// engine splits and measures them like any Shift-JIS character; the library
// turns them back into the real characters when they are drawn.
//
// The file (UTF-8, optional BOM, LF or CR LF line ends):
//   # typeferry-text table 1        <- first line: the format and its version
//   # any other line starting with # is a comment; blank lines (nothing, or
//   blanks and tabs alone) are skipped
//   F040=你                          <- the code's two bytes in hex, '=', one character
//
// Written by `typeferry-text encode`, read by it and by the library.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/hook_ini_schema.h"

namespace text {

constexpr int kTableFormatVersion = 1;
// The first line of a table of this version; a newer version's first line
// has the same words with a larger number.
constexpr char kTableFirstLinePrefix[] = "# typeferry-text table ";
inline constexpr const char* kDefaultTableFileName = HookIniRow("TEXT", "TABLE").text;

// The two pools of tunnel codes, in the order the encoder takes them.
//   User: the user-defined area F040-F9FC (trail 40-7E, 80-FC), 1,880 codes,
//         valid Shift-JIS that every engine carries.
//   Low:  a lead byte with a trail byte 01-3F other than 09, 0A, 0D, 20 and 2C
//         (tab, line ends, space, comma, which a script tool may split at),
//         an engine that splits by the lead-byte rule alone carries them too.
//         The encoder gives out neither trail byte 1A, which the C runtime's
//         text-mode reading takes as the end of the file: 3,420 codes. A
//         table written before with such codes is still read and decoded.
enum class CodePool { None, User, Low };
CodePool PoolOf(uint16_t code);
constexpr size_t kUserPoolSize = 1880;
constexpr size_t kLowPoolSize = 3420;
// Every code of a pool the encoder gives out, in ascending order.
std::vector<uint16_t> PoolCodes(CodePool pool);

// Whether a table may give the character a code: any scalar value but the
// control characters (C0, DEL, C1).
bool IsTunnelCharacter(char32_t c);

struct TableEntry {
  uint16_t code;        // lead byte << 8 | trail byte
  char32_t character;   // a Unicode scalar value, not a control character
};

enum class TableError {
  None,
  NotATable,        // the first line is not a table's first line
  NewerFormat,      // a table of a later version than this program knows
  NotUtf8,          // a line whose bytes are not UTF-8
  BadLine,          // not "XXYY=" followed by exactly one character
  NotATunnelCode,   // a code outside both pools
  BadCharacter,     // a control character
  CodeTwice,        // two characters with one code
  CharacterTwice,   // one character with two codes
  LineTwice,        // the same code and character as an earlier line
};

struct TableReadResult {
  std::vector<TableEntry> entries;  // in file order
  TableError error = TableError::None;
  int line = 0;        // 1-based line of the error
  int otherLine = 0;   // CodeTwice / CharacterTwice / LineTwice: the line that came first
  int version = 0;     // NewerFormat: the version the file names
  bool ok() const { return error == TableError::None; }
};

// Reads a whole table file. Stops at the first error.
TableReadResult ReadTable(std::string_view bytes);

// An error in English, its values written {line}, {other}, {first},
// {version} and {known}: the message the tools translate.
const char* TableErrorText(TableError error);
// The values of the error's placeholders.
std::vector<std::pair<const char*, std::string>> TableErrorValues(const TableReadResult& result);
// One line of English for an error, with its line number ("line 7: ...").
std::string DescribeTableError(const TableReadResult& result);

// "# typeferry-text table 1\n".
std::string TableFirstLine();
// "F040=你\n".
std::string FormatTableEntry(const TableEntry& entry);
// A table file grown by `added`: the existing bytes stay as they are (the
// translators' comments, the order, the line ends) and the new lines follow,
// with the line end the file already uses. Empty `existing`: a new table,
// first line included.
std::string GrowTable(std::string_view existing, const std::vector<TableEntry>& added);

}  // namespace text
