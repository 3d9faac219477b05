/*
 * Looks up rows of the kHookedFunctions table by enum value or by job.
 */
#include "core/hooked_functions.h"

#include <algorithm>

const char* HookedFunctionName(HookedFunction function) {
  const size_t index = static_cast<size_t>(function);
  // An out-of-range value yields "?" instead of indexing past the table.
  return index < kHookedFunctionCount ? kHookedFunctions[index].name : "?";
}

std::vector<HookedFunction> FunctionsDoing(std::initializer_list<FunctionJob> jobs) {
  std::vector<HookedFunction> functions;
  for (const HookedFunctionRow& row : kHookedFunctions) {
    // Scanning in table order keeps that order in the result; no jobs gives an empty vector.
    const bool wanted = std::find(jobs.begin(), jobs.end(), row.job) != jobs.end();
    if (wanted) functions.push_back(row.function);
  }
  return functions;
}
