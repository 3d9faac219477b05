#include "text/text_hooks_win.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/game_modules_win.h"
#include "core/changed_fonts.h"
#include "encoding/code_pages.h"
#include "encoding/shift_jis.h"
#include "hookkit/hookkit.h"
#include "text/changed_font_text.h"
#include "text/narrow_results.h"
#include "text/tunnel_state_win.h"
#include "text/wide_text_hooks_win.h"

// Each hook: a call with a font the library changed is read as the game
// meant it (the code page of the character set the game asked for, the
// table's codes too) and drawn or measured by the wide function, tunnel code
// or not: the font's own character set no longer reads the bytes that way.
// Any other call goes to the saved entry as it came, at the cost of one pass
// over its bytes, unless it holds a tunnel code and its font reads code page
// 932; then it is decoded the same way. The results come back in the narrow
// function's terms. The decoded text goes to the wide function's saved entry:
// it holds the table's characters already, and its wide hook would only look
// it through again.

namespace text {
namespace {

// Code page 932 without a table, for a changed font while there is none.
const TunnelDecoder& PlainShiftJis() {
  static const TunnelDecoder* decoder = new TunnelDecoder({}, encoding::ProbeShiftJis);
  return *decoder;
}

unsigned AnsiCodePage() {
  static const unsigned ansi = GetACP();  // fixed while the process runs
  return ansi;
}

// How one call's bytes are read: `decoder` for code page 932, the system's
// conversion for any other.
struct Reading {
  const TunnelDecoder* decoder = nullptr;
  unsigned codePage = kCodePageShiftJis;
};

// The code page the game meant for a font the library changed; 0 for any
// other font.
unsigned GameCodePageOf(HDC dc) {
  uint8_t asked = 0;
  if (!dc || !ChangedFontCharset(GetCurrentObject(dc, OBJ_FONT), &asked)) return 0;
  return CodePageOfCharset(asked, AnsiCodePage());
}

bool FontReadsShiftJis(HDC dc) {
  return CodePageOfCharset(GetTextCharset(dc), AnsiCodePage()) == kCodePageShiftJis;
}

// False when the call goes to the system as it came.
bool ReadingFor(HDC dc, const char* bytes, size_t length, Reading* reading) {
  if (!bytes) return false;
  const TunnelDecoder* decoder = CurrentDecoder();
  const unsigned gameCodePage = GameCodePageOf(dc);
  if (gameCodePage != 0) {
    reading->codePage = gameCodePage;
    reading->decoder = decoder ? decoder : &PlainShiftJis();
    return true;
  }
  if (!decoder || !decoder->HasTunnelCode(bytes, length) || !FontReadsShiftJis(dc)) return false;
  reading->decoder = decoder;
  reading->codePage = kCodePageShiftJis;
  return true;
}

// The decoder, when there is a table and the bytes hold one of its codes
// (the calls without a font: message boxes and titles).
const TunnelDecoder* DecoderFor(const char* bytes, size_t length) {
  const TunnelDecoder* decoder = CurrentDecoder();
  if (!decoder || !bytes || !decoder->HasTunnelCode(bytes, length)) return nullptr;
  return decoder;
}

DecodedText Decode(const Reading& reading, const char* bytes, size_t length) {
  DecodedText decoded;
  DecodeInCodePage(bytes, length, reading.codePage, *reading.decoder, &decoded);
  return decoded;
}

LPCWSTR Wide(const std::u16string& text) { return reinterpret_cast<LPCWSTR>(text.c_str()); }
int Units(const DecodedText& decoded) { return static_cast<int>(decoded.wide.size()); }

// A call's decoded text, NUL-terminated, on the stack unless it is long or
// in another code page than 932: a typewriter's one character costs no
// allocation.
class WideText {
 public:
  WideText(const Reading& reading, const char* bytes, size_t length) {
    if (reading.codePage != kCodePageShiftJis) {
      long_ = CodePageToWide(bytes, length, reading.codePage);
      size_ = long_.size();
      long_.push_back(0);
      onStack_ = false;
      return;
    }
    DecodeNotes notes;
    size_ = reading.decoder->DecodeUnits(bytes, length, small_, kSmall, &notes);
    if (size_ >= kSmall) {
      long_.resize(size_ + 1);
      reading.decoder->DecodeUnits(bytes, length, &long_[0], size_, &notes);
      onStack_ = false;
    }
    data()[size_] = 0;
  }
  WideText(const TunnelDecoder& decoder, const char* bytes, size_t length)
      : WideText(Reading{&decoder, kCodePageShiftJis}, bytes, length) {}
  WideText(const WideText&) = delete;
  WideText& operator=(const WideText&) = delete;
  LPWSTR data() { return reinterpret_cast<LPWSTR>(onStack_ ? small_ : &long_[0]); }
  int size() const { return static_cast<int>(size_); }

