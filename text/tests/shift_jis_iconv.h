#pragma once
// Code page 932 for native tests, through glibc's CP932: what the system's
// MultiByteToWideChar(932) gives for one byte or one pair on its own.

#include <errno.h>
#include <iconv.h>

#include <string>

#include "text/tunnel_decoder.h"

namespace text_test {

inline text::ShiftJisUnit ShiftJisByIconv(const char* bytes, size_t length) {
  static iconv_t cd = iconv_open("UTF-16LE", "CP932");
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char out[8];
  char* in = const_cast<char*>(bytes);
  char* dst = out;
  size_t inLeft = length, outLeft = sizeof out;
  const size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
  text::ShiftJisUnit unit;
  if (r == static_cast<size_t>(-1)) {
    // Rejected: as Windows without MB_ERR_INVALID_CHARS, one default unit
    // for a pair, the lead byte and its trail read apart for a lone byte.
    unit.units = length == 2 && (static_cast<unsigned char>(bytes[1]) < 0x40) ? 2 : 1;
    unit.unit = 0x30FB;
    return unit;
  }
  unit.units = (sizeof out - outLeft) / 2;
  unit.unit = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                    static_cast<unsigned char>(out[1]) << 8);
  unit.valid = true;
  return unit;
}

// UTF-16 back to code page 932, '?' for what it lacks.
inline std::string WideToShiftJisByIconv(const char16_t* wide, size_t length) {
  static iconv_t cd = iconv_open("CP932", "UTF-16LE");
  std::string result;
  for (size_t i = 0; i < length; ++i) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {static_cast<char>(wide[i] & 0xFF), static_cast<char>(wide[i] >> 8)};
    char out[8];
    char* src = in;
    char* dst = out;
    size_t inLeft = 2, outLeft = sizeof out;
    if (iconv(cd, &src, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1)) {
      result.push_back('?');
    } else {
      result.append(out, sizeof out - outLeft);
    }
  }
  return result;
}

}  // namespace text_test
