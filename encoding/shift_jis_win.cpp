/*
 * Windows probes of code page 932 through the system's own conversion calls.
 */
#include <windows.h>

#include "encoding/shift_jis.h"
#include "encoding/unicode.h"

namespace encoding {

ShiftJisUnit ProbeShiftJis(const char* bytes, size_t length) {
  wchar_t wide[4];
  ShiftJisUnit unit;
  // Without flags the system substitutes for bad input, so this count and first unit are what a
  // plain conversion yields; a failed call leaves units and unit at 0.
  const int got = MultiByteToWideChar(932, 0, bytes, static_cast<int>(length), wide, 4);
  if (got > 0) {
    unit.units = static_cast<size_t>(got);
    unit.unit = static_cast<char16_t>(wide[0]);
  }
  // A second call, with MB_ERR_INVALID_CHARS, decides validity and nothing else.
  unit.valid =
      MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(length), wide, 4) > 0;
  return unit;
}

// WC_NO_BEST_FIT_CHARS and the default-character flag keep a best fit or a
// "?" from passing as the character itself.
bool ShiftJisBytesOf(char32_t c, std::string* bytes) {
  char16_t wide[2];
  // One unit, or a surrogate pair when c is beyond the BMP.
  PutUtf16(c, wide);
  char out[8];
  BOOL usedDefault = FALSE;
  const int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, reinterpret_cast<LPCWSTR>(wide),
                                    static_cast<int>(Utf16Units(c)), out, sizeof out, nullptr,
                                    &usedDefault);
  if (n <= 0 || usedDefault) return false;
  bytes->assign(out, static_cast<size_t>(n));
  return true;
}

}  // namespace encoding
