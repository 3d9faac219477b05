#include <windows.h>

#include "tools/text/shift_jis.h"

// The system's code page 932. WC_NO_BEST_FIT_CHARS and the default-character
// flag keep a best fit or a "?" from passing as the character itself.

namespace texttool {

bool SystemDecode932(const std::string& bytes, char32_t* character) {
  wchar_t wide[4];
  const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(),
                                    static_cast<int>(bytes.size()), wide, 4);
  if (n != 1) return false;
  *character = wide[0];
  return true;
}

bool SystemEncode932(char32_t character, std::string* bytes) {
  wchar_t wide[2];
  int units = 1;
  if (character < 0x10000) {
    wide[0] = static_cast<wchar_t>(character);
  } else {
    wide[0] = static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
    wide[1] = static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
    units = 2;
  }
  char out[8];
  BOOL usedDefault = FALSE;
  const int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide, units, out, sizeof out,
                                    nullptr, &usedDefault);
  if (n <= 0 || usedDefault) return false;
  bytes->assign(out, static_cast<size_t>(n));
  return true;
}

}  // namespace texttool
