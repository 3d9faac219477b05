// Basic font and window calls, each reporting what the system reads back.
// The A forms pass their text bytes unchanged; the W forms take UTF-8.

#include <windows.h>

#include <cstdint>
#include <string>

#include "game.h"

namespace {

// Accepts exactly "A" or "W"; any other text, such as "a" or "", is rejected and leaves *wide
// unchanged. On success *wide is true only for "W".
bool ParseForm(const std::string& text, bool* wide) {
  if (text != "A" && text != "W") return false;
  *wide = text == "W";
  return true;
}

// One line with the logical font as GetObjectW reports it.
void PrintFont(HFONT font) {
  // A failed create call hands in a null handle, which is reported and not deleted.
  if (!font) {
    game::Print("font: NULL");
    return;
  }
  LOGFONTW record = {};
  // GetObjectW returns the number of bytes it wrote, so anything short of a whole LOGFONTW counts
  // as failure.
  if (GetObjectW(font, sizeof record, &record) != sizeof record) {
    game::Print("font: GetObjectW failed");
  } else {
    game::PrintF("font: face=%s height=%ld width=%ld weight=%ld charset=%d escapement=%ld",
                 game::Utf8(record.lfFaceName).c_str(), record.lfHeight, record.lfWidth,
                 record.lfWeight, record.lfCharSet, record.lfEscapement);
  }
  // PrintFont owns the handle and deletes it on every non-null path, so callers must not use the
  // font after passing it here.
  DeleteObject(font);
}

void PrintTitle(HWND window) {
  // The buffer is zeroed, so a failed GetWindowTextW prints an empty title. Longer titles are cut
  // to 1023 characters plus the terminator.
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  game::Print("title: " + game::Utf8(text));
}

}  // namespace

GAME_COMMAND(CmdCreateFont, "createfont", "createfont A|W HEIGHT FACE") {
  bool wide = false;
  int64_t height = 0;
  if (args.size() != 3 || !ParseForm(args[0], &wide) || !game::ParseInt(args[1], &height)) {
    return false;
  }
  // The height is not range-checked before narrowing to int.
  const int h = static_cast<int>(height);
  // The A form gives FACE's bytes as they came to CreateFontA. The W form converts them from UTF-8
  // first. Both ask for width 0, normal weight and DEFAULT_CHARSET.
  PrintFont(wide ? CreateFontW(h, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                               game::Wide(args[2]).c_str())
                 : CreateFontA(h, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                               args[2].c_str()));
  return true;
}

GAME_COMMAND(CmdCreateFontIndirect, "createfontindirect", "createfontindirect A|W HEIGHT FACE") {
  bool wide = false;
  int64_t height = 0;
  if (args.size() != 3 || !ParseForm(args[0], &wide) || !game::ParseInt(args[1], &height)) {
    return false;
  }
  if (wide) {
    LOGFONTW record = {};
    record.lfHeight = static_cast<LONG>(height);
    record.lfWeight = FW_NORMAL;
    record.lfCharSet = DEFAULT_CHARSET;
    // lstrcpynW copies at most LF_FACESIZE - 1 characters plus a terminator, so a longer face is
    // truncated.
    lstrcpynW(record.lfFaceName, game::Wide(args[2]).c_str(), LF_FACESIZE);
    PrintFont(CreateFontIndirectW(&record));
  } else {
    LOGFONTA record = {};
    record.lfHeight = static_cast<LONG>(height);
    record.lfWeight = FW_NORMAL;
    record.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(record.lfFaceName, args[2].c_str(), LF_FACESIZE);
    PrintFont(CreateFontIndirectA(&record));
  }
  return true;
}

GAME_COMMAND(CmdWindow, "window", "window A|W TITLE  (creates a window and reads its title)") {
  bool wide = false;
  if (args.size() != 2 || !ParseForm(args[0], &wide)) return false;
  // A hidden STATIC window, 200 by 100 at the origin, with no parent, so no class needs
  // registering.
  HWND window = wide ? CreateWindowExW(0, L"STATIC", game::Wide(args[1]).c_str(),
                                       WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                       nullptr, nullptr)
                     : CreateWindowExA(0, "STATIC", args[1].c_str(), WS_OVERLAPPEDWINDOW, 0, 0,
                                       200, 100, nullptr, nullptr, nullptr, nullptr);
  if (!window) {
    // Returns true even when creation fails; false is kept for malformed arguments.
    game::PrintF("window: NULL (error %lu)", GetLastError());
    return true;
  }
  // The shared current window is what settitle and title act on. It is not set when creation
  // fails, so the earlier window stays current.
  game::CurrentWindow() = window;
  PrintTitle(window);
  return true;
}

GAME_COMMAND(CmdSetTitle, "settitle", "settitle A|W TEXT  (SetWindowText on the last window)") {
  bool wide = false;
  if (args.size() != 2 || !ParseForm(args[0], &wide)) return false;
  HWND window = game::CurrentWindow();
  if (!window) {
    game::Print("settitle: no window");
    return true;
  }
  const BOOL ok = wide ? SetWindowTextW(window, game::Wide(args[1]).c_str())
                       : SetWindowTextA(window, args[1].c_str());
  // The title is read back even after a failure, so the output shows what the window really holds.
  if (!ok) game::Print("settitle: failed");
  PrintTitle(window);
  return true;
}

GAME_COMMAND(CmdTitle, "title", "title  (the last window's title)") {
  if (!args.empty()) return false;
  if (!game::CurrentWindow()) {
    game::Print("title: no window");
    return true;
  }
  PrintTitle(game::CurrentWindow());
  return true;
}
