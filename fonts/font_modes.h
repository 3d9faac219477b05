#pragma once
// Which font functions GLOBAL/MODE hooks: the one table that the library's
// start-up, the checker and its --explain read.

#include <cstdint>
#include <vector>

enum class FontFunction { CreateFontA, CreateFontW, CreateFontIndirectA, CreateFontIndirectW };

const char* FontFunctionName(FontFunction function);

// MODE 1: CreateFontA and CreateFontW; 2: CreateFontIndirectA and
// CreateFontIndirectW; 3: CreateFontA, CreateFontW and CreateFontIndirectA,
// not CreateFontIndirectW. Any other value hooks none. In attach order.
const std::vector<FontFunction>& FontFunctionsOfMode(int32_t mode);

bool HookedUnderMode(int32_t mode, FontFunction function);
