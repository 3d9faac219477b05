/*
 * Maps a font's character set to the code page it reads narrow text in, and turns narrow bytes in
 * that code page into UTF-16 units that each carry the byte offset of the character they came
 * from. Code page 932 goes to the tunnel decoder so table codes give their characters. Other pages
 * are cut into one- or two-byte characters, and each is converted alone. CharacterInCodePage
 * reuses DecodeInCodePage for every page but 932.
 */
#include "text/changed_font_text.h"

#include "encoding/code_pages.h"

namespace text {
namespace {

bool IsDoubleByteCodePage(unsigned codePage) {
  return codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361;
}

// Lead bytes of the double-byte code pages other than 932 all lie here.
bool IsLeadByte(uint8_t byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace

unsigned CodePageOfCharset(unsigned charset, unsigned ansiCodePage) {
  struct Pair {
    unsigned charset, codePage;
  };
  static const Pair kPairs[] = {
      {0, 1252},   {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950},
      {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257},
      {204, 1251}, {222, 874},  {238, 1250}, {77, 10000},
  };
  // Character sets missing from kPairs fall through to 0.
  if (charset == 1) return ansiCodePage;  // DEFAULT_CHARSET
  for (const Pair& p : kPairs) {
    if (p.charset == charset) return p.codePage;
  }
  return 0;
}

void DecodeInCodePage(const char* bytes, size_t length, unsigned codePage,
                      const TunnelDecoder& shiftJis, DecodedText* out) {
  if (codePage == kCodePageShiftJis) {
    shiftJis.Decode(bytes, length, out);
    return;
  }
  // This path never sets firstBad.
  out->wide.clear();
  out->start.clear();
  out->firstBad = std::string::npos;
  const bool doubleByte = IsDoubleByteCodePage(codePage);
  size_t i = 0;
  while (i < length) {
    size_t size = 1;
    // A lead byte in the last position is converted alone as one byte.
    if (doubleByte && IsLeadByte(static_cast<uint8_t>(bytes[i])) && i + 1 < length) size = 2;
    // Converting one character at a time lets each unit it yields be tagged with that character's
    // first byte; a piece yielding no units still advances i.
    const std::u16string piece = CodePageToWide(bytes + i, size, codePage);
    for (char16_t unit : piece) {
      out->wide.push_back(unit);
      out->start.push_back(static_cast<uint32_t>(i));
    }
    i += size;
  }
  // The trailing entry makes start one longer than wide, so start[wide.size()] == length marks the
  // end of the last character.
  out->start.push_back(static_cast<uint32_t>(length));
}

char32_t CharacterInCodePage(uint32_t code, unsigned codePage, const TunnelDecoder& shiftJis) {
  if (code > 0xFFFF) return 0;
  char bytes[2];
  size_t length = 0;
  // 0x82A0 becomes bytes 0x82, 0xA0; 0x41 becomes the single byte 0x41.
  if (code > 0xFF) bytes[length++] = static_cast<char>(code >> 8);
  bytes[length++] = static_cast<char>(code & 0xFF);
  // Code page 932 on the stack: a glyph or width call costs no allocation.
  char16_t units[2];
  size_t count = 0;
  if (codePage == kCodePageShiftJis) {
    DecodeNotes notes;
    count = shiftJis.DecodeUnits(bytes, length, units, 2, &notes);
  } else {
    DecodedText decoded;
    DecodeInCodePage(bytes, length, codePage, shiftJis, &decoded);
    count = decoded.wide.size();
    // count keeps the full unit count, so three or more units give 0 below.
    for (size_t i = 0; i < count && i < 2; ++i) units[i] = decoded.wide[i];
  }
  if (count == 1) return units[0];
  if (count == 2 && units[0] >= 0xD800 && units[0] < 0xDC00 && units[1] >= 0xDC00 &&
      units[1] < 0xE000) {
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((static_cast<char32_t>(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00);
  }
  return 0;
}

}  // namespace text
