/*
 * Records into the survey block, a shared mapping opened by name for this process, how the game
 * calls the system's font creation, window title, narrow text, font enumeration and
 * MultiByteToWideChar functions. Every call is passed on unchanged to its TrueX pointer, which
 * starts as the system function. OpenSurveyBlock sets g_block; until then every hook only
 * forwards. A record takes a slot from BeginSurveyCall or BeginSurveyTextCall (null when none is
 * free), fills it and closes it with EndSurveyCall. Thread-local guards keep a call the system
 * makes inside a hooked call from being recorded as one of the game's.
 */
#include "survey/survey_hooks_win.h"

#include <cstring>
#include <string>

#include "core/game_modules_win.h"
#include "encoding/shift_jis.h"
#include "hookkit/hookkit.h"
#include "survey/survey_font_guard.h"
#include "survey/survey_record.h"
#include "survey/survey_text_guard.h"

// Recording only: no hook.ini, no console line, nothing rewritten. A record
// is a counter bump and a copy into a slot that no other thread touches.

namespace survey {
namespace {

// Set at attach, before the first hook is attached; only read afterwards.
SurveyHeader* g_block = nullptr;

// On Windows wchar_t holds UTF-16 units, so the pointer is only reinterpreted; nothing is
// converted.
const char16_t* AsChar16(LPCWSTR text) { return reinterpret_cast<const char16_t*>(text); }

// The caller's narrow text in its ANSI code page, as UTF-16. A text longer
// than a slot holds is converted in part: kSurveyTextUnits bytes give at most
// as many units in any ANSI code page.
void SetNarrowText(SurveySlot* slot, const char* text, size_t bytes) {
  // A null text is recorded as an empty text.
  if (!text) return SetSurveyText(slot, nullptr, 0);
  char16_t units[kSurveyTextUnits] = {};
  // The full length in UTF-16 units, asked without an output buffer, so it can be compared with
  // what fits.
  const int whole =
      bytes ? MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(bytes), nullptr, 0) : 0;
  // At most kSurveyTextUnits bytes are converted, so the output cannot overflow units.
  const size_t part = bytes < kSurveyTextUnits ? bytes : kSurveyTextUnits;
  const int kept = part ? MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(part),
                                              reinterpret_cast<LPWSTR>(units), kSurveyTextUnits)
                        : 0;
  // A failed conversion returns 0 and is stored as an empty text.
  SetSurveyText(slot, units, kept > 0 ? static_cast<size_t>(kept) : 0);
  // Set only when the text was cut, so a reader can tell the stored text from the whole.
  if (whole > kept) slot->textFullUnits = static_cast<uint32_t>(whole);
}

void SetWideText(SurveySlot* slot, LPCWSTR text, size_t units) {
  SetSurveyText(slot, text ? AsChar16(text) : nullptr, units);
}

// Counts up to the first zero but never past limit: a 32-byte face with no zero gives 32.
size_t BoundedLength(const char* text, size_t limit) {
  size_t n = 0;
  while (n < limit && text[n]) ++n;
  return n;
}

size_t BoundedLength(const wchar_t* text, size_t limit) {
  size_t n = 0;
  while (n < limit && text[n]) ++n;
  return n;
}

// Returns null when no block is open or no slot is free; otherwise the slot stays open with the
// font fields set, and the caller must end it with EndSurveyCall.
SurveySlot* BeginFont(HookedFunction function, int height, int width, int weight, DWORD charset,
                      DWORD italic, DWORD quality, DWORD pitch) {
  SurveySlot* slot = g_block ? BeginSurveyCall(g_block, function) : nullptr;
  if (!slot) return nullptr;
  slot->height = height;
  slot->width = width;
  slot->weight = weight;
  slot->charset = charset;
  slot->italic = italic;
  slot->quality = quality;
  slot->pitch = pitch;
  return slot;
}

SurveySlot* BeginTitle(HookedFunction function, DWORD style, DWORD extendedStyle) {
  SurveySlot* slot = g_block ? BeginSurveyCall(g_block, function) : nullptr;
  if (!slot) return nullptr;
  slot->style = style;
  slot->extendedStyle = extendedStyle;
  return slot;
}

// Records the window's current style and extended style with the title change.
SurveySlot* BeginTitle(HookedFunction function, HWND window) {
  return BeginTitle(function, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)),
                    static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
}

