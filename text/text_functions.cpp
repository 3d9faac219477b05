#include "text/text_functions.h"

namespace text {

const char* TextFunctionName(TextFunction function) {
  switch (function) {
    case TextFunction::TextOutA: return "TextOutA";
    case TextFunction::ExtTextOutA: return "ExtTextOutA";
    case TextFunction::TabbedTextOutA: return "TabbedTextOutA";
    case TextFunction::DrawTextA: return "DrawTextA";
    case TextFunction::DrawTextExA: return "DrawTextExA";
    case TextFunction::GetTextExtentPoint32A: return "GetTextExtentPoint32A";
    case TextFunction::GetTextExtentPointA: return "GetTextExtentPointA";
    case TextFunction::GetTextExtentExPointA: return "GetTextExtentExPointA";
    case TextFunction::GetGlyphOutlineA: return "GetGlyphOutlineA";
    case TextFunction::GetCharWidthA: return "GetCharWidthA";
    case TextFunction::GetCharWidth32A: return "GetCharWidth32A";
    case TextFunction::GetCharABCWidthsA: return "GetCharABCWidthsA";
    case TextFunction::MessageBoxA: return "MessageBoxA";
    case TextFunction::SetWindowTextA: return "SetWindowTextA";
    case TextFunction::CreateWindowExA: return "CreateWindowExA";
  }
  return "?";
}

std::vector<TextFunction> TextFunctionsToHook(bool titleHooksOn) {
  std::vector<TextFunction> functions;
  for (int f = 0; f <= static_cast<int>(TextFunction::CreateWindowExA); ++f) {
    const auto function = static_cast<TextFunction>(f);
    const bool title =
        function == TextFunction::SetWindowTextA || function == TextFunction::CreateWindowExA;
    if (!title || !titleHooksOn) functions.push_back(function);
  }
  return functions;
}

}  // namespace text
