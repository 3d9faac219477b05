#pragma once
// A decoded call's results in the narrow function's own terms: what the wide
// function measures per UTF-16 unit, given back per byte of the game's text,
// the way the system's own narrow functions map them (one double-byte
// character is one unit there; a tunnel character is one unit, or two when
// it lies beyond the BMP).

#include <cstddef>
#include <string>
#include <vector>

#include "text/tunnel_decoder.h"

namespace text {

// ExtTextOutA's lpDx (an advance per byte; x and y per byte with ETO_PDY) as
// ExtTextOutW takes it: per unit, a character's bytes added up on its first
// unit, 0 on the second unit of a surrogate pair.
std::vector<int> WideAdvances(const DecodedText& text, const int* byteAdvances, bool xAndY);

// GetTextExtentExPointW's fit (units) in bytes: a character fits whole or not.
int ByteFit(const DecodedText& text, int unitFit);
// Its extents (one per unit, the first `units`) per byte: every byte of a
// character gets the extent at the end of that character. Fills the bytes
// of the characters among those units.
void ByteExtents(const DecodedText& text, const int* unitExtents, int units, int* byteExtents);

// Characters among the first `units` units: a surrogate pair counts once, as
// the narrow function counts a double-byte character once.
int CharactersIn(const DecodedText& text, int units);

// DrawTextExW with DT_MODIFYSTRING writes back up to 4 units past the text,
// into room filled with U+FFFE beforehand: the length of what it wrote.
size_t ModifiedLength(const char16_t* wide, size_t length, size_t room);

// Wide text back into the game's bytes: tunnel characters as their codes,
// the rest through code page 932, run by run.
std::string EncodeForGame(const TunnelDecoder& decoder, const char16_t* wide, size_t length);

}  // namespace text