 private:
  static constexpr size_t kSmall = 256;
  char16_t small_[kSmall];
  std::u16string long_;
  size_t size_ = 0;
  bool onStack_ = true;
};

// A single code (GetGlyphOutlineA, GetCharWidthA...) as the character the
// wide function is to take; 0 when the call goes to the system.
// `gameCodePage` is GameCodePageOf(dc), asked once per call: under Wine the
// font's lookup costs more than a width call itself.
char32_t CharacterFor(HDC dc, unsigned gameCodePage, UINT code) {
  const TunnelDecoder* decoder = CurrentDecoder();
  if (gameCodePage != 0) {
    return CharacterInCodePage(code, gameCodePage, decoder ? *decoder : PlainShiftJis());
  }
  const char32_t c = decoder ? decoder->TunnelCharacter(code) : 0;
  return c && FontReadsShiftJis(dc) ? c : 0;
}

// Whether a range of codes holds one of the table's (only codes up to FFFF
// can be one).
bool HoldsTunnelCode(const TunnelDecoder& decoder, UINT first, UINT last) {
  for (UINT code = first; code <= last && code <= 0xFFFF; ++code) {
    if (decoder.TunnelCharacter(code)) return true;
  }
  return false;
}

// A range of codes measured one character at a time by the wide function;
// false when the range goes to the system as it came.
template <class Width, class WideCall, class NarrowCall>
bool MeasureEach(HDC dc, UINT first, UINT last, Width* widths, WideCall wideCall,
                 NarrowCall trueCall, BOOL* ok) {
  if (!widths || first > last) return false;
  const unsigned gameCodePage = GameCodePageOf(dc);
  const bool changed = gameCodePage != 0;
  const TunnelDecoder* decoder = CurrentDecoder();
  if (!changed &&
      (!decoder || !HoldsTunnelCode(*decoder, first, last) || !FontReadsShiftJis(dc))) {
    return false;
  }
  *ok = TRUE;
  for (UINT code = first; code <= last && *ok; ++code) {
    // The font's character set was read above: in the game's own font a
    // code is the table's character or the system's.
    const char32_t c = changed ? CharacterFor(dc, gameCodePage, code)
                               : decoder->TunnelCharacter(code);
    Width* width = widths + (code - first);
    if (c) {
      *ok = wideCall(dc, c, c, width);
    } else if (changed) {
      // A code that gives no character (a lead byte alone) is measured as itself.
      *ok = wideCall(dc, code, code, width);
    } else {
      // Beside a tunnel code in the game's own font, as the system measures it.
      *ok = trueCall(dc, code, code, width);
    }
    if (code == last) break;  // last may be the largest UINT
  }
  return true;
}

// DrawTextA and DrawTextExA: false when the call goes on unchanged.
bool DrawDecoded(HDC dc, char* text, int count, LPRECT rect, UINT format,
                 LPDRAWTEXTPARAMS params, int* result) {
  if (!text || count == 0 || count < -1) return false;
  const size_t length = count == -1 ? std::strlen(text) : static_cast<size_t>(count);
  Reading reading;
  if (!ReadingFor(dc, text, length, &reading)) return false;
  const DecodedText decoded = Decode(reading, text, length);
  std::u16string wide = decoded.wide;
  // DT_MODIFYSTRING writes up to 4 characters past the text, as into the
  // game's buffer: room marked U+FFFE shows how far it wrote.
  const bool modify = (format & DT_MODIFYSTRING) != 0;
  if (modify) wide.append(4, u'\xFFFE');
  *result = TrueDrawTextExW(dc, reinterpret_cast<LPWSTR>(&wide[0]), Units(decoded), rect, format,
                        params);
  if (params) params->uiLengthDrawn = CharactersIn(decoded, static_cast<int>(params->uiLengthDrawn));
  if (modify) {
    const size_t written = ModifiedLength(wide.data(), decoded.wide.size(), 4);
    const std::string bytes =
        reading.codePage == kCodePageShiftJis
            ? EncodeForGame(*reading.decoder, wide.data(), written)
            : WideToCodePage(std::u16string(wide.data(), written), reading.codePage);
    std::memcpy(text, bytes.data(), bytes.size() < length + 4 ? bytes.size() : length + 4);
  }
  return true;
}

bool IsTopLevel(HWND window) {
  return (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0 &&
         (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_MDICHILD) == 0;
}

}  // namespace

decltype(&TextOutA) TrueTextOutA = TextOutA;

BOOL WINAPI HookTextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
  Reading reading;
  if (count <= 0 || !ReadingFor(dc, text, count, &reading)) return TrueTextOutA(dc, x, y, text, count);
  WideText wide(reading, text, count);
  return TrueTextOutW(dc, x, y, wide.data(), wide.size());
}

decltype(&ExtTextOutA) TrueExtTextOutA = ExtTextOutA;

BOOL WINAPI HookExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                            UINT count, const INT* dx) {
  // Glyph indices are no text: untouched.
  Reading reading;
  if ((options & ETO_GLYPH_INDEX) || !ReadingFor(dc, text, count, &reading)) {
    return TrueExtTextOutA(dc, x, y, options, rect, text, count, dx);
  }
  const DecodedText decoded = Decode(reading, text, count);
  std::vector<int> advances;
  if (dx) advances = WideAdvances(decoded, dx, (options & ETO_PDY) != 0);
  return TrueExtTextOutW(dc, x, y, options, rect, Wide(decoded.wide), Units(decoded),
                     dx ? advances.data() : nullptr);
}

