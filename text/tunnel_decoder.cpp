/*
 * Builds, once per table, a flat lookup of code page 932 as the given ShiftJisSource reads every
 * single byte and every lead-trail pair, then overlays the table's codes on the pairs. Each 32-bit
 * slot holds a UTF-16 unit or tunnel character in its low bits, plus flags for tunnel, rejected or
 * read-apart entries. Decode, DecodeUnits and HasTunnelCode walk bytes by the same lead-byte rule
 * and never call the source again; CodeOf searches the sorted code list the other way.
 */
#include "text/tunnel_decoder.h"

#include <algorithm>

#include "encoding/unicode.h"

namespace text {

using encoding::IsShiftJisLeadByte;

// Every pair starts as kSplit, so pairs the source reads as two bytes fall back to singles_.
TunnelDecoder::TunnelDecoder(const std::vector<TableEntry>& entries, ShiftJisSource shiftJis)
    : pairs_(static_cast<size_t>(kLastLead - kFirstLead + 1) * 256, kSplit) {
  for (unsigned b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    // A lead byte that yields no unit on its own becomes kSplit, which both decoders drop without
    // output.
    const encoding::ShiftJisUnit got = shiftJis(&byte, 1);
    // A lone byte gives one unit; a lead byte alone may give none.
    singles_[b] = got.units == 0 ? kSplit : (got.unit | (got.valid ? 0 : kInvalid));
  }
  for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
    if (!IsShiftJisLeadByte(static_cast<uint8_t>(lead))) continue;
    for (unsigned trail = 0; trail < 256; ++trail) {
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const encoding::ShiftJisUnit got = shiftJis(pair, 2);
      if (got.units != 1) continue;  // read as two bytes: stays kSplit
      // A rejected pair keeps its unit but carries kInvalid, so hooks still draw something while
      // notes flag it.
      pairs_[(lead - kFirstLead) * 256 + trail] = got.unit | (got.valid ? 0 : kInvalid);
    }
  }
  for (const TableEntry& entry : entries) {
    const uint8_t lead = static_cast<uint8_t>(entry.code >> 8);
    // Entries whose high byte is not a lead byte are skipped, neither overlaid nor listed for
    // CodeOf.
    if (!IsShiftJisLeadByte(lead)) continue;
    pairs_[(lead - kFirstLead) * 256 + (entry.code & 0xFF)] = kTunnel | entry.character;
    // Character above code sorts by character, then code; U+E000 with code 0x8140 packs to
    // 0xE0008140.
    codes_.push_back(static_cast<uint64_t>(entry.character) << 16 | entry.code);
  }
  std::sort(codes_.begin(), codes_.end());
}

bool TunnelDecoder::HasTunnelCode(const char* bytes, size_t length) const {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes);
  // A lead byte in the last position is never checked: a tunnel code needs its trail.
  for (size_t i = 0; i + 1 < length; ++i) {
    if (!IsShiftJisLeadByte(b[i])) continue;
    const uint32_t pair = Pair(b[i], b[i + 1]);
    if (pair & kTunnel) return true;
    // A pair read as one character consumes its trail; a split pair advances one byte, as Decode
    // does.
    if (!(pair & kSplit)) ++i;
  }
  return false;
}

void TunnelDecoder::Decode(const char* bytes, size_t length, DecodedText* out) const {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes);
  out->wide.clear();
  out->start.clear();
  out->firstBad = std::string::npos;
  out->wide.reserve(length);
  out->start.reserve(length + 1);
  for (size_t i = 0; i < length;) {
    const bool lead = IsShiftJisLeadByte(b[i]);
    uint32_t slot = kSplit;
    if (lead && i + 1 < length) slot = Pair(b[i], b[i + 1]);
    size_t used = 2;
    if (slot & kSplit) {
      slot = singles_[b[i]];
      used = 1;
    }
    // A lead byte on its own was read apart from its trail, or cut off.
    const bool bad = (slot & (kInvalid | kSplit)) != 0 || (lead && used == 1);
    if (bad && out->firstBad == std::string::npos) out->firstBad = i;
    const size_t before = out->wide.size();
    if (slot & kTunnel) {
      encoding::AppendUtf16(slot & kCharacter, &out->wide);
    } else if (!(slot & kSplit)) {
      out->wide.push_back(static_cast<char16_t>(slot & 0xFFFF));
    }
    // Each appended unit records i, so a surrogate pair repeats it and a dropped byte adds none;
    // 'A' then a pair give start 0, 1, 3.
    out->start.insert(out->start.end(), out->wide.size() - before, static_cast<uint32_t>(i));
    i += used;
  }
  out->start.push_back(static_cast<uint32_t>(length));
}

// Counting runs past room so the return is the full size needed; a surrogate pair is written only
// when both units fit.
size_t TunnelDecoder::DecodeUnits(const char* bytes, size_t length, char16_t* out, size_t room,
                                  DecodeNotes* notes) const {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes);
  size_t units = 0;
  uint32_t seen = 0;  // every slot's flags; kSplit too for a lead byte read apart
  for (size_t i = 0; i < length;) {
    const uint8_t first = b[i];
    const bool lead = IsShiftJisLeadByte(first) && i + 1 < length;
    uint32_t slot;
    if (lead && !((slot = Pair(first, b[i + 1])) & kSplit)) {
      i += 2;
    } else {
      if (lead) seen |= kSplit;  // read apart from its trail
      slot = singles_[first];
      i += 1;
    }
    seen |= slot;
    // A slot's low 16 bits are its unit, a tunnel code's too: one test for
    // the rare rest, a lead byte alone that gives nothing and a tunnel
    // character beyond U+FFFF.
    if (__builtin_expect((slot & (kSplit | kAboveBmp)) != 0, 0)) {
      if (slot & kSplit) continue;
      if (units + 2 <= room) encoding::PutUtf16(slot & kCharacter, out + units);
      units += 2;
      continue;
    }
    if (units < room) out[units] = static_cast<char16_t>(slot);
    ++units;
  }
  // Flags come from every slot seen, so one rejected or split byte anywhere marks the whole text
  // unusual.
  notes->tunnel = (seen & kTunnel) != 0;
  notes->unusual = (seen & (kInvalid | kSplit)) != 0;
  return units;
}

char32_t TunnelDecoder::TunnelCharacter(uint32_t code) const {
  const uint8_t lead = static_cast<uint8_t>(code >> 8);
  // The lead-byte check also keeps Pair's index inside pairs_; 0x41 has lead 0 and gives 0.
  if (code > 0xFFFF || !IsShiftJisLeadByte(lead)) return 0;
  const uint32_t pair = Pair(lead, static_cast<uint8_t>(code & 0xFF));
  return (pair & kTunnel) ? (pair & kCharacter) : 0;
}

uint16_t TunnelDecoder::CodeOf(char32_t c) const {
  const uint64_t key = static_cast<uint64_t>(c) << 16;
  // lower_bound lands on the smallest code for that character; the high-half check rejects a
  // larger character's entry.
  const auto found = std::lower_bound(codes_.begin(), codes_.end(), key);
  if (found == codes_.end() || (*found >> 16) != c) return 0;
  return static_cast<uint16_t>(*found & 0xFFFF);
}

size_t TunnelDecoder::MemoryBytes() const {
  // Counts capacity, so reserved room is included; singles_ is already inside sizeof *this.
  return sizeof *this + pairs_.capacity() * sizeof(uint32_t) + codes_.capacity() * sizeof(uint64_t);
}

}  // namespace text
