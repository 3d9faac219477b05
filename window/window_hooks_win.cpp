#include "window/window_hooks_win.h"

#include <algorithm>
#include <string>

#include "core/log.h"
#include "settings/hook_ini.h"
#include "settings/ini_settings.h"
#include "window/window_title.h"

// The shell around the title decisions: take the call, load the settings, ask
// the decision, write its lines, call the saved entry with the caller's
// arguments (the title possibly replaced) and return what it returns. A call
// made while this thread is loading hook.ini comes from the missing-file box
// and goes on untouched.

namespace {

unsigned AnsiCodePage() { return GetACP(); }

bool IsTopLevel(HWND window) {
  return IsTopLevelStyle(static_cast<uint32_t>(GetWindowLongPtrW(window, GWL_STYLE)));
}

void WriteLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) LogLine(line);
}

LPCWSTR AsLpcwstr(const std::u16string& text) {
  return reinterpret_cast<LPCWSTR>(text.c_str());
}

const char16_t* AsChar16(LPCWSTR text) { return reinterpret_cast<const char16_t*>(text); }

// The title as the window holds it, read without a message.
std::u16string StoredTitle(HWND window, size_t atMost) {
  std::u16string text(atMost + 2, u'\0');
  const int n = InternalGetWindowText(window, reinterpret_cast<LPWSTR>(&text[0]),
                                      static_cast<int>(text.size()));
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return text;
}

std::u16string FromAnsi(const std::string& bytes) {
  if (bytes.empty()) return u"";
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                    nullptr, 0);
  std::u16string wide(n > 0 ? static_cast<size_t>(n) : 0, u'\0');
  if (n > 0) {
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                        reinterpret_cast<LPWSTR>(&wide[0]), n);
  }
  return wide;
}

std::string ToAnsi(const std::u16string& wide) {
  if (wide.empty()) return "";
  const LPCWSTR units = reinterpret_cast<LPCWSTR>(wide.data());
  const int length = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(CP_ACP, 0, units, length, nullptr, 0, nullptr, nullptr);
  std::string bytes(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, units, length, &bytes[0], n, nullptr, nullptr);
  return bytes;
}

// A tagged title passed on in the ANSI code page (a narrow call, or a wide one
// to a window whose procedure is narrow) holds only what that code page can
// carry. The window then gets the whole title from DefWindowProcW's own
// WM_SETTEXT, which stores UTF-16 as it is, after the game's procedure has
// seen its message as ever, and only while the window still holds what the
// call gave it: a title the game's procedure set meanwhile stands.
void ShowWholeTitle(HWND window, const std::u16string& asPassedOn, const std::u16string& whole) {
  if (!window || asPassedOn == whole) return;
  if (StoredTitle(window, std::max(asPassedOn.size(), whole.size())) != asPassedOn) return;
  DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(whole.c_str()));
}

void ShowWholeNarrowTitle(HWND window, const NarrowTitleDecision& decision) {
  ShowWholeTitle(window, FromAnsi(decision.title), decision.wideTitle);
}

// SetWindowTextW and CreateWindowExW hand a narrow window's procedure the
// title in the ANSI code page.
void ShowWholeWideTitle(HWND window, const std::u16string& title) {
  if (!window || IsWindowUnicode(window)) return;
  ShowWholeTitle(window, FromAnsi(ToAnsi(title)), title);
}

}  // namespace

void (*NarrowTitleLeftAlone)(HWND window, LPCSTR title) = nullptr;

namespace {
BOOL LeftAlone(BOOL done, HWND window, LPCSTR title) {
  if (done && NarrowTitleLeftAlone) NarrowTitleLeftAlone(window, title);
  return done;
}
HWND LeftAlone(HWND window, LPCSTR title) {
  if (window && NarrowTitleLeftAlone) NarrowTitleLeftAlone(window, title);
  return window;
}
}  // namespace

// The saved entries: the system function until its hook is attached, then
// the trampoline that runs it unchanged.
decltype(&SetWindowTextA) TrueSetWindowTextA = SetWindowTextA;

