#include "fonts/font_fields.h"

#include <limits>

#include "encoding/unicode.h"

int32_t ScaleFontValue(int32_t value, int32_t factor, int32_t divisor) {
  // Two 32-bit values always multiply within 64 bits; C++ division truncates toward zero.
  const int64_t scaled = static_cast<int64_t>(value) * factor / divisor;
  if (scaled > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (scaled < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(scaled);
}

std::string FitNarrowFace(const std::string& gbk, size_t maxBytes) {
  size_t end = 0;
  while (end < gbk.size()) {
    const unsigned char lead = static_cast<unsigned char>(gbk[end]);
    // A GBK lead byte takes the next byte with it.
    const size_t width = (lead >= 0x81 && lead <= 0xFE && end + 1 < gbk.size()) ? 2 : 1;
    if (end + width > maxBytes) break;
    end += width;
  }
  return gbk.substr(0, end);
}

std::u16string FitWideFace(const std::u16string& text, size_t maxUnits) {
  if (text.size() <= maxUnits) return text;
  size_t end = maxUnits;
  // Never keep a high surrogate whose low half is cut away.
  if (end > 0 && encoding::IsHighSurrogate(text[end - 1])) --end;
  return text.substr(0, end);
}

std::string FaceFieldText(const char* field, size_t size) {
  size_t n = 0;
  while (n < size && field[n] != '\0') ++n;
  return std::string(field, n);
}

std::u16string FaceFieldText(const char16_t* field, size_t size) {
  size_t n = 0;
  while (n < size && field[n] != u'\0') ++n;
  return std::u16string(field, n);
}