decltype(&TabbedTextOutA) TrueTabbedTextOutA = TabbedTextOutA;

LONG WINAPI HookTabbedTextOutA(HDC dc, int x, int y, LPCSTR text, int count, int tabCount,
                               const INT* tabs, int origin) {
  Reading reading;
  if (count <= 0 || !ReadingFor(dc, text, count, &reading)) {
    return TrueTabbedTextOutA(dc, x, y, text, count, tabCount, tabs, origin);
  }
  WideText wide(reading, text, count);
  return TrueTabbedTextOutW(dc, x, y, wide.data(), wide.size(), tabCount, tabs, origin);
}

decltype(&DrawTextA) TrueDrawTextA = DrawTextA;

int WINAPI HookDrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
  int result = 0;
  // Like the system's DrawTextA, DT_MODIFYSTRING writes into the game's text.
  if (DrawDecoded(dc, const_cast<char*>(text), count, rect, format, nullptr, &result)) return result;
  return TrueDrawTextA(dc, text, count, rect, format);
}

decltype(&DrawTextExA) TrueDrawTextExA = DrawTextExA;

int WINAPI HookDrawTextExA(HDC dc, LPSTR text, int count, LPRECT rect, UINT format,
                           LPDRAWTEXTPARAMS params) {
  int result = 0;
  if (DrawDecoded(dc, text, count, rect, format, params, &result)) return result;
  return TrueDrawTextExA(dc, text, count, rect, format, params);
}

decltype(&GetTextExtentPoint32A) TrueGetTextExtentPoint32A = GetTextExtentPoint32A;

BOOL WINAPI HookGetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size) {
  Reading reading;
  if (count <= 0 || !ReadingFor(dc, text, count, &reading)) {
    return TrueGetTextExtentPoint32A(dc, text, count, size);
  }
  WideText wide(reading, text, count);
  return TrueGetTextExtentPoint32W(dc, wide.data(), wide.size(), size);
}

