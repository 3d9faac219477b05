#pragma once
// Narrow text drawn with a font the library changed. Such a font may carry
// another character set than the game asked for (the one under which the
// system keeps the face), so the bytes cannot go to the system's narrow call:
// the hooks read them in the code page of the character set the game asked
// for, the tunnel's codes included, and draw them through the wide call.

#include <cstddef>
#include <cstdint>

#include "text/tunnel_decoder.h"

namespace text {

// The code page a font of `charset` reads narrow text in: the ANSI code page
// for DEFAULT_CHARSET; 0 for one that reads none (SYMBOL_CHARSET, OEM_CHARSET),
// whose calls go to the system as they came.
unsigned CodePageOfCharset(unsigned charset, unsigned ansiCodePage);

// `bytes` as code page `codePage` reads them, with each unit's byte offset.
// Code page 932 goes through `shiftJis`, so the table's codes give its
// characters; others through the system's conversion, a character at a time.
void DecodeInCodePage(const char* bytes, size_t length, unsigned codePage,
                      const TunnelDecoder& shiftJis, DecodedText* out);

// The character of one code (lead << 8 | trail for a double-byte one) in
// `codePage`; 0 when it gives no single character.
char32_t CharacterInCodePage(uint32_t code, unsigned codePage, const TunnelDecoder& shiftJis);

}  // namespace text
