#include "text/wide_text_hooks_win.h"

#include <cwchar>
#include <string>

#include "text/private_use.h"
#include "text/tunnel_state_win.h"

// Each hook: a call whose text holds no unit in U+E000-U+E757, or made while
// there is no table, goes to the saved entry as it came, after one pass over
// its text and without allocating. Any other call takes the text with the
// table's characters, one unit for one, so every per-character array the
// call takes or gives (advances, extents, indices) stays the game's. The
// system's own calls meet these hooks too (Wine's DrawTextW calls
// ExtTextOutW): a text mapped once maps to itself.

namespace text {
namespace {

const char16_t* Units(LPCWSTR text) { return reinterpret_cast<const char16_t*>(text); }

// A call's text with its user-area units mapped, NUL-terminated, on the
// stack unless it is long; for a call that writes up to `room` units past
// the text (DT_MODIFYSTRING), the game's units there follow as they were.
// mapped() is false when the call is to go as it came.
class MappedText {
 public:
  MappedText(LPCWSTR text, int count, size_t room = 0) {
    if (!text || count == 0 || count < -1) return;
    decoder_ = CurrentDecoder();
    if (!decoder_) return;
    units_ = count == -1 ? std::wcslen(text) : static_cast<size_t>(count);
    if (!HoldsUserAreaUnit(Units(text), units_)) return;
    char16_t* out = small_;
    if (units_ + room + 1 > kSmall) {
      long_.resize(units_ + room + 1);
      out = &long_[0];
    }
    if (!MapUserAreaUnits(*decoder_, Units(text), units_, out)) return;
    for (size_t i = units_; i < units_ + room; ++i) out[i] = Units(text)[i];
    out[units_ + room] = 0;
    data_ = out;
  }
  MappedText(const MappedText&) = delete;
  MappedText& operator=(const MappedText&) = delete;

  bool mapped() const { return data_ != nullptr; }
  LPWSTR data() const { return reinterpret_cast<LPWSTR>(data_); }
  size_t units() const { return units_; }
  const TunnelDecoder& decoder() const { return *decoder_; }

