// Window-title calls the basic commands cannot make: a null title or window
// name.

#include <windows.h>

#include <string>

#include "game.h"

namespace {

bool ParseForm(const std::string& text, bool* wide) {
  if (text != "A" && text != "W") return false;
  *wide = text == "W";
  return true;
}

void PrintTitle(const char* command, HWND window) {
  wchar_t text[1024] = {};
  const int length = GetWindowTextW(window, text, 1024);
  game::PrintF("%s: title length %d \"%s\"", command, length, game::Utf8(text).c_str());
}

}  // namespace

GAME_COMMAND(CmdWindowNull, "windownull", "windownull A|W  (creates a window with a null name)") {
  bool wide = false;
  if (args.size() != 1 || !ParseForm(args[0], &wide)) return false;
  HWND window = wide ? CreateWindowExW(0, L"STATIC", nullptr, WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                       100, nullptr, nullptr, nullptr, nullptr)
                     : CreateWindowExA(0, "STATIC", nullptr, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                       nullptr, nullptr, nullptr, nullptr);
  if (!window) {
    game::PrintF("windownull: NULL (error %lu)", GetLastError());
    return true;
  }
  game::CurrentWindow() = window;
  PrintTitle("windownull", window);
  return true;
}

GAME_COMMAND(CmdSetTitleNull, "settitlenull",
             "settitlenull A|W  (SetWindowText with a null text on the last window)") {
  bool wide = false;
  if (args.size() != 1 || !ParseForm(args[0], &wide)) return false;
  HWND window = game::CurrentWindow();
  if (!window) {
    game::Print("settitlenull: no window");
    return true;
  }
  const BOOL ok = wide ? SetWindowTextW(window, nullptr) : SetWindowTextA(window, nullptr);
  game::PrintF("settitlenull: returned %s", ok ? "TRUE" : "FALSE");
  PrintTitle("settitlenull", window);
  return true;
}
