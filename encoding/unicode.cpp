/*
 * Encodes and decodes single scalar values in UTF-8 and UTF-16 by bit arithmetic. NextUtf8 moves
 * the position only on success, which ValidUtf8Prefix uses to stop at a bad sequence; values
 * beyond the BMP are split into pairs that NextUtf16 joins again.
 */
#include "encoding/unicode.h"

#include <cstdint>

namespace encoding {

void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // Two bytes: é, U+E9, gives C0|03 = C3 and 80|29 = A9.
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool NextUtf8(std::string_view bytes, size_t* pos, char32_t* c) {
  const size_t at = *pos;
  if (at >= bytes.size()) return false;
  const uint8_t first = static_cast<uint8_t>(bytes[at]);
  size_t length;
  char32_t value;
  char32_t smallest;
  if (first < 0x80) {
    *c = first;
    *pos = at + 1;
    return true;
  } else if (first >= 0xC2 && first <= 0xDF) {
    // C0 and C1 could only start overlong two-byte forms, so leads begin at C2; bytes 80-BF and
    // F5-FF fall through to the rejection.
    length = 2, value = first & 0x1F, smallest = 0x80;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3, value = first & 0x0F, smallest = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4, value = first & 0x07, smallest = 0x10000;
  } else {
    return false;
  }
  // Checked before any trail byte is read, so a cut-short sequence is rejected without reading
  // past the end.
  if (bytes.size() - at < length) return false;
  for (size_t i = 1; i < length; ++i) {
    const uint8_t next = static_cast<uint8_t>(bytes[at + i]);
    if ((next & 0xC0) != 0x80) return false;
    value = (value << 6) | (next & 0x3F);
  }
  // Overlong forms decode below the smallest value for their length: E0 80 AF gives 2F, under 800,
  // and is rejected.
  if (value < smallest || value > 0x10FFFF || IsSurrogate(value)) return false;
  *c = value;
  *pos = at + length;
  return true;
}

size_t ValidUtf8Prefix(std::string_view bytes) {
  size_t pos = 0;
  char32_t ignored;
  while (NextUtf8(bytes, &pos, &ignored)) {
  }
  return pos;
}

void PutUtf16(char32_t c, char16_t* out) {
  if (c < 0x10000) {
    out[0] = static_cast<char16_t>(c);
    return;
  }
  // 0x20000 becomes 0x10000: high 0xD800 + 0x40 = 0xD840, low 0xDC00 + 0 = 0xDC00.
  c -= 0x10000;
  out[0] = static_cast<char16_t>(0xD800 + (c >> 10));
  out[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

void AppendUtf16(char32_t c, std::u16string* out) {
  char16_t units[2];
  PutUtf16(c, units);
  out->append(units, Utf16Units(c));
}

char32_t NextUtf16(const char16_t* wide, size_t length, size_t* pos) {
  const char32_t first = wide[*pos];
  ++*pos;
  // A high half is joined only when a low half follows within length; otherwise it comes back
  // alone.
  if (IsHighSurrogate(first) && *pos < length && IsLowSurrogate(wide[*pos])) {
    const char32_t second = wide[(*pos)++];
    return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
  }
  return first;
}

}  // namespace encoding
