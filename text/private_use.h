#pragma once
// The user-area codes F040-F9FC as UTF-16: a stock code page 932 conversion
// (the game's own GetProcAddress of MultiByteToWideChar, the C runtime's
// mbstowcs, a system DLL converting for the game) turns each into a
// private-use character, F040 into U+E000 and on to F9FC as U+E757, which
// draws as a box. The wide text hooks give such a character the table's
// character of its code.
//
// One unit stays one unit: a wide call's per-character arrays (ExtTextOutW's
// advances, the extents, the glyph indices) then fit the text as the game
// measured it. So a code whose table character lies beyond the BMP, or in
// U+E000-U+E757 itself, keeps its private-use character: mapping a text a
// second time (the system's DrawTextW calling ExtTextOutW) changes nothing.

#include <cstddef>
#include <cstdint>

#include "text/tunnel_decoder.h"

namespace text {

constexpr char16_t kFirstUserAreaUnit = 0xE000;
constexpr char16_t kLastUserAreaUnit = 0xE757;

inline bool IsUserAreaUnit(uint32_t unit) {
  return unit - kFirstUserAreaUnit <= static_cast<uint32_t>(kLastUserAreaUnit - kFirstUserAreaUnit);
}

// The code (lead << 8 | trail) of a unit in U+E000-U+E757; 0 for any other.
uint16_t UserAreaCodeOf(uint32_t unit);
// The unit of a user-area code; 0 for any other code.
char16_t UserAreaUnitOf(uint16_t code);

// Whether a text holds a unit in U+E000-U+E757: the one pass a call without
// one costs.
inline bool HoldsUserAreaUnit(const char16_t* text, size_t units) {
  for (size_t i = 0; i < units; ++i) {
    if (IsUserAreaUnit(text[i])) return true;
  }
  return false;
}

// The unit the wide call is to take for `unit`: the table's character of its
// code, or `unit` as it came (not a user-area unit, a code the table lacks,
// a character beyond the BMP or in the user area).
char16_t MappedUnit(const TunnelDecoder& decoder, uint32_t unit);

// `out` gets the text with each unit mapped; false (out then undefined) when
// no unit changed.
bool MapUserAreaUnits(const TunnelDecoder& decoder, const char16_t* text, size_t units,
                      char16_t* out);

// What a call that wrote text back (DrawTextW's DT_MODIFYSTRING) is to leave
// in the game's buffer for a unit it wrote: the game's own unit where the
// mapping of `original` (`units` long) gave the unit at the same place, or,
// moved, at any place; else the unit as written.
char16_t UnitForGame(const TunnelDecoder& decoder, const char16_t* original, size_t units,
                     size_t at, char16_t written);

}  // namespace text