decltype(&GetTextExtentPointA) TrueGetTextExtentPointA = GetTextExtentPointA;

BOOL WINAPI HookGetTextExtentPointA(HDC dc, LPCSTR text, int count, LPSIZE size) {
  Reading reading;
  if (count <= 0 || !ReadingFor(dc, text, count, &reading)) {
    return TrueGetTextExtentPointA(dc, text, count, size);
  }
  WideText wide(reading, text, count);
  return GetTextExtentPointW(dc, wide.data(), wide.size(), size);
}

decltype(&GetTextExtentExPointA) TrueGetTextExtentExPointA = GetTextExtentExPointA;

BOOL WINAPI HookGetTextExtentExPointA(HDC dc, LPCSTR text, int count, int maxExtent, LPINT fit,
                                      LPINT dx, LPSIZE size) {
  Reading reading;
  if (count <= 0 || !ReadingFor(dc, text, count, &reading)) {
    return TrueGetTextExtentExPointA(dc, text, count, maxExtent, fit, dx, size);
  }
  const DecodedText decoded = Decode(reading, text, count);
  std::vector<int> extents(dx ? decoded.wide.size() : 0);
  int unitFit = 0;
  const BOOL ok = TrueGetTextExtentExPointW(dc, Wide(decoded.wide), Units(decoded), maxExtent,
                                            fit ? &unitFit : nullptr,
                                            dx ? extents.data() : nullptr, size);
  if (!ok) return ok;
  // Per byte, as the system's narrow function gives them: the fit in bytes
  // and each byte of a character with that character's extent.
  if (dx) ByteExtents(decoded, extents.data(), fit ? unitFit : Units(decoded), dx);
  if (fit) *fit = ByteFit(decoded, unitFit);
  return ok;
}

decltype(&GetGlyphOutlineA) TrueGetGlyphOutlineA = GetGlyphOutlineA;

DWORD WINAPI HookGetGlyphOutlineA(HDC dc, UINT code, UINT format, LPGLYPHMETRICS metrics,
                                  DWORD bufferSize, LPVOID buffer, const MAT2* matrix) {
  // A double-byte character comes as lead << 8 | trail; a glyph index is no character.
  const char32_t c = (format & GGO_GLYPH_INDEX) ? 0 : CharacterFor(dc, GameCodePageOf(dc), code);
  if (!c) return TrueGetGlyphOutlineA(dc, code, format, metrics, bufferSize, buffer, matrix);
  return TrueGetGlyphOutlineW(dc, c, format, metrics, bufferSize, buffer, matrix);
}

decltype(&GetCharWidthA) TrueGetCharWidthA = GetCharWidthA;

BOOL WINAPI HookGetCharWidthA(HDC dc, UINT first, UINT last, LPINT widths) {
  BOOL ok = FALSE;
  if (MeasureEach(dc, first, last, widths, TrueGetCharWidth32W, TrueGetCharWidthA, &ok)) return ok;
  return TrueGetCharWidthA(dc, first, last, widths);
}

decltype(&GetCharWidth32A) TrueGetCharWidth32A = GetCharWidth32A;

BOOL WINAPI HookGetCharWidth32A(HDC dc, UINT first, UINT last, LPINT widths) {
  BOOL ok = FALSE;
  if (MeasureEach(dc, first, last, widths, TrueGetCharWidth32W, TrueGetCharWidth32A, &ok)) return ok;
  return TrueGetCharWidth32A(dc, first, last, widths);
}

decltype(&GetCharABCWidthsA) TrueGetCharABCWidthsA = GetCharABCWidthsA;

BOOL WINAPI HookGetCharABCWidthsA(HDC dc, UINT first, UINT last, LPABC widths) {
  BOOL ok = FALSE;
  if (MeasureEach(dc, first, last, widths, TrueGetCharABCWidthsW, TrueGetCharABCWidthsA, &ok)) return ok;
  return TrueGetCharABCWidthsA(dc, first, last, widths);
}

decltype(&MessageBoxA) TrueMessageBoxA = MessageBoxA;

