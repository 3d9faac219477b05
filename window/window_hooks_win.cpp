#include "window/window_hooks_win.h"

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
  if (decision.replace) return TrueSetWindowTextA(hWnd, decision.title.c_str());
  return LeftAlone(TrueSetWindowTextA(hWnd, lpString), hWnd, lpString);
}

decltype(&SetWindowTextW) TrueSetWindowTextW = SetWindowTextW;

BOOL WINAPI HookSetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  LogPrintf("HOOK setWindowTextw sucess!\n\n");
  if (InsideHookIniLoad() || !IsTopLevel(hWnd)) return TrueSetWindowTextW(hWnd, lpString);
  const HookIniSnapshot settings = ReadHookIni();
  const WideTitleDecision decision = DecideSetWindowTextW(SettingsOf(settings), AsChar16(lpString));
  WriteLines(decision.lines);
  return TrueSetWindowTextW(hWnd, decision.replace ? AsLpcwstr(decision.title) : lpString);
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
    return TrueCreateWindowExA(dwExStyle, lpClassName, decision.title.c_str(), dwStyle, X, Y,
                               nWidth, nHeight, hWndParent, hMenu, hInstance, lpParam);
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
  return TrueCreateWindowExW(dwExStyle, lpClassName, name, dwStyle, X, Y, nWidth, nHeight,
                             hWndParent, hMenu, hInstance, lpParam);
}
