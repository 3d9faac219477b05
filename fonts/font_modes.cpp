#include "fonts/font_modes.h"

#include <algorithm>

const char* FontFunctionName(FontFunction function) {
  switch (function) {
    case FontFunction::CreateFontA: return "CreateFontA";
    case FontFunction::CreateFontW: return "CreateFontW";
    case FontFunction::CreateFontIndirectA: return "CreateFontIndirectA";
    case FontFunction::CreateFontIndirectW: return "CreateFontIndirectW";
  }
  return "?";
}

const std::vector<FontFunction>& FontFunctionsOfMode(int32_t mode) {
  using F = FontFunction;
  static const std::vector<F> kNone;
  static const std::vector<F> kModes[] = {
      {},
      {F::CreateFontA, F::CreateFontW},
      {F::CreateFontIndirectA, F::CreateFontIndirectW},
      {F::CreateFontA, F::CreateFontW, F::CreateFontIndirectA},
  };
  if (mode < 1 || mode > 3) return kNone;
  return kModes[mode];
}

bool HookedUnderMode(int32_t mode, FontFunction function) {
  const std::vector<FontFunction>& hooked = FontFunctionsOfMode(mode);
  return std::find(hooked.begin(), hooked.end(), function) != hooked.end();
}
