#pragma once
// The survey's eight recording hooks with their saved entries. Each records
// the call into the launcher's block and passes it on unchanged: the same
// arguments to the system function, its result back to the game.

#include <windows.h>

namespace survey {

// True when the launcher made a survey block for this process (see
// survey_record.h); the hooks record into it from then on.
bool OpenSurveyBlock();

extern decltype(&CreateFontA) TrueCreateFontA;
extern decltype(&CreateFontW) TrueCreateFontW;
extern decltype(&CreateFontIndirectA) TrueCreateFontIndirectA;
extern decltype(&CreateFontIndirectW) TrueCreateFontIndirectW;
extern decltype(&SetWindowTextA) TrueSetWindowTextA;
extern decltype(&SetWindowTextW) TrueSetWindowTextW;
extern decltype(&CreateWindowExA) TrueCreateWindowExA;
extern decltype(&CreateWindowExW) TrueCreateWindowExW;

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
BOOL WINAPI HookSetWindowTextA(HWND hWnd, LPCSTR lpString);
BOOL WINAPI HookSetWindowTextW(HWND hWnd, LPCWSTR lpString);
HWND WINAPI HookCreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                                DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
HWND WINAPI HookCreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName,
                                DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);

}  // namespace survey
