#pragma once
// The font enumeration hooks with their saved entries: the game's own faces
// as the system reports them, then the Japanese faces it lacks
// (japanese_faces.h), reported with the changed face's metrics.

#include <windows.h>

extern decltype(&EnumFontFamiliesExA) TrueEnumFontFamiliesExA;
extern decltype(&EnumFontFamiliesExW) TrueEnumFontFamiliesExW;
extern decltype(&EnumFontFamiliesA) TrueEnumFontFamiliesA;
extern decltype(&EnumFontFamiliesW) TrueEnumFontFamiliesW;
extern decltype(&EnumFontsA) TrueEnumFontsA;
extern decltype(&EnumFontsW) TrueEnumFontsW;

int WINAPI HookEnumFontFamiliesExA(HDC hdc, LPLOGFONTA lpLogfont, FONTENUMPROCA lpProc,
                                   LPARAM lParam, DWORD dwFlags);
int WINAPI HookEnumFontFamiliesExW(HDC hdc, LPLOGFONTW lpLogfont, FONTENUMPROCW lpProc,
                                   LPARAM lParam, DWORD dwFlags);
int WINAPI HookEnumFontFamiliesA(HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam);
int WINAPI HookEnumFontFamiliesW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam);
int WINAPI HookEnumFontsA(HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam);
int WINAPI HookEnumFontsW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam);
