/*
 * Lists GB2312's hanzi by converting each EUC-CN pair of rows 16 to lastRow and cells 1-94 to
 * UTF-32LE with iconv, keeping only pairs that convert, and joins characters into UTF-8 for test
 * scripts.
 */
#pragma once
// GB2312's hanzi, enumerated with glibc's iconv (EUC-CN rows 16-87) rather
// than kept as a fixture: 6,763 characters, the 3,755 of level 1 first.

#include <iconv.h>

#include <cstdint>
#include <string>
#include <vector>

#include "encoding/unicode.h"

namespace texttool {

inline std::vector<char32_t> Gb2312Hanzi(int lastRow = 87) {
  std::vector<char32_t> hanzi;
  iconv_t cd = iconv_open("UTF-32LE", "GB2312");
  // Without a GB2312 converter the list is empty.
  if (cd == reinterpret_cast<iconv_t>(-1)) return hanzi;
  for (int row = 16; row <= lastRow; ++row) {
    for (int cell = 1; cell <= 94; ++cell) {
      // Row 16, cell 1 gives the bytes B0 A1.
      char in[2] = {static_cast<char>(0xA0 + row), static_cast<char>(0xA0 + cell)};
      unsigned char out[4];
      char* src = in;
      size_t srcLeft = 2;
      char* dst = reinterpret_cast<char*>(out);
      size_t dstLeft = 4;
      // Resets the converter so a failed cell leaves no state for the next.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      // A cell counts only when both bytes convert into exactly one 4-byte character.
      if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || dstLeft != 0) {
        continue;  // an empty cell
      }
      hanzi.push_back(static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 |
                                            static_cast<uint32_t>(out[3]) << 24));
    }
  }
  iconv_close(cd);
  return hanzi;
}

inline std::string Utf8Of(const std::vector<char32_t>& characters) {
  std::string out;
  for (char32_t c : characters) encoding::AppendUtf8(c, &out);
  return out;
}

}  // namespace texttool