// Widened to 64 bits so the record holds a handle in both 32- and 64-bit processes.
uint64_t HandleValue(HWND window) {
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(window));
}

// A text call with `count` bytes at `text`: counted, and while the
// function's sample lasts recorded with its text. Only the bytes the system
// function reads itself are read.
void RecordTextBytes(HookedFunction function, const char* text, int count) {
  if (!g_block) return;
  // A null text, or a zero or negative count, is recorded as zero bytes.
  const size_t bytes = text && count > 0 ? static_cast<size_t>(count) : 0;
  const uint32_t code = CodeOfBytes(text, bytes);
  // The single code stands as both the first and the last of the range.
  SurveySlot* slot = BeginSurveyTextCall(g_block, function, IsOneShiftJisCharacter(text, bytes),
                                         static_cast<uint32_t>(bytes), code, code);
  if (!slot) return;
  SetNarrowText(slot, text, bytes);
  EndSurveyCall(slot);
}

// A text call for the character codes `first` to `last`: the code of a
// double-byte character is its lead byte << 8 | its trail byte.
void RecordTextCodes(HookedFunction function, UINT first, UINT last) {
  if (!g_block) return;
  char bytes[2] = {};
  // CodeBytes writes the one or two bytes of first: 0x82A0 gives lead byte 0x82 and trail byte
  // 0xA0.
  const size_t count = CodeBytes(first, bytes);
  const bool one = first == last && IsOneShiftJisCharacter(bytes, count);
  SurveySlot* slot = BeginSurveyTextCall(g_block, function, one, static_cast<uint32_t>(count),
                                         first, last);
  if (!slot) return;
  // A range such as 0x20 to 0x7E records its codes but no text.
  if (first == last && count) SetNarrowText(slot, bytes, count);
  EndSurveyCall(slot);
}

// DrawText's count: -1 for a text that ends with a zero; any other negative
// count draws nothing.
int DrawTextBytes(const char* text, int count) {
  // "abc" with -1 gives 3; any other negative count reaches RecordTextBytes, which records zero
  // bytes.
  if (count == -1 && text) return static_cast<int>(std::strlen(text));
  return count;
}

}  // namespace

// The name is built from this process's id, so only a block made for this process is found; false
// means no block was opened.
bool OpenSurveyBlock() {
  const std::u16string name = SurveyBlockName(GetCurrentProcessId());
  HANDLE mapping = OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, FALSE,
                                    reinterpret_cast<LPCWSTR>(name.c_str()));
  if (!mapping) return false;
  void* view = MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0);
  MEMORY_BASIC_INFORMATION region = {};
  // The view's size comes from VirtualQuery's region size, and is 0 when the view could not be
  // mapped.
  const size_t size = view && VirtualQuery(view, &region, sizeof region) ? region.RegionSize : 0;
  // The mapping and its view stay for the life of the process: the hooks
  // record into it until the game ends.
  g_block = StartSurvey(view, size, GetCurrentProcessId(), GetACP());
  // On failure the view and mapping are released and g_block stays null, so every hook only
  // forwards.
  if (!g_block) {
    if (view) UnmapViewOfFile(view);
    CloseHandle(mapping);
  }
  return g_block != nullptr;
}

decltype(&CreateFontA) TrueCreateFontA = CreateFontA;

// The guard is built first and lives through the true call, so font calls the system makes inside
// mark this slot instead of taking slots of their own.
HFONT WINAPI HookCreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation,
                             int cWeight, DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut,
                             DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                             DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName) {
  SurveyFontGuard guard(HookedFunction::CreateFontA);
  SurveySlot* slot = nullptr;
  if (guard.Outermost()) {
    slot = BeginFont(HookedFunction::CreateFontA, cHeight, cWidth, cWeight, iCharSet, bItalic,
                     iQuality, iPitchAndFamily);
    // A null face is recorded as an empty text.
    if (slot) SetNarrowText(slot, pszFaceName, pszFaceName ? std::strlen(pszFaceName) : 0);
    guard.SetSlot(slot);
  }
  const HFONT font = TrueCreateFontA(cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic,
                                     bUnderline, bStrikeOut, iCharSet, iOutPrecision,
                                     iClipPrecision, iQuality, iPitchAndFamily, pszFaceName);
  // Closed only after the true call, so inner requests can still mark the open slot.
  if (slot) EndSurveyCall(slot);
  return font;
}

