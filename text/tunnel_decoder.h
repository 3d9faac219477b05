#pragma once
// How the game's bytes are read: code page 932 plus the tunnel table, in one
// flat table built once per table file, so that a text call decodes without
// calling the system and tells at once whether its bytes hold a tunnel code
// at all. The library's hooks and typeferry-text's decode and check all read
// through it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "encoding/shift_jis.h"
#include "text/tunnel_table.h"

namespace text {

// Code page 932 as the system reads one byte or pair: encoding::ProbeShiftJis
// (a stricter one for the tools).
using ShiftJisSource = encoding::ShiftJisUnit (*)(const char* bytes, size_t length);

// The game's text decoded: UTF-16 units and, for each, the offset of the first
// byte of the character it belongs to (start.size() == wide.size() + 1, the
// last entry the byte length).
struct DecodedText {
  std::u16string wide;
  std::vector<uint32_t> start;
  // The offset of the first byte or pair that code page 932 rejects or reads
  // apart (a lead byte whose trail it refuses, or that ends the text); npos
  // when there is none. The tools stop there; the hooks draw on.
  size_t firstBad = std::string::npos;
};

// What a decoding met besides plain characters.
struct DecodeNotes {
  bool tunnel = false;   // a code of the table
  bool unusual = false;  // a byte or pair code page 932 rejects, or reads apart
};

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
  static constexpr uint32_t kAboveBmp = 0x001F0000u;  // a character's bits above U+FFFF
  static constexpr uint8_t kFirstLead = 0x81;
  static constexpr uint8_t kLastLead = 0xFC;

  uint32_t Pair(uint8_t lead, uint8_t trail) const {
    return pairs_[static_cast<size_t>(lead - kFirstLead) * 256 + trail];
  }

  std::vector<uint32_t> pairs_;    // lead 81-FC x any trail
  uint32_t singles_[256] = {};
  std::vector<uint64_t> codes_;    // character << 16 | code, sorted
};

}  // namespace text
