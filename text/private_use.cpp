/*
 * Converts between the user-area codes F040-F9FC and their private-use units U+E000-U+E757 by
 * counting codes in order: each lead byte F0-F9 holds 188 codes, trails 40-7E then 80-FC.
 * MappedUnit puts a unit through that count and the decoder's table; MapUserAreaUnits applies it
 * to a whole text, and UnitForGame undoes it for units a call wrote back.
 */
#include "text/private_use.h"

namespace text {
namespace {

constexpr uint8_t kFirstLead = 0xF0;
constexpr uint8_t kLastLead = 0xF9;
// Trail bytes 40-7E and 80-FC.
constexpr uint32_t kCodesPerLead = 188;

}  // namespace

uint16_t UserAreaCodeOf(uint32_t unit) {
  if (!IsUserAreaUnit(unit)) return 0;
  const uint32_t index = unit - kFirstUserAreaUnit;
  const uint32_t lead = kFirstLead + index / kCodesPerLead;
  const uint32_t place = index % kCodesPerLead;
  // Trail 7F is skipped: place 0x3E gives trail 0x7E and place 0x3F gives 0x80, so U+E03F is F080.
  const uint32_t trail = place < 0x3F ? 0x40 + place : 0x41 + place;
  return static_cast<uint16_t>(lead << 8 | trail);
}

char16_t UserAreaUnitOf(uint16_t code) {
  const uint32_t lead = code >> 8;
  const uint32_t trail = code & 0xFF;
  if (lead < kFirstLead || lead > kLastLead || trail < 0x40 || trail == 0x7F || trail > 0xFC) {
    return 0;
  }
  const uint32_t place = trail < 0x7F ? trail - 0x40 : trail - 0x41;
  return static_cast<char16_t>(kFirstUserAreaUnit + (lead - kFirstLead) * kCodesPerLead + place);
}

char16_t MappedUnit(const TunnelDecoder& decoder, uint32_t unit) {
  const uint16_t code = UserAreaCodeOf(unit);
  const char32_t c = code ? decoder.TunnelCharacter(code) : 0;
  // Keeping the unit when the character needs two units, or is itself a user-area unit, makes a
  // second mapping change nothing.
  if (c == 0 || c > 0xFFFF || IsUserAreaUnit(c)) return static_cast<char16_t>(unit);
  return static_cast<char16_t>(c);
}

bool MapUserAreaUnits(const TunnelDecoder& decoder, const char16_t* text, size_t units,
                      char16_t* out) {
  bool changed = false;
  for (size_t i = 0; i < units; ++i) {
    out[i] = MappedUnit(decoder, text[i]);
    changed = changed || out[i] != text[i];
  }
  return changed;
}

char16_t UnitForGame(const TunnelDecoder& decoder, const char16_t* original, size_t units,
                     size_t at, char16_t written) {
  // Same place first, so the game's own 们 standing there stays 们; then any place whose mapping
  // gives `written`, skipping units already equal to it.
  if (at < units && MappedUnit(decoder, original[at]) == written) return original[at];
  for (size_t i = 0; i < units; ++i) {
    if (original[i] != written && MappedUnit(decoder, original[i]) == written) return original[i];
  }
  return written;
}

}  // namespace text
