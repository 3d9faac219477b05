#include "window/window_hooks_win.h"

#include "settings/ini_settings.h"
#include "startup/log.h"
#include "startup/saved_entries_win.h"
#include "window/window_title.h"

// The shell around the title decisions: take the call, load the settings, ask
// the decision, write its lines, call the saved entry with the caller's
// arguments (the title possibly replaced) and return what it returns.

namespace {

unsigned AnsiCodePage() { return GetACP(); }

void WriteLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) LogLine(line);
}

LPCWSTR AsLpcwstr(const std::u16string& text) {
  return reinterpret_cast<LPCWSTR>(text.c_str());
}

const char16_t* AsChar16(LPCWSTR text) { return reinterpret_cast<const char16_t*>(text); }

}  // namespace

BOOL WINAPI HookSetWindowTextA(HWND hWnd, LPCSTR lpString) {
  LogPrintf("HOOK setWindowTextA sucess!\n\n");
  IniSettings settings;
  if (!LoadTitleSettings(&settings)) return TrueSetWindowTextA(hWnd, lpString);
  const NarrowTitleDecision decision = DecideSetWindowTextA(settings, lpString, &AnsiCodePage);
  WriteLines(decision.lines);
  return TrueSetWindowTextA(hWnd, decision.replace ? decision.title.c_str() : lpString);
}

BOOL WINAPI HookSetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  LogPrintf("HOOK setWindowTextw sucess!\n\n");
  IniSettings settings;
  if (!LoadTitleSettings(&settings)) return TrueSetWindowTextW(hWnd, lpString);
  const WideTitleDecision decision = DecideSetWindowTextW(settings, AsChar16(lpString));
  WriteLines(decision.lines);
  return TrueSetWindowTextW(hWnd, decision.replace ? AsLpcwstr(decision.title) : lpString);
}

HWND WINAPI HookCreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                                DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  LogPrintf("HOOK CreateWindowExA sucess!\n\n");
  IniSettings settings;
  LPCSTR name = lpWindowName;
  NarrowTitleDecision decision;
  if (LoadTitleSettings(&settings)) {
    decision = DecideCreateWindowExA(settings, lpWindowName, &AnsiCodePage);
    WriteLines(decision.lines);
    if (decision.replace) name = decision.title.c_str();
  }
  return TrueCreateWindowExA(dwExStyle, lpClassName, name, dwStyle, X, Y, nWidth, nHeight,
                             hWndParent, hMenu, hInstance, lpParam);
}

HWND WINAPI HookCreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName,
                                DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  LogPrintf("HOOK CreateWindowExW sucess!\n\n");
  IniSettings settings;
  LPCWSTR name = lpWindowName;
  WideTitleDecision decision;
  if (LoadTitleSettings(&settings)) {
    decision = DecideCreateWindowExW(settings, AsChar16(lpWindowName));
    if (decision.replace) name = AsLpcwstr(decision.title);
  }
  return TrueCreateWindowExW(dwExStyle, lpClassName, name, dwStyle, X, Y, nWidth, nHeight,
                             hWndParent, hMenu, hInstance, lpParam);
}