decltype(&CreateFontW) TrueCreateFontW = CreateFontW;

HFONT WINAPI HookCreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation,
                             int cWeight, DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut,
                             DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                             DWORD iQuality, DWORD iPitchAndFamily, LPCWSTR pszFaceName) {
  SurveyFontGuard guard(HookedFunction::CreateFontW);
  SurveySlot* slot = nullptr;
  if (guard.Outermost()) {
    slot = BeginFont(HookedFunction::CreateFontW, cHeight, cWidth, cWeight, iCharSet, bItalic,
                     iQuality, iPitchAndFamily);
    if (slot) SetWideText(slot, pszFaceName, pszFaceName ? std::wcslen(pszFaceName) : 0);
    guard.SetSlot(slot);
  }
  const HFONT font = TrueCreateFontW(cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic,
                                     bUnderline, bStrikeOut, iCharSet, iOutPrecision,
                                     iClipPrecision, iQuality, iPitchAndFamily, pszFaceName);
  if (slot) EndSurveyCall(slot);
  return font;
}

decltype(&CreateFontIndirectA) TrueCreateFontIndirectA = CreateFontIndirectA;

// A null LOGFONT is not recorded but is still passed on.
HFONT WINAPI HookCreateFontIndirectA(const LOGFONTA* lplf) {
  SurveyFontGuard guard(HookedFunction::CreateFontIndirectA);
  SurveySlot* slot = nullptr;
  if (guard.Outermost() && lplf) {
    slot = BeginFont(HookedFunction::CreateFontIndirectA, lplf->lfHeight, lplf->lfWidth,
                     lplf->lfWeight, lplf->lfCharSet, lplf->lfItalic, lplf->lfQuality,
                     lplf->lfPitchAndFamily);
    // The face field need not end in a zero: it is read to its 32 bytes at most.
    if (slot) SetNarrowText(slot, lplf->lfFaceName, BoundedLength(lplf->lfFaceName, LF_FACESIZE));
    guard.SetSlot(slot);
  }
  const HFONT font = TrueCreateFontIndirectA(lplf);
  if (slot) EndSurveyCall(slot);
  return font;
}

decltype(&CreateFontIndirectW) TrueCreateFontIndirectW = CreateFontIndirectW;

HFONT WINAPI HookCreateFontIndirectW(const LOGFONTW* lplf) {
  SurveyFontGuard guard(HookedFunction::CreateFontIndirectW);
  SurveySlot* slot = nullptr;
  if (guard.Outermost() && lplf) {
    slot = BeginFont(HookedFunction::CreateFontIndirectW, lplf->lfHeight, lplf->lfWidth,
                     lplf->lfWeight, lplf->lfCharSet, lplf->lfItalic, lplf->lfQuality,
                     lplf->lfPitchAndFamily);
    // The wide face is bounded the same way, at LF_FACESIZE units.
    if (slot) SetWideText(slot, lplf->lfFaceName, BoundedLength(lplf->lfFaceName, LF_FACESIZE));
    guard.SetSlot(slot);
  }
  const HFONT font = TrueCreateFontIndirectW(lplf);
  if (slot) EndSurveyCall(slot);
  return font;
}

decltype(&SetWindowTextA) TrueSetWindowTextA = SetWindowTextA;

// Recorded before the call, with the text read up to its zero.
BOOL WINAPI HookSetWindowTextA(HWND hWnd, LPCSTR lpString) {
  if (SurveySlot* slot = BeginTitle(HookedFunction::SetWindowTextA, hWnd)) {
    SetNarrowText(slot, lpString, lpString ? std::strlen(lpString) : 0);
    SetSurveyWindow(slot, HandleValue(hWnd));
    EndSurveyCall(slot);
  }
  return TrueSetWindowTextA(hWnd, lpString);
}

decltype(&SetWindowTextW) TrueSetWindowTextW = SetWindowTextW;

BOOL WINAPI HookSetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  if (SurveySlot* slot = BeginTitle(HookedFunction::SetWindowTextW, hWnd)) {
    SetWideText(slot, lpString, lpString ? std::wcslen(lpString) : 0);
    SetSurveyWindow(slot, HandleValue(hWnd));
    EndSurveyCall(slot);
  }
  return TrueSetWindowTextW(hWnd, lpString);
}