BOOL WINAPI HookSetWindowTextA(HWND hWnd, LPCSTR lpString) {
  LogPrintf("HOOK setWindowTextA sucess!\n\n");
  if (InsideHookIniLoad() || !IsTopLevel(hWnd)) {
    return LeftAlone(TrueSetWindowTextA(hWnd, lpString), hWnd, lpString);
  }
  const HookIniSnapshot settings = ReadHookIni();
  const NarrowTitleDecision decision =
      DecideSetWindowTextA(SettingsOf(settings), lpString, &AnsiCodePage);
  WriteLines(decision.lines);
  if (decision.replace) {
    const BOOL done = TrueSetWindowTextA(hWnd, decision.title.c_str());
    if (done) ShowWholeNarrowTitle(hWnd, decision);
    return done;
  }
  return LeftAlone(TrueSetWindowTextA(hWnd, lpString), hWnd, lpString);
}

decltype(&SetWindowTextW) TrueSetWindowTextW = SetWindowTextW;

BOOL WINAPI HookSetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  LogPrintf("HOOK setWindowTextw sucess!\n\n");
  if (InsideHookIniLoad() || !IsTopLevel(hWnd)) return TrueSetWindowTextW(hWnd, lpString);
  const HookIniSnapshot settings = ReadHookIni();
  const WideTitleDecision decision = DecideSetWindowTextW(SettingsOf(settings), AsChar16(lpString));
  WriteLines(decision.lines);
  if (!decision.replace) return TrueSetWindowTextW(hWnd, lpString);
  const BOOL done = TrueSetWindowTextW(hWnd, AsLpcwstr(decision.title));
  if (done) ShowWholeWideTitle(hWnd, decision.title);
  return done;
}

decltype(&CreateWindowExA) TrueCreateWindowExA = CreateWindowExA;

HWND WINAPI HookCreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                                DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  LogPrintf("HOOK CreateWindowExA sucess!\n\n");
  if (InsideHookIniLoad() || !CreationMayTag(dwStyle, dwExStyle, lpWindowName)) {
    return LeftAlone(TrueCreateWindowExA(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y,
                                         nWidth, nHeight, hWndParent, hMenu, hInstance, lpParam),
                     lpWindowName);
  }
  const HookIniSnapshot settings = ReadHookIni();
  const NarrowTitleDecision decision =
      DecideCreateWindowExA(SettingsOf(settings), lpWindowName, &AnsiCodePage);
  WriteLines(decision.lines);
  if (decision.replace) {
    const HWND window = TrueCreateWindowExA(dwExStyle, lpClassName, decision.title.c_str(), dwStyle,
                                            X, Y, nWidth, nHeight, hWndParent, hMenu, hInstance,
                                            lpParam);
    ShowWholeNarrowTitle(window, decision);
    return window;
  }
  return LeftAlone(TrueCreateWindowExA(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y, nWidth,
                                       nHeight, hWndParent, hMenu, hInstance, lpParam),
                   lpWindowName);
}

decltype(&CreateWindowExW) TrueCreateWindowExW = CreateWindowExW;

HWND WINAPI HookCreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName,
                                DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  LogPrintf("HOOK CreateWindowExW sucess!\n\n");
  if (InsideHookIniLoad() || !CreationMayTag(dwStyle, dwExStyle, AsChar16(lpWindowName))) {
    return TrueCreateWindowExW(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y, nWidth,
                               nHeight, hWndParent, hMenu, hInstance, lpParam);
  }
  const HookIniSnapshot settings = ReadHookIni();
  const WideTitleDecision decision =
      DecideCreateWindowExW(SettingsOf(settings), AsChar16(lpWindowName));
  const LPCWSTR name = decision.replace ? AsLpcwstr(decision.title) : lpWindowName;
  const HWND window = TrueCreateWindowExW(dwExStyle, lpClassName, name, dwStyle, X, Y, nWidth,
                                          nHeight, hWndParent, hMenu, hInstance, lpParam);
  if (decision.replace) ShowWholeWideTitle(window, decision.title);
  return window;
}
