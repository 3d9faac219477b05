// What a console really shows: the library's lines read back from the
// console's screen buffer, not from a pipe.

#include <windows.h>

#include <cstdio>
#include <string>

#include "game.h"

GAME_COMMAND(CmdOwnConsole, "ownconsole",
             "ownconsole [COLUMNS ROWS]  (a new console of its own, standard output reopened on "
             "it; a screen buffer of that size)") {
  int64_t columns = 0;
  int64_t rows = 0;
  if (!args.empty() &&
      (args.size() != 2 || !game::ParseInt(args[0], &columns) || !game::ParseInt(args[1], &rows) ||
       columns < 1 || columns > 1000 || rows < 1 || rows > 9999)) {
    return false;
  }
  FreeConsole();
  // Wine starts a console host process for it, which a busy machine can be
  // slow to bring up: a few tries.
  bool made = false;
  DWORD error = 0;
  for (int attempt = 0; attempt < 5 && !made; ++attempt) {
    if (attempt > 0) game::IdleSleep(1000);
    made = AllocConsole() != FALSE;
    error = made ? 0 : GetLastError();
  }
  // Lines as long as a translator's then keep to one row each.
  if (made && columns > 0) {
    SetConsoleScreenBufferSize(GetStdHandle(STD_OUTPUT_HANDLE),
                               COORD{static_cast<SHORT>(columns), static_cast<SHORT>(rows)});
  }
  FILE* reopened = nullptr;
  const bool ok = made && freopen_s(&reopened, "CONOUT$", "w", stdout) == 0;
  // Said on standard error: standard output now leads to the console.
  std::fprintf(stderr, "ownconsole: %s (AllocConsole error %lu)\n", ok ? "ok" : "failed", error);
  return true;
}

GAME_COMMAND(CmdConsoleText, "consoletext",
             "consoletext FILE  (the console's output code page and its text, UTF-8, to FILE)") {
  if (args.size() != 1) return false;
  HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
  std::string text = "output code page " + std::to_string(GetConsoleOutputCP()) + "\n";
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info)) {
    text += "no console\n";
  } else {
    // Every row up to the cursor's, without the blanks that fill it out.
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
      std::wstring cells(static_cast<size_t>(info.dwSize.X), L' ');
      DWORD read = 0;
      ReadConsoleOutputCharacterW(console, &cells[0], info.dwSize.X, COORD{0, row}, &read);
      cells.resize(read);
      cells.erase(cells.find_last_not_of(L' ') + 1);
      text += game::Utf8(cells) + "\n";
    }
  }
  if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
  FILE* f = _wfopen(game::Wide(args[0]).c_str(), L"wb");
  if (!f) return false;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return true;
}