// A creation is recorded when it begins, so it comes before the calls its
// window makes while it is created; the window's handle follows when it is made.
decltype(&CreateWindowExA) TrueCreateWindowExA = CreateWindowExA;

HWND WINAPI HookCreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                                DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  // The slot opens before the creation, so it precedes the calls the window makes while it is
  // created.
  SurveySlot* slot = BeginTitle(HookedFunction::CreateWindowExA, dwStyle, dwExStyle);
  uint32_t number = 0;
  // When WindowNameIsResource yields a number, that number is stored in place of text.
  if (slot && WindowNameIsResource(lpWindowName, &number)) {
    SetSurveyResourceNumber(slot, number);
  } else if (slot) {
    SetNarrowText(slot, lpWindowName, lpWindowName ? std::strlen(lpWindowName) : 0);
  }
  const HWND window = TrueCreateWindowExA(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y,
                                          nWidth, nHeight, hWndParent, hMenu, hInstance, lpParam);
  // A failed creation returns a null handle, which is recorded as 0.
  if (slot) {
    SetSurveyWindow(slot, HandleValue(window));
    EndSurveyCall(slot);
  }
  return window;
}

decltype(&CreateWindowExW) TrueCreateWindowExW = CreateWindowExW;

HWND WINAPI HookCreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName,
                                DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  SurveySlot* slot = BeginTitle(HookedFunction::CreateWindowExW, dwStyle, dwExStyle);
  uint32_t number = 0;
  if (slot && WindowNameIsResource(AsChar16(lpWindowName), &number)) {
    SetSurveyResourceNumber(slot, number);
  } else if (slot) {
    SetWideText(slot, lpWindowName, lpWindowName ? std::wcslen(lpWindowName) : 0);
  }
  const HWND window = TrueCreateWindowExW(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y,
                                          nWidth, nHeight, hWndParent, hMenu, hInstance, lpParam);
  if (slot) {
    SetSurveyWindow(slot, HandleValue(window));
    EndSurveyCall(slot);
  }
  return window;
}

// The narrow text calls. A call the system makes inside another one (Wine's
// TextOutA goes on to ExtTextOutA) is not the game's: only the outermost is
// recorded. Glyph indices are no text: those calls are not recorded.
decltype(&TextOutA) TrueTextOutA = TextOutA;

// The guard spans the true call, so any text call nested inside it is not outermost.
BOOL WINAPI HookTextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
  SurveyTextGuard guard;
  if (guard.Outermost()) RecordTextBytes(HookedFunction::TextOutA, lpString, c);
  return TrueTextOutA(hdc, x, y, lpString, c);
}

decltype(&ExtTextOutA) TrueExtTextOutA = ExtTextOutA;

BOOL WINAPI HookExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect,
                            LPCSTR lpString, UINT c, const INT* lpDx) {
  SurveyTextGuard guard;
  // A call carrying glyph indices goes through unrecorded.
  if (guard.Outermost() && !(options & ETO_GLYPH_INDEX)) {
    // The unsigned count is passed as int, the type RecordTextBytes takes.
    RecordTextBytes(HookedFunction::ExtTextOutA, lpString, static_cast<int>(c));
  }
  return TrueExtTextOutA(hdc, x, y, options, lprect, lpString, c, lpDx);
}

decltype(&TabbedTextOutA) TrueTabbedTextOutA = TabbedTextOutA;

LONG WINAPI HookTabbedTextOutA(HDC hdc, int x, int y, LPCSTR lpString, int chCount,
                               int nTabPositions, const INT* lpnTabStopPositions, int nTabOrigin) {
  SurveyTextGuard guard;
  if (guard.Outermost()) RecordTextBytes(HookedFunction::TabbedTextOutA, lpString, chCount);
  return TrueTabbedTextOutA(hdc, x, y, lpString, chCount, nTabPositions, lpnTabStopPositions,
                            nTabOrigin);
}

decltype(&DrawTextA) TrueDrawTextA = DrawTextA;

int WINAPI HookDrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
  SurveyTextGuard guard;
  if (guard.Outermost()) {
    // The count is resolved first, so -1 is recorded as the text's length.
    RecordTextBytes(HookedFunction::DrawTextA, lpchText, DrawTextBytes(lpchText, cchText));
  }
  return TrueDrawTextA(hdc, lpchText, cchText, lprc, format);
}

