// hook.ini edited between the game's calls, the ways editors save it.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "game.h"

namespace {

// Always the same size: only the digits differ.
std::string FaceName(int n) {
  char face[16];
  std::snprintf(face, sizeof face, "Face%04d", n % 10000);
  return face;
}

bool WriteAll(const wchar_t* path, DWORD disposition, const std::string& text) {
  HANDLE f = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(f);
  return ok && written == text.size();
}

// The ways editors save: truncate and write, overwrite in place, delete and
// create anew, write beside and rename over.
bool Save(int way, const std::string& text) {
  switch (way % 4) {
    case 0: return WriteAll(L"hook.ini", CREATE_ALWAYS, text);
    case 1: return WriteAll(L"hook.ini", OPEN_EXISTING, text);
    case 2: DeleteFileW(L"hook.ini"); return WriteAll(L"hook.ini", CREATE_NEW, text);
    default:
      return WriteAll(L"hook.ini.tmp", CREATE_ALWAYS, text) &&
             MoveFileExW(L"hook.ini.tmp", L"hook.ini", MOVEFILE_REPLACE_EXISTING);
  }
}

// As if saved an hour ago: the library may reuse what it read of it.
void MakeOld() {
  HANDLE f = CreateFileW(L"hook.ini", FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER t;
  t.LowPart = now.dwLowDateTime;
  t.HighPart = now.dwHighDateTime;
  t.QuadPart -= 3600ULL * 10000000ULL;
  const FILETIME old = {t.LowPart, t.HighPart};
  SetFileTime(f, nullptr, nullptr, &old);
  CloseHandle(f);
}

// The face the library made of one CreateFontA call.
std::string FaceOfNextFont() {
  HFONT font = CreateFontA(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Game");
  LOGFONTA created = {};
  GetObjectA(font, sizeof created, &created);
  DeleteObject(font);
  return created.lfFaceName;
}

}  // namespace

GAME_COMMAND(CmdStaleCheck, "stalecheck",
             "stalecheck N  (N edits of hook.ini's FONTNAME, each followed by a font; counts "
             "fonts made with an older name)") {
  int64_t rounds = 0;
  if (args.size() != 1 || !game::ParseInt(args[0], &rounds) || rounds < 1) return false;
  // The library's lines of these calls go nowhere; the count is the result.
  std::fflush(stdout);
  const int saved = _dup(_fileno(stdout));
  FILE* nul = nullptr;
  freopen_s(&nul, "NUL", "w", stdout);
  const std::string head = "[GLOBAL]\nMODE=1\n[FONT]\nCHANGEFONT=1\nFONTNAME=";
  int stale = 0, failedSaves = 0, reused = 0;
  for (int i = 0; i < rounds; ++i) {
    if (i % 8 == 0) {
      // An old file: its snapshot may be reused until the next edit.
      if (!Save(i, head + FaceName(i) + "\n")) ++failedSaves;
      MakeOld();
      if (FaceOfNextFont() == FaceName(i) && FaceOfNextFont() == FaceName(i)) ++reused;
      ++i;
    }
    if (!Save(i / 3, head + FaceName(i) + "\n")) ++failedSaves;
    if (FaceOfNextFont() != FaceName(i)) ++stale;
  }
  std::fflush(stdout);
  _dup2(saved, _fileno(stdout));
  _close(saved);
  game::PrintF("stalecheck: %lld rounds, %d stale, %d saves failed, %d old files read right",
               static_cast<long long>(rounds), stale, failedSaves, reused);
  return true;
}
