#pragma once
// The hooks of the wide text functions, each beside its saved entry: a text
// that holds a private-use character of the user area (a user-area code that
// a conversion outside the tunnel's sight turned into U+E000-U+E757) is drawn
// and measured with the table's characters for those codes. See
// text/private_use.h.

#include <windows.h>

namespace text {

// The only way a hook (and the narrow hooks, so that their decoded text is
// not looked through again) reaches the system's wide function.
extern decltype(&TextOutW) TrueTextOutW;
extern decltype(&ExtTextOutW) TrueExtTextOutW;
extern decltype(&TabbedTextOutW) TrueTabbedTextOutW;
extern decltype(&DrawTextW) TrueDrawTextW;
extern decltype(&DrawTextExW) TrueDrawTextExW;
extern decltype(&GetTextExtentPoint32W) TrueGetTextExtentPoint32W;
extern decltype(&GetTextExtentExPointW) TrueGetTextExtentExPointW;
extern decltype(&GetGlyphOutlineW) TrueGetGlyphOutlineW;
extern decltype(&GetCharWidth32W) TrueGetCharWidth32W;
extern decltype(&GetCharABCWidthsW) TrueGetCharABCWidthsW;
extern decltype(&GetCharacterPlacementW) TrueGetCharacterPlacementW;
extern decltype(&GetGlyphIndicesW) TrueGetGlyphIndicesW;

BOOL WINAPI HookTextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
BOOL WINAPI HookExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text,
                            UINT count, const INT* dx);
LONG WINAPI HookTabbedTextOutW(HDC dc, int x, int y, LPCWSTR text, int count, int tabCount,
                               const INT* tabs, int origin);
int WINAPI HookDrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
int WINAPI HookDrawTextExW(HDC dc, LPWSTR text, int count, LPRECT rect, UINT format,
                           LPDRAWTEXTPARAMS params);
BOOL WINAPI HookGetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
BOOL WINAPI HookGetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, LPINT fit,
                                      LPINT dx, LPSIZE size);
DWORD WINAPI HookGetGlyphOutlineW(HDC dc, UINT code, UINT format, LPGLYPHMETRICS metrics,
                                  DWORD bufferSize, LPVOID buffer, const MAT2* matrix);
BOOL WINAPI HookGetCharWidth32W(HDC dc, UINT first, UINT last, LPINT widths);
BOOL WINAPI HookGetCharABCWidthsW(HDC dc, UINT first, UINT last, LPABC widths);
DWORD WINAPI HookGetCharacterPlacementW(HDC dc, LPCWSTR text, int count, int maxExtent,
                                        LPGCP_RESULTSW results, DWORD flags);
DWORD WINAPI HookGetGlyphIndicesW(HDC dc, LPCWSTR text, int count, LPWORD indices, DWORD flags);

}  // namespace text
