#include "watcher.h"

#include <windows.h>

#include <string>

#include "game.h"

namespace game {
namespace {

HANDLE g_seen = nullptr, g_release = nullptr;  // HoldBoxes

struct Found {
  HWND box = nullptr;
};

BOOL CALLBACK FindBox(HWND window, LPARAM param) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  if (pid == GetCurrentProcessId() && IsWindowVisible(window) &&
      std::wstring(className) == L"#32770") {
    reinterpret_cast<Found*>(param)->box = window;
    return FALSE;
  }
  return TRUE;
}

std::wstring TextOf(HWND window) {
  wchar_t text[4096] = {};
  GetWindowTextW(window, text, 4096);
  return text;
}

// The message is the box's only static control with text (the icon has none).
BOOL CALLBACK FindMessage(HWND child, LPARAM param) {
  wchar_t className[64] = {};
  GetClassNameW(child, className, 64);
  std::wstring text = TextOf(child);
  if (_wcsicmp(className, L"Static") == 0 && !text.empty()) {
    *reinterpret_cast<std::wstring*>(param) = text;
    return FALSE;
  }
  return TRUE;
}

DWORD WINAPI Watch(LPVOID ready) {
  // First user32 calls happen here, before the main thread may take the
  // loader lock in LoadLibraryW.
  Found found;
  EnumWindows(FindBox, reinterpret_cast<LPARAM>(&found));
  SetEvent(static_cast<HANDLE>(ready));
  for (;;) {
    found.box = nullptr;
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&found));
    if (!found.box) {
      Sleep(20);
      continue;
    }
    std::wstring message;
    // The text is set while the box is built; wait until it is there.
    for (int i = 0; i < 100 && message.empty(); ++i) {
      EnumChildWindows(found.box, FindMessage, reinterpret_cast<LPARAM>(&message));
      if (message.empty()) Sleep(10);
    }
    Print("messagebox [" + Utf8(TextOf(found.box)) + "] " + Utf8(message));
    if (HANDLE release = static_cast<HANDLE>(InterlockedCompareExchangePointer(&g_release, nullptr, nullptr))) {
      SetEvent(g_seen);
      WaitForSingleObject(release, INFINITE);
    }
    PostMessageW(found.box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    while (IsWindow(found.box)) Sleep(10);
  }
  return 0;
}

}  // namespace

void HoldBoxes(HANDLE seen, HANDLE release) {
  g_seen = seen;
  InterlockedExchangePointer(&g_release, release);
}

void StartMessageBoxWatcher() {
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, Watch, ready, 0, nullptr);
  WaitForSingleObject(ready, INFINITE);
  CloseHandle(ready);
  CloseHandle(thread);
}

}  // namespace game
