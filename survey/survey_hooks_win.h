/*
 * Declares, for each function the survey intercepts, a pointer holding the system's own function
 * and a replacement with the same parameters and WINAPI convention. Hooking code points callers at
 * the replacement, and the replacement still reaches the system through the pointer. The groups
 * are font creation, window titles and creation, narrow text drawing and measuring, font
 * enumeration, and MultiByteToWideChar. A replacement calls through its pointer, so that pointer
 * must hold the system function before the replacement can be reached; OpenSurveyBlock decides
 * whether calls are recorded at all.
 */
#pragma once
// The survey's recording hooks with their saved entries: the eight functions
// the library intercepts, the narrow text calls and the font enumerations.
// Each records the call into the launcher's block and passes it on
// unchanged: the same arguments to the system function, its result back to
// the game.

#include <windows.h>

namespace survey {

// True when the launcher made a survey block for this process (see
// survey_record.h); the hooks record into it from then on.
bool OpenSurveyBlock();

// decltype of the system function's address gives each saved pointer its exact type, calling
// convention included, so a replacement can call through it with no cast.
extern decltype(&CreateFontA) TrueCreateFontA;
extern decltype(&CreateFontW) TrueCreateFontW;
extern decltype(&CreateFontIndirectA) TrueCreateFontIndirectA;
extern decltype(&CreateFontIndirectW) TrueCreateFontIndirectW;
extern decltype(&SetWindowTextA) TrueSetWindowTextA;
extern decltype(&SetWindowTextW) TrueSetWindowTextW;
extern decltype(&CreateWindowExA) TrueCreateWindowExA;
extern decltype(&CreateWindowExW) TrueCreateWindowExW;

// The A and W forms differ only in the face name's character type; the other parameters keep the
// system's order, so the call can be passed on as it came.
HFONT WINAPI HookCreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation,
                             int cWeight, DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut,
                             DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                             DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName);
HFONT WINAPI HookCreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation,
                             int cWeight, DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut,
                             DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                             DWORD iQuality, DWORD iPitchAndFamily, LPCWSTR pszFaceName);
// The indirect forms carry the face name inside the LOGFONT, beside the size, weight and character
// set fields that the record also keeps.
HFONT WINAPI HookCreateFontIndirectA(const LOGFONTA* lplf);
HFONT WINAPI HookCreateFontIndirectW(const LOGFONTW* lplf);
BOOL WINAPI HookSetWindowTextA(HWND hWnd, LPCSTR lpString);
BOOL WINAPI HookSetWindowTextW(HWND hWnd, LPCWSTR lpString);
// lpWindowName may hold a resource number instead of text; WindowNameIsResource in
// survey_record.cpp tells the two apart.
HWND WINAPI HookCreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                                DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
HWND WINAPI HookCreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName,
                                DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);

// Only the narrow (A) text functions have saved entries here, which matches IsSurveyed: a text
// function is surveyed only in its narrow form.
extern decltype(&TextOutA) TrueTextOutA;
extern decltype(&ExtTextOutA) TrueExtTextOutA;
extern decltype(&TabbedTextOutA) TrueTabbedTextOutA;
extern decltype(&DrawTextA) TrueDrawTextA;
extern decltype(&DrawTextExA) TrueDrawTextExA;
extern decltype(&GetTextExtentPoint32A) TrueGetTextExtentPoint32A;
extern decltype(&GetTextExtentPointA) TrueGetTextExtentPointA;
extern decltype(&GetTextExtentExPointA) TrueGetTextExtentExPointA;
// GetGlyphOutlineA takes one character code and the width functions take a range from first to
// last, not a string; the report shows these as code= or codes= fields rather than bytes=.
extern decltype(&GetGlyphOutlineA) TrueGetGlyphOutlineA;
extern decltype(&GetCharWidthA) TrueGetCharWidthA;
extern decltype(&GetCharWidth32A) TrueGetCharWidth32A;
extern decltype(&GetCharABCWidthsA) TrueGetCharABCWidthsA;

BOOL WINAPI HookTextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);
BOOL WINAPI HookExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect,
                            LPCSTR lpString, UINT c, const INT* lpDx);
LONG WINAPI HookTabbedTextOutA(HDC hdc, int x, int y, LPCSTR lpString, int chCount,
                               int nTabPositions, const INT* lpnTabStopPositions, int nTabOrigin);
int WINAPI HookDrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format);
// The text is a writable LPSTR here because the system declaration of DrawTextExA has it so.
int WINAPI HookDrawTextExA(HDC hdc, LPSTR lpchText, int cchText, LPRECT lprc, UINT format,
                           LPDRAWTEXTPARAMS lpdtp);
BOOL WINAPI HookGetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
BOOL WINAPI HookGetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz);
BOOL WINAPI HookGetTextExtentExPointA(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent,
                                      LPINT lpnFit, LPINT lpnDx, LPSIZE lpSize);
DWORD WINAPI HookGetGlyphOutlineA(HDC hdc, UINT uChar, UINT fuFormat, LPGLYPHMETRICS lpgm,
                                  DWORD cjBuffer, LPVOID pvBuffer, const MAT2* lpmat2);
BOOL WINAPI HookGetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer);
BOOL WINAPI HookGetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer);
BOOL WINAPI HookGetCharABCWidthsA(HDC hdc, UINT wFirst, UINT wLast, LPABC lpABC);

// Both narrow and wide enumerations are hooked, and each hook receives the game's callback and its
// LPARAM to hand on.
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
// Despite the parameter name, these forms take a face name string, not a LOGFONT; the report
// prints a missing or empty name as every face.
int WINAPI HookEnumFontFamiliesA(HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam);
int WINAPI HookEnumFontFamiliesW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam);
int WINAPI HookEnumFontsA(HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam);
int WINAPI HookEnumFontsW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam);

// Hooked in the import tables of the game's own modules only (the system's
// own conversions are no sign of the game's text): set by that hooking.
extern decltype(&MultiByteToWideChar) TrueMultiByteToWideChar;
// The report counts this function's Shift-JIS conversions without listing them (see
// CountShiftJisConversion and FormatSurveyRecord).
int WINAPI HookMultiByteToWideChar(UINT codePage, DWORD flags, LPCCH bytes, int length,
                                   LPWSTR wide, int wideLength);
// That hooking (IsGameModule): 0, or the kit's error.
long HookMultiByteToWideCharImports();

}  // namespace survey
