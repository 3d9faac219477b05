#pragma once
// How the library reads the game's bytes: code page 932 plus the tunnel
// table, in one flat table built once per table file, so that a text call
// decodes without calling the system and tells at once whether its bytes
// hold a tunnel code at all.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "text/tunnel_table.h"

namespace text {

// What the system's code page 932 makes of one byte or one lead:trail pair
// on its own (MultiByteToWideChar(932) on Windows).
struct ShiftJisUnit {
  size_t units = 0;      // UTF-16 units it gives: 1, or 2 when a pair is read as two bytes
  char16_t unit = 0;     // the first of them
  bool valid = false;    // accepted with MB_ERR_INVALID_CHARS
};
using ShiftJisSource = ShiftJisUnit (*)(const char* bytes, size_t length);

// The game's text decoded: UTF-16 units and, for each, the offset of the first
// byte of the character it belongs to (start.size() == wide.size() + 1, the
// last entry the byte length).
struct DecodedText {
  std::u16string wide;
  std::vector<uint32_t> start;
  bool invalid = false;  // some byte or pair that code page 932 rejects
};

// What a decoding met besides plain characters.
struct DecodeNotes {
  bool tunnel = false;   // a code of the table
  bool unusual = false;  // a byte or pair code page 932 rejects, or reads apart
};

// Shift-JIS lead bytes (81-9F, E0-FC), for the decoding loops.
inline bool LeadByte(uint8_t b) {
  return static_cast<uint8_t>(b - 0x81) <= 0x1E || static_cast<uint8_t>(b - 0xE0) <= 0x1C;
}

class TunnelDecoder {
 public:
  TunnelDecoder(const std::vector<TableEntry>& entries, ShiftJisSource shiftJis);

  // Whether the bytes, split by the Shift-JIS lead-byte rule as engines
  // split them, hold a code of the table.
  bool HasTunnelCode(const char* bytes, size_t length) const;
  void Decode(const char* bytes, size_t length, DecodedText* out) const;
  // The same without the byte offsets, straight into `out` (at most `room`
  // units written; nullptr with 0 counts only): the units the text gives.
  size_t DecodeUnits(const char* bytes, size_t length, char16_t* out, size_t room,
                     DecodeNotes* notes) const;
  // The character of one code (lead << 8 | trail); 0 when it is no tunnel code.
  char32_t TunnelCharacter(uint32_t code) const;
  // The code of a character of the table; 0 when it has none.
  uint16_t CodeOf(char32_t c) const;
  size_t size() const { return codes_.size(); }
  size_t MemoryBytes() const;

 private:
  static constexpr uint32_t kTunnel = 0x80000000u;   // a code of the table
  static constexpr uint32_t kInvalid = 0x40000000u;  // code page 932 rejects it
  static constexpr uint32_t kSplit = 0x20000000u;    // code page 932 reads it as two bytes
  static constexpr uint32_t kCharacter = 0x001FFFFFu;
  static constexpr uint8_t kFirstLead = 0x81;
  static constexpr uint8_t kLastLead = 0xFC;

  uint32_t Pair(uint8_t lead, uint8_t trail) const {
    return pairs_[static_cast<size_t>(lead - kFirstLead) * 256 + trail];
  }

  std::vector<uint32_t> pairs_;    // lead 81-FC x any trail
  uint32_t singles_[256] = {};
  std::vector<uint64_t> codes_;    // character << 16 | code, sorted
};

// A character as UTF-16 (one unit, or a surrogate pair).
void AppendUtf16(char32_t c, std::u16string* out);

}  // namespace text
