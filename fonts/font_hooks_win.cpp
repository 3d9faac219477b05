#include "fonts/font_hooks_win.h"

#include "startup/saved_entries_win.h"

// Pass-through hooks: the rewrite decisions are not wired in yet.

HFONT WINAPI HookCreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation,
                             int cWeight, DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut,
                             DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                             DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName) {
  return TrueCreateFontA(cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic, bUnderline,
                         bStrikeOut, iCharSet, iOutPrecision, iClipPrecision, iQuality,
                         iPitchAndFamily, pszFaceName);
}

HFONT WINAPI HookCreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation,
                             int cWeight, DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut,
                             DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                             DWORD iQuality, DWORD iPitchAndFamily, LPCWSTR pszFaceName) {
  return TrueCreateFontW(cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic, bUnderline,
                         bStrikeOut, iCharSet, iOutPrecision, iClipPrecision, iQuality,
                         iPitchAndFamily, pszFaceName);
}

HFONT WINAPI HookCreateFontIndirectA(const LOGFONTA* lplf) { return TrueCreateFontIndirectA(lplf); }

HFONT WINAPI HookCreateFontIndirectW(const LOGFONTW* lplf) { return TrueCreateFontIndirectW(lplf); }

void LoadPrivateFont() {}