decltype(&DrawTextExA) TrueDrawTextExA = DrawTextExA;

int WINAPI HookDrawTextExA(HDC hdc, LPSTR lpchText, int cchText, LPRECT lprc, UINT format,
                           LPDRAWTEXTPARAMS lpdtp) {
  SurveyTextGuard guard;
  if (guard.Outermost()) {
    RecordTextBytes(HookedFunction::DrawTextExA, lpchText, DrawTextBytes(lpchText, cchText));
  }
  return TrueDrawTextExA(hdc, lpchText, cchText, lprc, format, lpdtp);
}

decltype(&GetTextExtentPoint32A) TrueGetTextExtentPoint32A = GetTextExtentPoint32A;

BOOL WINAPI HookGetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
  SurveyTextGuard guard;
  if (guard.Outermost()) RecordTextBytes(HookedFunction::GetTextExtentPoint32A, lpString, c);
  return TrueGetTextExtentPoint32A(hdc, lpString, c, psizl);
}

decltype(&GetTextExtentPointA) TrueGetTextExtentPointA = GetTextExtentPointA;

BOOL WINAPI HookGetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz) {
  SurveyTextGuard guard;
  if (guard.Outermost()) RecordTextBytes(HookedFunction::GetTextExtentPointA, lpString, c);
  return TrueGetTextExtentPointA(hdc, lpString, c, lpsz);
}

decltype(&GetTextExtentExPointA) TrueGetTextExtentExPointA = GetTextExtentExPointA;

BOOL WINAPI HookGetTextExtentExPointA(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent,
                                      LPINT lpnFit, LPINT lpnDx, LPSIZE lpSize) {
  SurveyTextGuard guard;
  if (guard.Outermost()) {
    RecordTextBytes(HookedFunction::GetTextExtentExPointA, lpszString, cchString);
  }
  return TrueGetTextExtentExPointA(hdc, lpszString, cchString, nMaxExtent, lpnFit, lpnDx, lpSize);
}

decltype(&GetGlyphOutlineA) TrueGetGlyphOutlineA = GetGlyphOutlineA;

DWORD WINAPI HookGetGlyphOutlineA(HDC hdc, UINT uChar, UINT fuFormat, LPGLYPHMETRICS lpgm,
                                  DWORD cjBuffer, LPVOID pvBuffer, const MAT2* lpmat2) {
  SurveyTextGuard guard;
  // Glyph indices are no character codes, so such calls go unrecorded.
  if (guard.Outermost() && !(fuFormat & GGO_GLYPH_INDEX)) {
    RecordTextCodes(HookedFunction::GetGlyphOutlineA, uChar, uChar);
  }
  return TrueGetGlyphOutlineA(hdc, uChar, fuFormat, lpgm, cjBuffer, pvBuffer, lpmat2);
}

decltype(&GetCharWidthA) TrueGetCharWidthA = GetCharWidthA;

BOOL WINAPI HookGetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
  SurveyTextGuard guard;
  if (guard.Outermost()) RecordTextCodes(HookedFunction::GetCharWidthA, iFirst, iLast);
  return TrueGetCharWidthA(hdc, iFirst, iLast, lpBuffer);
}

decltype(&GetCharWidth32A) TrueGetCharWidth32A = GetCharWidth32A;

BOOL WINAPI HookGetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
  SurveyTextGuard guard;
  if (guard.Outermost()) RecordTextCodes(HookedFunction::GetCharWidth32A, iFirst, iLast);
  return TrueGetCharWidth32A(hdc, iFirst, iLast, lpBuffer);
}

decltype(&GetCharABCWidthsA) TrueGetCharABCWidthsA = GetCharABCWidthsA;

BOOL WINAPI HookGetCharABCWidthsA(HDC hdc, UINT wFirst, UINT wLast, LPABC lpABC) {
  SurveyTextGuard guard;
  if (guard.Outermost()) RecordTextCodes(HookedFunction::GetCharABCWidthsA, wFirst, wLast);
  return TrueGetCharABCWidthsA(hdc, wFirst, wLast, lpABC);
}

