/*
 * Carries results between narrow bytes and the wide units drawn for them, using DecodedText, where
 * start[u] is the first byte of the character unit u belongs to. Both units of a surrogate pair
 * share one start, and a last entry holds the byte length. WideAdvances moves per-byte advances
 * onto units. ByteFit, ByteExtents and CharactersIn turn unit counts and extents back into bytes
 * and characters. EncodeForGame goes the other way, writing wide text as Shift JIS bytes with the
 * tunnel's codes.
 */
#include "text/narrow_results.h"

#include "encoding/code_pages.h"
#include "encoding/unicode.h"

namespace text {
namespace {

bool FirstUnitOfCharacter(const DecodedText& text, size_t unit) {
  return unit == 0 || text.start[unit] != text.start[unit - 1];
}

// The byte after the character that unit `unit` belongs to.
size_t CharacterEnd(const DecodedText& text, size_t unit) {
  size_t next = unit + 1;
  while (next < text.wide.size() && text.start[next] == text.start[unit]) ++next;
  // next may reach wide.size(), where the trailing entry gives the byte length.
  return text.start[next];
}

}  // namespace

std::vector<int> WideAdvances(const DecodedText& text, const int* byteAdvances, bool xAndY) {
  const size_t per = xAndY ? 2 : 1;
  // With start {0,2,3} and byteAdvances {8,8,5}, unit 0 gets 16 and unit 1 gets 5; later units of
  // a character stay 0.
  std::vector<int> wide(text.wide.size() * per, 0);
  for (size_t unit = 0; unit < text.wide.size(); ++unit) {
    if (!FirstUnitOfCharacter(text, unit)) continue;
    for (size_t byte = text.start[unit]; byte < CharacterEnd(text, unit); ++byte) {
      for (size_t axis = 0; axis < per; ++axis) wide[unit * per + axis] += byteAdvances[byte * per + axis];
    }
  }
  return wide;
}

int ByteFit(const DecodedText& text, int unitFit) {
  if (unitFit <= 0) return 0;
  // With start {0,2,3}, a fit of 1 unit gives 2 bytes; a fit ending between a surrogate pair's
  // units leaves that pair's bytes out.
  const size_t units = static_cast<size_t>(unitFit) < text.wide.size() ? unitFit : text.wide.size();
  return static_cast<int>(text.start[units]);
}

void ByteExtents(const DecodedText& text, const int* unitExtents, int units, int* byteExtents) {
  const size_t fit = static_cast<size_t>(ByteFit(text, units));
  for (size_t unit = 0; unit < static_cast<size_t>(units) && unit < text.wide.size(); ++unit) {
    if (text.start[unit] >= fit) break;
    for (size_t byte = text.start[unit]; byte < CharacterEnd(text, unit); ++byte) {
      // Units of one character write the same bytes, so the character's last unit's extent wins;
      // bytes past the fit are left untouched.
      byteExtents[byte] = unitExtents[unit];
    }
  }
}

int CharactersIn(const DecodedText& text, int units) {
  int characters = 0;
  for (size_t unit = 0; unit < static_cast<size_t>(units) && unit < text.wide.size(); ++unit) {
    if (FirstUnitOfCharacter(text, unit)) ++characters;
  }
  return characters;
}

// Returns the index of the first 0xFFFE at or after length, or length + room if none; wide must
// hold length + room units.
size_t ModifiedLength(const char16_t* wide, size_t length, size_t room) {
  size_t written = length;
  while (written < length + room && wide[written] != 0xFFFE) ++written;
  return written;
}

std::string EncodeForGame(const TunnelDecoder& decoder, const char16_t* wide, size_t length) {
  const auto shiftJis = [&](size_t from, size_t to) {
    return WideToCodePage(std::u16string(wide + from, to - from), kCodePageShiftJis);
  };
  std::string bytes;
  size_t run = 0;  // first unit not yet encoded
  for (size_t i = 0; i < length;) {
    const size_t at = i;
    const char32_t c = encoding::NextUtf16(wide, length, &i);
    // A nonzero code means the character has a tunnel code, written as its two bytes, high first,
    // after the pending run of ordinary characters.
    if (const uint16_t code = decoder.CodeOf(c)) {
      bytes += shiftJis(run, at);
      bytes.push_back(static_cast<char>(code >> 8));
      bytes.push_back(static_cast<char>(code & 0xFF));
      // i is already past the whole character, both surrogate units included.
      run = i;
    }
  }
  bytes += shiftJis(run, length);
  return bytes;
}

}  // namespace text
