#pragma once
// The four font-creation hooks with their saved entries, and the private
// font file.

#include <windows.h>

// The only way a hook reaches the system function it replaces: its address
// until the hook is attached, then a trampoline running it unchanged.
extern decltype(&CreateFontA) TrueCreateFontA;
extern decltype(&CreateFontW) TrueCreateFontW;
extern decltype(&CreateFontIndirectA) TrueCreateFontIndirectA;
extern decltype(&CreateFontIndirectW) TrueCreateFontIndirectW;

HFONT WINAPI HookCreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation,
                             int cWeight, DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut,
                             DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                             DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName);
HFONT WINAPI HookCreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation,
                             int cWeight, DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut,
                             DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                             DWORD iQuality, DWORD iPitchAndFamily, LPCWSTR pszFaceName);
HFONT WINAPI HookCreateFontIndirectA(const LOGFONTA* lplf);
HFONT WINAPI HookCreateFontIndirectW(const LOGFONTW* lplf);

// Registers FONT/FONTFILENAME for this process only.
void LoadPrivateFont();
