/*
 * Builds the hook list from FunctionsDoing in two passes, filtering each with IsNarrow; no state
 * is kept between calls.
 */
#include "text/text_functions.h"

namespace text {

std::vector<HookedFunction> TextFunctionsToHook(bool titleHooksOn) {
  std::vector<HookedFunction> candidates =
      FunctionsDoing({FunctionJob::Draws, FunctionJob::Measures, FunctionJob::ShowsMessage});
  if (!titleHooksOn) {
    const std::vector<HookedFunction> titles = FunctionsDoing({FunctionJob::SetsTitle});
    candidates.insert(candidates.end(), titles.begin(), titles.end());
  }
  std::vector<HookedFunction> functions;
  for (HookedFunction f : candidates) {
    if (IsNarrow(f)) functions.push_back(f);
  }
  // A second query, so every wide entry follows all the narrow ones in the returned order.
  for (HookedFunction f : FunctionsDoing({FunctionJob::Draws, FunctionJob::Measures})) {
    if (!IsNarrow(f)) functions.push_back(f);
  }
  return functions;
}

}  // namespace text
