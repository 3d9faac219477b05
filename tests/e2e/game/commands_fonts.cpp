// Font calls beyond the basic ones: every parameter of CreateFont, an absent
// face or record, the face GDI actually selects, and many threads creating fonts while hook.ini keeps changing.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game.h"

namespace {

bool ParseForm(const std::string& text, bool* wide) {
  if (text != "A" && text != "W") return false;
  *wide = text == "W";
  return true;
}

bool ParseInts(const game::Args& args, size_t first, size_t count, std::vector<int>* out) {
  for (size_t i = first; i < first + count; ++i) {
    int64_t value = 0;
    if (!game::ParseInt(args[i], &value)) return false;
    out->push_back(static_cast<int>(value));
  }
  return true;
}

void PrintFullFont(HFONT font) {
  if (!font) {
    game::Print("font: NULL");
    return;
  }
  LOGFONTW r = {};
  if (GetObjectW(font, sizeof r, &r) != sizeof r) {
    game::Print("font: GetObjectW failed");
  } else {
    game::PrintF(
        "font: face=%s height=%ld width=%ld escapement=%ld orientation=%ld weight=%ld "
        "italic=%d charset=%d outprecision=%d quality=%d pitch=%d",
        game::Utf8(r.lfFaceName).c_str(), r.lfHeight, r.lfWidth, r.lfEscapement,
        r.lfOrientation, r.lfWeight, r.lfItalic, r.lfCharSet, r.lfOutPrecision, r.lfQuality,
        r.lfPitchAndFamily);
  }
  DeleteObject(font);
}

// The name of the face GDI selects for a font in a device context.
std::string SelectedFace(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  SelectObject(dc, old);
  DeleteDC(dc);
  return game::Utf8(face);
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// (none) as FACE passes a null face pointer.
GAME_COMMAND(CmdCreateFontFull, "createfontfull",
             "createfontfull A|W HEIGHT WIDTH ESCAPEMENT ORIENTATION WEIGHT CHARSET FACE|(none)") {
  bool wide = false;
  std::vector<int> v;
  if (args.size() != 8 || !ParseForm(args[0], &wide) || !ParseInts(args, 1, 6, &v)) return false;
  const bool none = args[7] == "(none)";
  const std::wstring wideFace = game::Wide(args[7]);
  const DWORD charSet = static_cast<DWORD>(v[5]);
  // Italic 1, out precision 3, clip 2, quality 4, pitch 49: passed through unchanged.
  PrintFullFont(wide ? CreateFontW(v[0], v[1], v[2], v[3], v[4], 1, 0, 0, charSet, 3, 2, 4, 49,
                                   none ? nullptr : wideFace.c_str())
                     : CreateFontA(v[0], v[1], v[2], v[3], v[4], 1, 0, 0, charSet, 3, 2, 4, 49,
                                   none ? nullptr : args[7].c_str()));
  return true;
}

GAME_COMMAND(CmdCreateFontIndirectNull, "createfontindirectnull", "createfontindirectnull A|W") {
  bool wide = false;
  if (args.size() != 1 || !ParseForm(args[0], &wide)) return false;
  HFONT font = wide ? CreateFontIndirectW(nullptr) : CreateFontIndirectA(nullptr);
  game::Print(font ? "font: made" : "font: NULL");
  if (font) DeleteObject(font);
  return true;
}

GAME_COMMAND(CmdTextFace, "textface", "textface A|W HEIGHT FACE  (the face GDI selects)") {
  bool wide = false;
  int64_t height = 0;
  if (args.size() != 3 || !ParseForm(args[0], &wide) || !game::ParseInt(args[1], &height)) {
    return false;
  }
  const int h = static_cast<int>(height);
  HFONT font = wide ? CreateFontW(h, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                  game::Wide(args[2]).c_str())
                    : CreateFontA(h, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                  args[2].c_str());
  if (!font) {
    game::Print("textface: NULL");
    return true;
  }
  game::Print("textface: " + SelectedFace(font));
  DeleteObject(font);
  return true;
}

// THREADS threads create fonts through CreateFontIndirectA and W in turn for
// MS milliseconds, while this thread keeps replacing hook.ini with the files
// FILE_A and FILE_B in turn. The library's lines go to fontstorm.log meanwhile;
// each must be one of the lines ALLOWED (a file, one line each). A reader that
// meets the file in the middle of a replacement shows the missing-file box;
// the watcher's lines about it are not the library's and are let through.
GAME_COMMAND(CmdFontStorm, "fontstorm", "fontstorm THREADS MS FILE_A FILE_B ALLOWED") {
  std::vector<int> v;
  if (args.size() != 5 || !ParseInts(args, 0, 2, &v) || v[0] < 1) return false;
  const std::string contents[2] = {ReadFile(args[2]), ReadFile(args[3])};
  std::set<std::string> allowed;
  {
    std::istringstream lines(ReadFile(args[4]));
    for (std::string line; std::getline(lines, line);) allowed.insert(line);
  }

  std::fflush(stdout);
  const int savedStdout = _dup(1);
  const int log = _open("fontstorm.log", _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0666);
  _dup2(log, 1);

  // MS of an idle machine: a busy one gets as many rounds, only later.
  game::IdleClock clock;
  std::atomic<bool> over{false};
  std::atomic<long> calls{0}, failures{0};
  std::vector<std::set<std::string>> seen(static_cast<size_t>(v[0]));
  std::vector<std::thread> threads;
  for (int t = 0; t < v[0]; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; !over; ++i) {
        HFONT font;
        if (i % 2) {
          LOGFONTW r = {};
          r.lfHeight = -16;
          r.lfWeight = FW_NORMAL;
          lstrcpyW(r.lfFaceName, L"Game");
          font = CreateFontIndirectW(&r);
        } else {
          LOGFONTA r = {};
          r.lfHeight = -16;
          r.lfWeight = FW_NORMAL;
          lstrcpyA(r.lfFaceName, "Game");
          font = CreateFontIndirectA(&r);
        }
        ++calls;
        LOGFONTW made = {};
        if (!font || GetObjectW(font, sizeof made, &made) != sizeof made) {
          ++failures;
        } else {
          seen[static_cast<size_t>(t)].insert(game::Utf8(made.lfFaceName) + "/" +
                                              std::to_string(made.lfHeight));
        }
        if (font) DeleteObject(font);
      }
    });
  }
  // A whole file replaces the old one at once; a reader holding it open makes
  // a replacement fail, which is tried again until the version is in place.
  for (int i = 1; clock.Milliseconds() < v[1]; ++i) {
    std::ofstream("hook.ini.new", std::ios::binary) << contents[i % 2];
    while (!MoveFileExA("hook.ini.new", "hook.ini", MOVEFILE_REPLACE_EXISTING) &&
           clock.Milliseconds() < v[1]) {
      Sleep(0);
    }
    Sleep(1);
  }
  over = true;
  for (std::thread& t : threads) t.join();

  std::fflush(stdout);
  _dup2(savedStdout, 1);
  _close(savedStdout);
  _close(log);

  std::set<std::string> all;
  for (const auto& s : seen) all.insert(s.begin(), s.end());
  std::string joined;
  for (const std::string& s : all) joined += " " + s;
  game::PrintF("fontstorm: calls %s, failures %ld", calls > v[0] ? "many" : "few", failures.load());
  game::Print("fontstorm: seen" + joined);
  std::istringstream lines(ReadFile("fontstorm.log"));
  long count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    if (!allowed.count(line) && line.rfind("messagebox ", 0) != 0) {
      game::Print("fontstorm: unexpected log line " + line);
      return true;
    }
  }
  game::Print(count > 0 ? "fontstorm: log lines all known" : "fontstorm: no log lines");
  return true;
}

GAME_COMMAND(CmdDeleteFile, "deletefile", "deletefile NAME  (removes a file in the current folder)") {
  if (args.size() != 1) return false;
  game::Print("deletefile " + args[0] + (DeleteFileA(args[0].c_str()) ? ": ok" : ": failed"));
  return true;
}
