#pragma once
// One table of conversion cases, run by the native tests and, built into a
// small Windows program, against the system's own tables under Wine.

#include <string>
#include <string_view>
#include <vector>

enum class Conversion { GbkToCodePage, GbkToWide, ShiftJisToWide, Utf8ToGbk };

struct ConversionCase {
  const char* name;
  Conversion conversion;
  std::string_view input;         // may hold zero bytes
  unsigned codePage;              // target of GbkToCodePage
  std::string_view narrow;        // expected result of the narrow conversions
  std::u16string_view wide;       // expected result of the wide conversions
};

const std::vector<ConversionCase>& ConversionCases();

// Empty when the case holds, else what came out against what was expected.
std::string CheckConversionCase(const ConversionCase& c);
