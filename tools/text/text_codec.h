#pragma once
// The encoder's decisions: UTF-8 text to Shift-JIS bytes with tunnel codes,
// and back. No file or platform code here.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/tunnel_decoder.h"
#include "text/tunnel_table.h"
#include "tools/text/shift_jis.h"

namespace texttool {

// Where a character or a byte stands in a file: its 1-based line and its
// 0-based byte offset from the start of the file (as a hex editor counts).
struct TextPlace {
  int line = 0;
  size_t offset = 0;
};

enum class EncodeError {
  None,
  NotUtf8,       // at `place`: `bytes` are no UTF-8 character
  NulByte,       // at `place`: a NUL byte, which no text holds
  Utf16,         // UTF-16 (a UTF-16 byte order mark, or NUL in every second byte
                 // of the file's start); `place` is its first NUL
  CannotTunnel,  // at `place`: `character`, a control character, has no code and can get none
  OutOfCodes,    // at `place`: `character` is the first left without a code
};

struct EncodeResult {
  EncodeError error = EncodeError::None;
  TextPlace place;
  std::string bytes;         // NotUtf8: up to 4 bytes from the place
  char32_t character = 0;
  size_t withoutCode = 0;    // OutOfCodes: how many characters get no code
  size_t freeCodes = 0;      // OutOfCodes: codes that were free in the pools allowed

  std::string encoded;                   // the Shift-JIS text
  std::vector<text::TableEntry> added;   // new codes, in order of first use
  size_t tunnelled = 0;                  // distinct characters written as tunnel codes
  size_t lowPool = 0;                    // of them, written with a code of the low pool
  bool ok() const { return error == EncodeError::None; }
};

// UTF-8 text (a leading BOM is dropped, line ends are kept byte for byte) as
// Shift-JIS: a character code page 932 holds exactly keeps its bytes, one the
// table has keeps its code, a new one takes the first free code of the user
// area, then of the low pool when `lowPool`.
EncodeResult EncodeText(std::string_view utf8, const std::vector<text::TableEntry>& table,
                        bool lowPool, const ShiftJisMap& shiftJis);

enum class DecodeError {
  None,
  NotShiftJis,    // at `place`: `bytes` are neither code page 932 nor a tunnel code
  NotInTable,     // at `place`: `bytes` are a tunnel code the table lacks
};

struct DecodeResult {
  DecodeError error = DecodeError::None;
  TextPlace place;
  std::string bytes;
  std::string utf8;
  bool ok() const { return error == DecodeError::None; }
};

// The inverse: Shift-JIS with tunnel codes as UTF-8 (without a BOM), read
// by `decoder` (TextDecoder).
DecodeResult DecodeText(std::string_view shiftJis, const text::TunnelDecoder& decoder);

}  // namespace texttool