namespace {

// The system's enumerations call each other (Wine's EnumFontFamiliesW calls
// EnumFontFamiliesExW): one line per enumeration of the game's. The game's
// callback runs outside, so an enumeration it makes there is one of its own.
thread_local bool t_inEnumeration = false;

// Holds the game's callback and its own lParam; the system is handed CallGame with a pointer to
// this instead.
template <class LogFont, class TextMetric>
struct GameCallback {
  int(CALLBACK* proc)(const LogFont*, const TextMetric*, DWORD, LPARAM);
  LPARAM lParam;
};

// Clears the flag while the game's callback runs, so an enumeration the game starts there is
// recorded, then sets it again for the rest of the system's enumeration.
template <class LogFont, class TextMetric>
int CALLBACK CallGame(const LogFont* logFont, const TextMetric* metric, DWORD type,
                      LPARAM context) {
  auto* game = reinterpret_cast<GameCallback<LogFont, TextMetric>*>(context);
  t_inEnumeration = false;
  const int answer = game->proc(logFont, metric, type, game->lParam);
  t_inEnumeration = true;
  return answer;
}

// `system(proc, lParam)` runs the system's enumeration.
template <class LogFont, class TextMetric, class System>
int PassOn(int(CALLBACK* proc)(const LogFont*, const TextMetric*, DWORD, LPARAM), LPARAM lParam,
           System system) {
  // A null callback is passed on as it is, without the wrapper and without setting the flag.
  if (!proc) return system(proc, lParam);
  // Lives on the stack for the whole system call, which returns only after the last callback.
  GameCallback<LogFont, TextMetric> game{proc, lParam};
  t_inEnumeration = true;
  const int result =
      system(&CallGame<LogFont, TextMetric>, reinterpret_cast<LPARAM>(&game));
  // Cleared afterwards, so the thread's next enumeration is the game's again.
  t_inEnumeration = false;
  return result;
}

// Records the charset and face of one enumeration the game made.
void RecordEnumeration(HookedFunction function, const char* face, size_t bytes, DWORD charset) {
  SurveySlot* slot = g_block ? BeginSurveyCall(g_block, function) : nullptr;
  if (!slot) return;
  slot->charset = charset;
  SetNarrowText(slot, face, bytes);
  EndSurveyCall(slot);
}

void RecordEnumeration(HookedFunction function, const wchar_t* face, size_t units, DWORD charset) {
  SurveySlot* slot = g_block ? BeginSurveyCall(g_block, function) : nullptr;
  if (!slot) return;
  slot->charset = charset;
  SetWideText(slot, face, units);
  EndSurveyCall(slot);
}

}  // namespace

decltype(&EnumFontFamiliesExA) TrueEnumFontFamiliesExA = EnumFontFamiliesExA;

int WINAPI HookEnumFontFamiliesExA(HDC hdc, LPLOGFONTA lpLogfont, FONTENUMPROCA lpProc,
                                   LPARAM lParam, DWORD dwFlags) {
  // An enumeration the system makes inside another is passed straight on, unrecorded and
  // unwrapped.
  if (t_inEnumeration) return TrueEnumFontFamiliesExA(hdc, lpLogfont, lpProc, lParam, dwFlags);
  // A null LOGFONT is not recorded but is still passed on.
  if (lpLogfont) {
    RecordEnumeration(HookedFunction::EnumFontFamiliesExA, lpLogfont->lfFaceName,
                      BoundedLength(lpLogfont->lfFaceName, LF_FACESIZE), lpLogfont->lfCharSet);
  }
  return PassOn(lpProc, lParam, [&](FONTENUMPROCA proc, LPARAM context) {
    return TrueEnumFontFamiliesExA(hdc, lpLogfont, proc, context, dwFlags);
  });
}

decltype(&EnumFontFamiliesExW) TrueEnumFontFamiliesExW = EnumFontFamiliesExW;

int WINAPI HookEnumFontFamiliesExW(HDC hdc, LPLOGFONTW lpLogfont, FONTENUMPROCW lpProc,
                                   LPARAM lParam, DWORD dwFlags) {
  if (t_inEnumeration) return TrueEnumFontFamiliesExW(hdc, lpLogfont, lpProc, lParam, dwFlags);
  if (lpLogfont) {
    RecordEnumeration(HookedFunction::EnumFontFamiliesExW, lpLogfont->lfFaceName,
                      BoundedLength(lpLogfont->lfFaceName, LF_FACESIZE), lpLogfont->lfCharSet);
  }
  return PassOn(lpProc, lParam, [&](FONTENUMPROCW proc, LPARAM context) {
    return TrueEnumFontFamiliesExW(hdc, lpLogfont, proc, context, dwFlags);
  });
}

