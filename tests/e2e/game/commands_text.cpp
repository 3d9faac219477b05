// The tunnel's calls as a game makes them, each printing what came back as
// UTF-8: its conversion, its measure, the title the system keeps.

#include <windows.h>

#include <string>

#include "game.h"

GAME_COMMAND(CmdConvert, "convert", "convert BYTES  (MultiByteToWideChar(932) of the bytes)") {
  if (args.size() != 1) return false;
  const std::string& bytes = args[0];
  const int size = static_cast<int>(bytes.size());
  const int n = MultiByteToWideChar(932, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(n > 0 ? n : 0, L'\0');
  const int got = MultiByteToWideChar(932, 0, bytes.data(), size, &wide[0], n);
  game::PrintF("convert: %d units, %s", got, game::Utf8(wide).c_str());
  return true;
}

// The text a window keeps, as the system draws it in the title bar: read
// without a message, which an ANSI window would answer in its code page.
GAME_COMMAND(CmdKeptTitle, "kepttitle", "kepttitle  (the last window's title as the system keeps it)") {
  if (!args.empty()) return false;
  wchar_t text[1024] = {};
  InternalGetWindowText(game::CurrentWindow(), text, 1024);
  game::Print("kept title: " + game::Utf8(text));
  return true;
}

GAME_COMMAND(CmdMessageBoxA, "messageboxa", "messageboxa TEXT CAPTION  (MessageBoxA, bytes as given)") {
  if (args.size() != 2) return false;
  const int result = MessageBoxA(nullptr, args[0].c_str(), args[1].c_str(), MB_OK);
  game::PrintF("messageboxa: %d", result);
  return true;
}