 private:
  static constexpr size_t kSmall = 256;
  const TunnelDecoder* decoder_ = nullptr;
  char16_t small_[kSmall];
  std::u16string long_;
  size_t units_ = 0;
  char16_t* data_ = nullptr;
};

// Whether a call goes to the system as it came: no text, no table, or no
// unit in the user area. Asked first, so that such a call costs one pass
// over its text and the jump to the saved entry.
inline bool AsItCame(LPCWSTR text, int count) {
  if (!text || count <= 0) return true;
  const TunnelDecoder* decoder = CurrentDecoder();
  return !decoder || !HoldsUserAreaUnit(Units(text), static_cast<size_t>(count));
}

// `call` with the mapped text (the text as it came when none of its units
// maps); kept out of the hooks, whose own frame then stays small.
template <class Call>
__attribute__((noinline)) auto WithMapped(LPCWSTR text, int count, Call call) {
  MappedText mapped(text, count);
  return call(mapped.mapped() ? mapped.data() : text);
}

// The codes of a range that a conversion gives user-area units, measured
// each as its table character after the whole range as it came.
template <class Width>
BOOL MeasureRange(HDC dc, UINT first, UINT last, Width* widths,
                  BOOL(WINAPI* call)(HDC, UINT, UINT, Width*)) {
  if (!widths || first > last || last < kFirstUserAreaUnit || first > kLastUserAreaUnit) {
    return call(dc, first, last, widths);
  }
  const TunnelDecoder* decoder = CurrentDecoder();
  BOOL ok = call(dc, first, last, widths);
  if (!decoder || !ok) return ok;
  const UINT from = first > kFirstUserAreaUnit ? first : kFirstUserAreaUnit;
  const UINT to = last < kLastUserAreaUnit ? last : kLastUserAreaUnit;
  for (UINT code = from; code <= to && ok; ++code) {
    const char16_t c = MappedUnit(*decoder, code);
    if (c != code) ok = call(dc, c, c, widths + (code - first));
  }
  return ok;
}

// DrawTextW and DrawTextExW, `draw` taking the text to draw. DT_MODIFYSTRING
// writes into the text and up to 4 units past it: the game's buffer gets
// each unit the system changed, with the game's own private-use characters
// where the table's stand for them.
template <class Draw>
int DrawMapped(LPWSTR text, int count, UINT format, Draw draw) {
  const bool modify = (format & DT_MODIFYSTRING) != 0;
  constexpr size_t kRoom = 4;
  MappedText mapped(text, count, modify ? kRoom : 0);
  if (!mapped.mapped()) return draw(text);
  if (!modify) return draw(mapped.data());
  const size_t units = mapped.units();
  const std::u16string original(Units(text), units);
  const char16_t* buffer = Units(mapped.data());
  const std::u16string given(buffer, units + kRoom);
  const int result = draw(mapped.data());
  for (size_t i = 0; i < units + kRoom; ++i) {
    if (buffer[i] == given[i]) continue;
    text[i] = static_cast<wchar_t>(
        UnitForGame(mapped.decoder(), original.data(), units, i, buffer[i]));
  }
  return result;
}

// GetCharacterPlacementW on the mapped text; its output string (GCP_REORDER)
// holds the game's own characters.
DWORD PlaceMapped(HDC dc, LPCWSTR text, int count, int maxExtent, LPGCP_RESULTSW results,
                  DWORD flags) {
  MappedText mapped(text, count);
  if (!mapped.mapped()) {
    return TrueGetCharacterPlacementW(dc, text, count, maxExtent, results, flags);
  }
  const DWORD got = TrueGetCharacterPlacementW(dc, mapped.data(), count, maxExtent, results, flags);
  if (got && results && results->lpOutString) {
    const UINT units = results->nGlyphs < static_cast<UINT>(count) ? results->nGlyphs : count;
    for (UINT i = 0; i < units; ++i) {
      results->lpOutString[i] = static_cast<wchar_t>(UnitForGame(
          mapped.decoder(), Units(text), mapped.units(), i, results->lpOutString[i]));
    }
  }
  return got;
}

}  // namespace

decltype(&TextOutW) TrueTextOutW = TextOutW;

BOOL WINAPI HookTextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
  if (AsItCame(text, count)) return TrueTextOutW(dc, x, y, text, count);
  return WithMapped(text, count,
                    [&](LPCWSTR mapped) { return TrueTextOutW(dc, x, y, mapped, count); });
}

decltype(&ExtTextOutW) TrueExtTextOutW = ExtTextOutW;

BOOL WINAPI HookExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text,
                            UINT count, const INT* dx) {
  // Glyph indices are no text: untouched.
  const int units = count > 0x7FFFFFFF ? 0 : static_cast<int>(count);
  if ((options & ETO_GLYPH_INDEX) || AsItCame(text, units)) {
    return TrueExtTextOutW(dc, x, y, options, rect, text, count, dx);
  }
  return WithMapped(text, units, [&](LPCWSTR mapped) {
    return TrueExtTextOutW(dc, x, y, options, rect, mapped, count, dx);
  });
}

decltype(&TabbedTextOutW) TrueTabbedTextOutW = TabbedTextOutW;

LONG WINAPI HookTabbedTextOutW(HDC dc, int x, int y, LPCWSTR text, int count, int tabCount,
                               const INT* tabs, int origin) {
  if (AsItCame(text, count)) {
    return TrueTabbedTextOutW(dc, x, y, text, count, tabCount, tabs, origin);
  }
  return WithMapped(text, count, [&](LPCWSTR mapped) {
    return TrueTabbedTextOutW(dc, x, y, mapped, count, tabCount, tabs, origin);
  });
}

decltype(&DrawTextW) TrueDrawTextW = DrawTextW;

int WINAPI HookDrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  // Like the system's DrawTextW, DT_MODIFYSTRING writes into the game's text.
  if (count != -1 && AsItCame(text, count)) return TrueDrawTextW(dc, text, count, rect, format);
  return DrawMapped(const_cast<LPWSTR>(text), count, format, [&](LPWSTR drawn) {
    return TrueDrawTextW(dc, drawn, count, rect, format);
  });
}