// The older calls take a face or none, and every character set.
decltype(&EnumFontFamiliesA) TrueEnumFontFamiliesA = EnumFontFamiliesA;

// DEFAULT_CHARSET is recorded because this call takes no character set; a null face is recorded as
// empty text.
int WINAPI HookEnumFontFamiliesA(HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam) {
  if (t_inEnumeration) return TrueEnumFontFamiliesA(hdc, lpLogfont, lpProc, lParam);
  RecordEnumeration(HookedFunction::EnumFontFamiliesA, lpLogfont,
                    lpLogfont ? BoundedLength(lpLogfont, LF_FACESIZE) : 0, DEFAULT_CHARSET);
  return PassOn(lpProc, lParam, [&](FONTENUMPROCA proc, LPARAM context) {
    return TrueEnumFontFamiliesA(hdc, lpLogfont, proc, context);
  });
}

decltype(&EnumFontFamiliesW) TrueEnumFontFamiliesW = EnumFontFamiliesW;

int WINAPI HookEnumFontFamiliesW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam) {
  if (t_inEnumeration) return TrueEnumFontFamiliesW(hdc, lpLogfont, lpProc, lParam);
  RecordEnumeration(HookedFunction::EnumFontFamiliesW, lpLogfont,
                    lpLogfont ? BoundedLength(lpLogfont, LF_FACESIZE) : 0, DEFAULT_CHARSET);
  return PassOn(lpProc, lParam, [&](FONTENUMPROCW proc, LPARAM context) {
    return TrueEnumFontFamiliesW(hdc, lpLogfont, proc, context);
  });
}

decltype(&EnumFontsA) TrueEnumFontsA = EnumFontsA;

int WINAPI HookEnumFontsA(HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam) {
  if (t_inEnumeration) return TrueEnumFontsA(hdc, lpLogfont, lpProc, lParam);
  RecordEnumeration(HookedFunction::EnumFontsA, lpLogfont,
                    lpLogfont ? BoundedLength(lpLogfont, LF_FACESIZE) : 0, DEFAULT_CHARSET);
  return PassOn(lpProc, lParam, [&](FONTENUMPROCA proc, LPARAM context) {
    return TrueEnumFontsA(hdc, lpLogfont, proc, context);
  });
}

decltype(&EnumFontsW) TrueEnumFontsW = EnumFontsW;

int WINAPI HookEnumFontsW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam) {
  if (t_inEnumeration) return TrueEnumFontsW(hdc, lpLogfont, lpProc, lParam);
  RecordEnumeration(HookedFunction::EnumFontsW, lpLogfont,
                    lpLogfont ? BoundedLength(lpLogfont, LF_FACESIZE) : 0, DEFAULT_CHARSET);
  return PassOn(lpProc, lParam, [&](FONTENUMPROCW proc, LPARAM context) {
    return TrueEnumFontsW(hdc, lpLogfont, proc, context);
  });
}

decltype(&MultiByteToWideChar) TrueMultiByteToWideChar = MultiByteToWideChar;

// A conversion that writes text is counted; a call that only asks for the
// size (no output) converts nothing, and games ask before most conversions.
int WINAPI HookMultiByteToWideChar(UINT codePage, DWORD flags, LPCCH bytes, int length,
                                   LPWSTR wide, int wideLength) {
  // A zero input length or a zero output size converts nothing and is not counted, while -1
  // counts. ReadsShiftJis decides from the call's code page and the one the block holds.
  if (g_block && length != 0 && wideLength != 0 &&
      encoding::ReadsShiftJis(codePage, g_block->codePage)) {
    CountShiftJisConversion(g_block);
  }
  return TrueMultiByteToWideChar(codePage, flags, bytes, length, wide, wideLength);
}

// Hooks only the imports of modules IsGameModule accepts; TrueMultiByteToWideChar is handed over
// by address, and HookImports' result is returned.
long HookMultiByteToWideCharImports() {
  return hookkit::HookImports(kImportedMultiByteToWideChar, IsGameModule,
                              reinterpret_cast<void**>(&TrueMultiByteToWideChar),
                              reinterpret_cast<void*>(HookMultiByteToWideChar));
}

}  // namespace survey
