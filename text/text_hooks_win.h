#pragma once
// The decoding hooks of the narrow text functions, each beside its saved
// entry, and the import-table hook of MultiByteToWideChar.

#include <windows.h>

namespace text {

// The only way a hook reaches the system function it replaces: its address
// until the hook is attached, then a trampoline running it unchanged.
extern decltype(&TextOutA) TrueTextOutA;
extern decltype(&ExtTextOutA) TrueExtTextOutA;
extern decltype(&TabbedTextOutA) TrueTabbedTextOutA;
extern decltype(&DrawTextA) TrueDrawTextA;
extern decltype(&DrawTextExA) TrueDrawTextExA;
extern decltype(&GetTextExtentPoint32A) TrueGetTextExtentPoint32A;
extern decltype(&GetTextExtentPointA) TrueGetTextExtentPointA;
extern decltype(&GetTextExtentExPointA) TrueGetTextExtentExPointA;
extern decltype(&GetGlyphOutlineA) TrueGetGlyphOutlineA;
extern decltype(&GetCharWidthA) TrueGetCharWidthA;
extern decltype(&GetCharWidth32A) TrueGetCharWidth32A;
extern decltype(&GetCharABCWidthsA) TrueGetCharABCWidthsA;
extern decltype(&MessageBoxA) TrueMessageBoxA;
extern decltype(&SetWindowTextA) TrueSetWindowTextA;
extern decltype(&CreateWindowExA) TrueCreateWindowExA;

BOOL WINAPI HookTextOutA(HDC dc, int x, int y, LPCSTR text, int count);
BOOL WINAPI HookExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                            UINT count, const INT* dx);
LONG WINAPI HookTabbedTextOutA(HDC dc, int x, int y, LPCSTR text, int count, int tabCount,
                               const INT* tabs, int origin);
int WINAPI HookDrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
int WINAPI HookDrawTextExA(HDC dc, LPSTR text, int count, LPRECT rect, UINT format,
                           LPDRAWTEXTPARAMS params);
BOOL WINAPI HookGetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
BOOL WINAPI HookGetTextExtentPointA(HDC dc, LPCSTR text, int count, LPSIZE size);
BOOL WINAPI HookGetTextExtentExPointA(HDC dc, LPCSTR text, int count, int maxExtent, LPINT fit,
                                      LPINT dx, LPSIZE size);
DWORD WINAPI HookGetGlyphOutlineA(HDC dc, UINT code, UINT format, LPGLYPHMETRICS metrics,
                                  DWORD bufferSize, LPVOID buffer, const MAT2* matrix);
BOOL WINAPI HookGetCharWidthA(HDC dc, UINT first, UINT last, LPINT widths);
BOOL WINAPI HookGetCharWidth32A(HDC dc, UINT first, UINT last, LPINT widths);
BOOL WINAPI HookGetCharABCWidthsA(HDC dc, UINT first, UINT last, LPABC widths);
int WINAPI HookMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
BOOL WINAPI HookSetWindowTextA(HWND window, LPCSTR title);
HWND WINAPI HookCreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                                int x, int y, int width, int height, HWND parent, HMENU menu,
                                HINSTANCE instance, LPVOID param);

// A top-level window whose narrow title holds a tunnel code gets the
// decoded title (DefWindowProcW's own WM_SETTEXT: an ANSI window's procedure
// would turn a wide title back into the code page). The title hooks above
// call it; with CHANGEWINDOW=1 the window feature's hooks do, for the titles
// they leave alone.
void ShowDecodedTitle(HWND window, LPCSTR title);

// MultiByteToWideChar in the import tables of the game's executable and the
// DLLs of its folder (IsGameModule): 0, or the kit's error.
long HookMultiByteToWideCharImports();
int WINAPI HookMultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR bytes, int length,
                                   LPWSTR wide, int wideLength);

}  // namespace text
