#pragma once
// Which font functions GLOBAL/MODE hooks: the one table that the library's
// start-up, the checker and its --explain read.

#include <cstdint>
#include <vector>

#include "core/hooked_functions.h"

// MODE 1: CreateFontA and CreateFontW; 2: CreateFontIndirectA and
// CreateFontIndirectW; 3: CreateFontA, CreateFontW and CreateFontIndirectA,
// not CreateFontIndirectW. Any other value hooks none. In attach order.
const std::vector<HookedFunction>& FontFunctionsOfMode(int32_t mode);

bool HookedUnderMode(int32_t mode, HookedFunction function);
