#pragma once
// Small value rules shared by the font decisions: scaling, fitting a face
// name into a fixed buffer, reading a face field that may lack its zero.

#include <cstddef>
#include <cstdint>
#include <string>

// value × factor / divisor, the product first, the division truncating toward
// zero; a result outside the signed 32-bit range saturates.
int32_t ScaleFontValue(int32_t value, int32_t factor, int32_t divisor);

// The longest head of `gbk` that fits `maxBytes` without splitting a
// double-byte character.
std::string FitNarrowFace(const std::string& gbk, size_t maxBytes);
// The longest head of `text` that fits `maxUnits` without splitting a
// surrogate pair.
std::u16string FitWideFace(const std::u16string& text, size_t maxUnits);

// A face field of `size` units read up to its zero, or whole when it has none.
std::string FaceFieldText(const char* field, size_t size);
std::u16string FaceFieldText(const char16_t* field, size_t size);