int WINAPI HookMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const size_t textLength = text ? std::strlen(text) : 0;
  const size_t captionLength = caption ? std::strlen(caption) : 0;
  const TunnelDecoder* decoder = DecoderFor(text, textLength);
  if (!decoder) decoder = DecoderFor(caption, captionLength);
  if (!decoder) return TrueMessageBoxA(owner, text, caption, type);
  // Both decoded the same way, the one without a code too.
  WideText wideText(*decoder, text ? text : "", textLength);
  WideText wideCaption(*decoder, caption ? caption : "", captionLength);
  return MessageBoxW(owner, text ? wideText.data() : nullptr, caption ? wideCaption.data() : nullptr,
                     type);
}

void ShowDecodedTitle(HWND window, LPCSTR title) {
  // A name that is a resource number (in place of the pointer, or 0xFF and
  // the number) is no text.
  if (!window || reinterpret_cast<uintptr_t>(title) < 0x10000 || title[0] == '\xFF') return;
  const size_t length = std::strlen(title);
  const TunnelDecoder* decoder = DecoderFor(title, length);
  if (!decoder || !IsTopLevel(window)) return;
  WideText wide(*decoder, title, length);
  DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.data()));
}

decltype(&SetWindowTextA) TrueSetWindowTextA = SetWindowTextA;

BOOL WINAPI HookSetWindowTextA(HWND window, LPCSTR title) {
  // The game's own call first, so its window sees its WM_SETTEXT as ever.
  const BOOL ok = TrueSetWindowTextA(window, title);
  if (ok) ShowDecodedTitle(window, title);
  return ok;
}

decltype(&CreateWindowExA) TrueCreateWindowExA = CreateWindowExA;

HWND WINAPI HookCreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                                int x, int y, int width, int height, HWND parent, HMENU menu,
                                HINSTANCE instance, LPVOID param) {
  HWND window = TrueCreateWindowExA(exStyle, className, windowName, style, x, y, width, height,
                                    parent, menu, instance, param);
  if (window) ShowDecodedTitle(window, windowName);
  return window;
}

// The system's own, for the hook to call: set by HookImports.
decltype(&MultiByteToWideChar) TrueMultiByteToWideChar = MultiByteToWideChar;

int WINAPI HookMultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR bytes, int length,
                                   LPWSTR wide, int wideLength) {
  // Flags that change what code page 932 gives (MB_USEGLYPHCHARS,
  // MB_COMPOSITE), and calls the system refuses, go to it as they came.
  const DWORD handled = MB_PRECOMPOSED | MB_ERR_INVALID_CHARS;
  static const unsigned ansiCodePage = GetACP();  // fixed while the process runs
  const TunnelDecoder* decoder = CurrentDecoder();
  if (!decoder || !bytes || (length <= 0 && length != -1) || wideLength < 0 ||
      (wideLength > 0 && !wide) || (flags & ~handled) != 0 || !encoding::ReadsShiftJis(codePage, ansiCodePage)) {
    return TrueMultiByteToWideChar(codePage, flags, bytes, length, wide, wideLength);
  }
  const size_t size = length == -1 ? std::strlen(bytes) + 1 : static_cast<size_t>(length);
  // One pass straight into the caller's buffer. Where code page 932 reads
  // every byte and pair as itself, that is what the system writes; where it
  // does not (rejected or split bytes) and there is no tunnel code, the
  // system's own call decides.
  DecodeNotes notes;
  const size_t units = decoder->DecodeUnits(bytes, size, reinterpret_cast<char16_t*>(wide),
                                            static_cast<size_t>(wideLength), &notes);
  if (!notes.tunnel && notes.unusual) {
    return TrueMultiByteToWideChar(codePage, flags, bytes, length, wide, wideLength);
  }
  if ((flags & MB_ERR_INVALID_CHARS) && notes.unusual) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  if (wideLength > 0 && units > static_cast<size_t>(wideLength)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  return static_cast<int>(units);
}

long HookMultiByteToWideCharImports() {
  return hookkit::HookImports(kImportedMultiByteToWideChar, IsGameModule,
                              reinterpret_cast<void**>(&TrueMultiByteToWideChar),
                              reinterpret_cast<void*>(HookMultiByteToWideChar));
}

}  // namespace text
