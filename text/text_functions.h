#pragma once
// The narrow text functions the tunnel decodes, each hooked inline (every
// caller): what start-up attaches, one transaction each.

#include <vector>

namespace text {

enum class TextFunction {
  TextOutA,
  ExtTextOutA,
  TabbedTextOutA,
  DrawTextA,
  DrawTextExA,
  GetTextExtentPoint32A,
  GetTextExtentPointA,
  GetTextExtentExPointA,
  GetGlyphOutlineA,
  GetCharWidthA,
  GetCharWidth32A,
  GetCharABCWidthsA,
  MessageBoxA,
  SetWindowTextA,
  CreateWindowExA,
};

const char* TextFunctionName(TextFunction function);

// The functions to hook. The two title functions only when the title hooks
// (CHANGEWINDOW=1) are not there: those hand the titles they leave alone to
// the tunnel themselves (see HandUntaggedTitlesToTunnel), and a title they
// tag must not be decoded.
std::vector<TextFunction> TextFunctionsToHook(bool titleHooksOn);

}  // namespace text
