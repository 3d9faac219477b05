#pragma once
// Shift-JIS (code page 932), the game's encoding: how engines split it, when
// a conversion reads it, and what the system's own table makes of one byte
// or pair (MultiByteToWideChar on Windows, glibc's CP932 natively).

#include <cstddef>
#include <cstdint>
#include <string>

namespace encoding {

// Lead bytes 81-9F and E0-FC: an engine takes the byte after one with it,
// whatever that byte is.
inline bool IsShiftJisLeadByte(uint8_t b) {
  return static_cast<uint8_t>(b - 0x81) <= 0x1E || static_cast<uint8_t>(b - 0xE0) <= 0x1C;
}

// Whether MultiByteToWideChar(codePage) reads Shift-JIS in a process whose
// ANSI code page is `ansiCodePage` (CP_ACP and CP_THREAD_ACP stand for it).
bool ReadsShiftJis(unsigned codePage, unsigned ansiCodePage);

// What the system's code page 932 makes of one byte or one lead:trail pair
// on its own.
struct ShiftJisUnit {
  size_t units = 0;      // UTF-16 units it gives: 1, or 2 when a pair is read as two bytes
  char16_t unit = 0;     // the first of them
  bool valid = false;    // accepted with MB_ERR_INVALID_CHARS
};
ShiftJisUnit ProbeShiftJis(const char* bytes, size_t length);

// The bytes of a character without a best fit or the default character;
// false when code page 932 has none.
bool ShiftJisBytesOf(char32_t c, std::string* bytes);

}  // namespace encoding
