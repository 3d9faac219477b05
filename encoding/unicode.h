#pragma once
// UTF-8 and UTF-16 by hand, for the places that must see every character:
// the tunnel table and its decoder, the checker's byte offsets, font names.
// Whole texts between code pages go through code_pages.h instead.

#include <cstddef>
#include <string>
#include <string_view>

namespace encoding {

// Appends the UTF-8 bytes of a scalar value.
void AppendUtf8(char32_t c, std::string* out);
// Decodes one scalar value at `bytes[*pos]` and moves past it; false (pos
// unchanged) for a malformed, overlong or surrogate sequence.
bool NextUtf8(std::string_view bytes, size_t* pos, char32_t* c);
// How many bytes from the start are well-formed UTF-8: the offset of the
// first bad sequence, or the size.
size_t ValidUtf8Prefix(std::string_view bytes);

inline bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
inline bool IsSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDFFF; }

// UTF-16 units of a scalar value: 1, or 2 beyond the BMP.
inline size_t Utf16Units(char32_t c) { return c < 0x10000 ? 1 : 2; }
// Writes its Utf16Units(c) units at `out`.
void PutUtf16(char32_t c, char16_t* out);
void AppendUtf16(char32_t c, std::u16string* out);
// The character at `wide[*pos]` (pos < length), a surrogate pair joined, and
// moves past it. A lone surrogate comes back as itself, one unit.
char32_t NextUtf16(const char16_t* wide, size_t length, size_t* pos);

}  // namespace encoding
