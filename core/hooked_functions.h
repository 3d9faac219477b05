#pragma once
// Every system function that a hook of the library or the survey stands in
// for, one row each: its name, whether it takes narrow or wide text, and
// what it does. Start-up, the features and the tools pick the functions they
// hook or report by these columns, so a new hooked function is one row here
// (and its hook in the feature that wants it).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// ROW(name, width, job, text): `text` is how a text call gives its text, as a
// string or as one character code (a double-byte character as lead << 8 |
// trail). The survey block numbers functions by their row and has a counter
// for each (its header's size then tells a block of another table apart).
#define TF_HOOKED_FUNCTIONS(ROW)                                      \
  ROW(CreateFontA, Narrow, RequestsFont, String)                      \
  ROW(CreateFontW, Wide, RequestsFont, String)                        \
  ROW(CreateFontIndirectA, Narrow, RequestsFont, String)              \
  ROW(CreateFontIndirectW, Wide, RequestsFont, String)                \
  ROW(SetWindowTextA, Narrow, SetsTitle, String)                      \
  ROW(SetWindowTextW, Wide, SetsTitle, String)                        \
  ROW(CreateWindowExA, Narrow, SetsTitle, String)                     \
  ROW(CreateWindowExW, Wide, SetsTitle, String)                       \
  ROW(TextOutA, Narrow, Draws, String)                                \
  ROW(ExtTextOutA, Narrow, Draws, String)                             \
  ROW(TabbedTextOutA, Narrow, Draws, String)                          \
  ROW(DrawTextA, Narrow, Draws, String)                               \
  ROW(DrawTextExA, Narrow, Draws, String)                             \
  ROW(GetTextExtentPoint32A, Narrow, Measures, String)                \
  ROW(GetTextExtentPointA, Narrow, Measures, String)                  \
  ROW(GetTextExtentExPointA, Narrow, Measures, String)                \
  ROW(GetGlyphOutlineA, Narrow, Draws, CharacterCode)                 \
  ROW(GetCharWidthA, Narrow, Measures, CharacterCode)                 \
  ROW(GetCharWidth32A, Narrow, Measures, CharacterCode)               \
  ROW(GetCharABCWidthsA, Narrow, Measures, CharacterCode)             \
  ROW(MessageBoxA, Narrow, ShowsMessage, String)                      \
  ROW(EnumFontFamiliesExA, Narrow, EnumeratesFonts, String)           \
  ROW(EnumFontFamiliesExW, Wide, EnumeratesFonts, String)             \
  ROW(EnumFontFamiliesA, Narrow, EnumeratesFonts, String)             \
  ROW(EnumFontFamiliesW, Wide, EnumeratesFonts, String)               \
  ROW(EnumFontsA, Narrow, EnumeratesFonts, String)                    \
  ROW(EnumFontsW, Wide, EnumeratesFonts, String)                      \
  ROW(TextOutW, Wide, Draws, String)                                  \
  ROW(ExtTextOutW, Wide, Draws, String)                               \
  ROW(TabbedTextOutW, Wide, Draws, String)                            \
  ROW(DrawTextW, Wide, Draws, String)                                 \
  ROW(DrawTextExW, Wide, Draws, String)                               \
  ROW(GetTextExtentPoint32W, Wide, Measures, String)                  \
  ROW(GetTextExtentExPointW, Wide, Measures, String)                  \
  ROW(GetGlyphOutlineW, Wide, Draws, CharacterCode)                   \
  ROW(GetCharWidth32W, Wide, Measures, CharacterCode)                 \
  ROW(GetCharABCWidthsW, Wide, Measures, CharacterCode)               \
  ROW(GetCharacterPlacementW, Wide, Measures, String)                 \
  ROW(GetGlyphIndicesW, Wide, Measures, String)

enum class HookedFunction : uint8_t {
#define TF_FUNCTION_ID(name, width, job, text) name,
  TF_HOOKED_FUNCTIONS(TF_FUNCTION_ID)
#undef TF_FUNCTION_ID
};

enum class TextWidth : uint8_t { Narrow, Wide };

// GetGlyphOutline draws: an engine asks for a glyph's outline to draw it.
// The enumerations list the faces a game may look for before it asks for one.
enum class FunctionJob : uint8_t {
  RequestsFont,
  SetsTitle,
  Draws,
  Measures,
  ShowsMessage,
  EnumeratesFonts,
};

enum class TextGiven : uint8_t { String, CharacterCode };

struct HookedFunctionRow {
  HookedFunction function;
  const char* name;
  TextWidth width;
  FunctionJob job;
  TextGiven text;
};

constexpr HookedFunctionRow kHookedFunctions[] = {
#define TF_FUNCTION_ROW(name, width, job, text) \
  {HookedFunction::name, #name, TextWidth::width, FunctionJob::job, TextGiven::text},
    TF_HOOKED_FUNCTIONS(TF_FUNCTION_ROW)
#undef TF_FUNCTION_ROW
};

constexpr size_t kHookedFunctionCount = sizeof kHookedFunctions / sizeof kHookedFunctions[0];

constexpr const HookedFunctionRow& RowOf(HookedFunction function) {
  return kHookedFunctions[static_cast<size_t>(function)];
}

constexpr HookedFunction HookedFunctionAt(size_t index) {
  return static_cast<HookedFunction>(index);
}

const char* HookedFunctionName(HookedFunction function);

constexpr bool IsNarrow(HookedFunction function) {
  return RowOf(function).width == TextWidth::Narrow;
}
constexpr bool IsFontFunction(HookedFunction function) {
  return RowOf(function).job == FunctionJob::RequestsFont;
}
constexpr bool IsTitleFunction(HookedFunction function) {
  return RowOf(function).job == FunctionJob::SetsTitle;
}
// The calls that hand GDI text to draw or measure.
constexpr bool IsTextFunction(HookedFunction function) {
  return RowOf(function).job == FunctionJob::Draws || RowOf(function).job == FunctionJob::Measures;
}
constexpr bool IsEnumerationFunction(HookedFunction function) {
  return RowOf(function).job == FunctionJob::EnumeratesFonts;
}
constexpr bool IsCodeFunction(HookedFunction function) {
  return RowOf(function).text == TextGiven::CharacterCode;
}

// The functions of the jobs given, in the table's order.
std::vector<HookedFunction> FunctionsDoing(std::initializer_list<FunctionJob> jobs);
