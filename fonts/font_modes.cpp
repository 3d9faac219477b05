/*
 * Maps a GLOBAL/MODE number to the fixed list of font functions it hooks, and answers membership
 * by a linear search of that list.
 */
#include "fonts/font_modes.h"

#include <algorithm>

const std::vector<HookedFunction>& FontFunctionsOfMode(int32_t mode) {
  using F = HookedFunction;
  static const std::vector<F> kNone;
  static const std::vector<F> kModes[] = {
      {},
      {F::CreateFontA, F::CreateFontW},
      {F::CreateFontIndirectA, F::CreateFontIndirectW},
      {F::CreateFontA, F::CreateFontW, F::CreateFontIndirectA},
  };
  // Zero and every value outside 1 to 3 get kNone, so kModes[0] only lets the mode index the array
  // directly.
  if (mode < 1 || mode > 3) return kNone;
  return kModes[mode];
}

bool HookedUnderMode(int32_t mode, HookedFunction function) {
  const std::vector<HookedFunction>& hooked = FontFunctionsOfMode(mode);
  return std::find(hooked.begin(), hooked.end(), function) != hooked.end();
}