decltype(&DrawTextExW) TrueDrawTextExW = DrawTextExW;

int WINAPI HookDrawTextExW(HDC dc, LPWSTR text, int count, LPRECT rect, UINT format,
                           LPDRAWTEXTPARAMS params) {
  if (count != -1 && AsItCame(text, count)) {
    return TrueDrawTextExW(dc, text, count, rect, format, params);
  }
  return DrawMapped(text, count, format, [&](LPWSTR drawn) {
    return TrueDrawTextExW(dc, drawn, count, rect, format, params);
  });
}

decltype(&GetTextExtentPoint32W) TrueGetTextExtentPoint32W = GetTextExtentPoint32W;

BOOL WINAPI HookGetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size) {
  if (AsItCame(text, count)) return TrueGetTextExtentPoint32W(dc, text, count, size);
  return WithMapped(text, count, [&](LPCWSTR mapped) {
    return TrueGetTextExtentPoint32W(dc, mapped, count, size);
  });
}

decltype(&GetTextExtentExPointW) TrueGetTextExtentExPointW = GetTextExtentExPointW;

BOOL WINAPI HookGetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, LPINT fit,
                                      LPINT dx, LPSIZE size) {
  if (AsItCame(text, count)) {
    return TrueGetTextExtentExPointW(dc, text, count, maxExtent, fit, dx, size);
  }
  return WithMapped(text, count, [&](LPCWSTR mapped) {
    return TrueGetTextExtentExPointW(dc, mapped, count, maxExtent, fit, dx, size);
  });
}

decltype(&GetGlyphOutlineW) TrueGetGlyphOutlineW = GetGlyphOutlineW;

DWORD WINAPI HookGetGlyphOutlineW(HDC dc, UINT code, UINT format, LPGLYPHMETRICS metrics,
                                  DWORD bufferSize, LPVOID buffer, const MAT2* matrix) {
  // A glyph index is no character.
  const TunnelDecoder* decoder =
      IsUserAreaUnit(code) && !(format & GGO_GLYPH_INDEX) ? CurrentDecoder() : nullptr;
  const UINT c = decoder ? MappedUnit(*decoder, code) : code;
  return TrueGetGlyphOutlineW(dc, c, format, metrics, bufferSize, buffer, matrix);
}

decltype(&GetCharWidth32W) TrueGetCharWidth32W = GetCharWidth32W;

BOOL WINAPI HookGetCharWidth32W(HDC dc, UINT first, UINT last, LPINT widths) {
  return MeasureRange(dc, first, last, widths, TrueGetCharWidth32W);
}

decltype(&GetCharABCWidthsW) TrueGetCharABCWidthsW = GetCharABCWidthsW;

BOOL WINAPI HookGetCharABCWidthsW(HDC dc, UINT first, UINT last, LPABC widths) {
  return MeasureRange(dc, first, last, widths, TrueGetCharABCWidthsW);
}

decltype(&GetCharacterPlacementW) TrueGetCharacterPlacementW = GetCharacterPlacementW;

DWORD WINAPI HookGetCharacterPlacementW(HDC dc, LPCWSTR text, int count, int maxExtent,
                                        LPGCP_RESULTSW results, DWORD flags) {
  if (AsItCame(text, count)) {
    return TrueGetCharacterPlacementW(dc, text, count, maxExtent, results, flags);
  }
  return PlaceMapped(dc, text, count, maxExtent, results, flags);
}

decltype(&GetGlyphIndicesW) TrueGetGlyphIndicesW = GetGlyphIndicesW;

DWORD WINAPI HookGetGlyphIndicesW(HDC dc, LPCWSTR text, int count, LPWORD indices, DWORD flags) {
  if (AsItCame(text, count)) return TrueGetGlyphIndicesW(dc, text, count, indices, flags);
  return WithMapped(text, count, [&](LPCWSTR mapped) {
    return TrueGetGlyphIndicesW(dc, mapped, count, indices, flags);
  });
}

}  // namespace text
