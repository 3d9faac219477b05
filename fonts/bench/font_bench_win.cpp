// Time per CreateFontA call: unhooked; hooked with an unchanged hook.ini and
// with the first call after an edit, each without and with the match
// conditions; and the floors: one file-status query, reading hook.ini once
// (open, read, close) the way the settings reader does, parsing it, and the
// console lines a hooked call writes. Run from a folder holding TYPEFERRY.dll;
// it writes hook.ini there. Results go to standard error, the library's lines
// to standard output.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/log.h"
#include "encoding/platform.h"
#include "settings/ini_settings.h"

namespace {

constexpr int kCalls = 500;
constexpr int kRounds = 8;

// A translator's hook.ini of 60 lines; `condit` is FONT/ConditCHANGEFONT.
std::string HookIni(int condit) {
  std::string ini =
      "; TypeFerry settings for the patch\n"
      "[GLOBAL]\nDEBUG=0\nMODE=1\nCHANGEWINDOW=0\nLE=0\nTIMER=0\n"
      "[TIMER]\nTIMESPLIT=10\n"
      "[FONT]\nPRINTINFO=0\nConditCHANGEFONT=" + std::to_string(condit) + "\n"
      "CHANGEFONT=1\nFONTNAME=SimSun\nCHANGECHARSET=1\nHeightScaleFactor=100\n"
      "WidthScaleFactor=100\ncWeight=400\nrotate=0\nScaleFactor=10\nFONTFILENAME=\n"
      "[ConditCHANGEFONT]\nCHEIGHT=20\nCHEIGHT2=24\nCHEIGHT3=-1\nCWEIGHT=-1\nCWIDTH=-1\n"
      "FONTNAME=-1\nNCHEIGHT=-1\nNCWEIGHT=-1\nNCWIDTH=-1\nNFONTNAME=-1\n"
      "[WINDOW]\nWINDOWNAME=\xE6\xB8\xB8\xE6\x88\x8F\xE6\xA0\x87\xE9\xA2\x98\n"
      "[STARTMESSAGE]\nMODELTYPE=FerryMT\n";
  // Comment lines, as translators leave them, up to 60 lines.
  int lines = static_cast<int>(std::count(ini.begin(), ini.end(), '\n'));
  for (; lines < 60; ++lines) ini += "; note " + std::to_string(lines) + ": keep the game's own text\n";
  return ini;
}

void WriteIni(const std::string& text) { std::ofstream("hook.ini", std::ios::binary) << text; }

// As if the translator had saved the file an hour ago: the settings reader
// reuses what it read of a file whose last write is safely in the past.
void MakeOld() {
  HANDLE file = CreateFileA("hook.ini", FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER t;
  t.LowPart = now.dwLowDateTime;
  t.HighPart = now.dwHighDateTime;
  t.QuadPart -= 3600ULL * 10000000ULL;
  const FILETIME old = {t.LowPart, t.HighPart};
  SetFileTime(file, nullptr, nullptr, &old);
  CloseHandle(file);
}

double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// Microseconds per call of one round.
template <class Call>
double PerCall(Call call) {
  const double start = Now();
  for (int i = 0; i < kCalls; ++i) call();
  return (Now() - start) * 1e6 / kCalls;
}

void CreateOne() {
  HFONT font = CreateFontA(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                           "MS Gothic");
  DeleteObject(font);
}

}  // namespace

int main() {
  WriteIni(HookIni(0));
  const std::string path = SettingsPath(ExecutablePath(), "hook.ini", kPathSeparator);
  auto readOnce = [&] {
    std::string bytes;
    ReadWholeFile(path, &bytes);
  };
  auto loadOnce = [] {
    IniSettings settings;
    settings.Load("hook.ini");
  };
  auto statOnce = [&] {
    WIN32_FILE_ATTRIBUTE_DATA info;
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info);
  };
  double unhooked = 1e300;
  for (int round = 0; round < kRounds; ++round) unhooked = std::min(unhooked, PerCall(CreateOne));
  if (!LoadLibraryA("TYPEFERRY.dll")) {
    std::fprintf(stderr, "TYPEFERRY.dll not loaded\n");
    return 1;
  }
  // The rest in turns, so a busy moment of the machine weighs on all alike;
  // each figure is its best round.
  auto writeLines = [] {
    // What a hooked call writes without PRINTINFO, through the library's
    // own writer, in its two writes.
    LogPrintf("Try to use font SimSun.\nChange Charset sucess!\nChange Font: Sucessful!\n\n");
    LogPrintf("The font is SimSun now.\n\n");
  };
  // The first call after an edit: the file is saved again before each call,
  // outside the timed part.
  auto afterEdit = [](int condit) {
    double total = 0;
    for (int i = 0; i < kCalls; ++i) {
      WriteIni(HookIni(condit));
      const double start = Now();
      CreateOne();
      total += Now() - start;
    }
    return total * 1e6 / kCalls;
  };
  // What the goal allows for, as one call: a status query and the lines,
  // timed together the way the hooked call does them, so both sides of the
  // ratio are the best round of one loop.
  auto statAndLines = [&] {
    statOnce();
    writeLines();
  };
  double stat = 1e300, floor = 1e300, load = 1e300, lines = 1e300, statLines = 1e300;
  double hooked = 1e300, hookedCondit = 1e300, edited = 1e300, editedCondit = 1e300;
  for (int round = 0; round < kRounds; ++round) {
    stat = std::min(stat, PerCall(statOnce));
    floor = std::min(floor, PerCall(readOnce));
    load = std::min(load, PerCall(loadOnce));
    lines = std::min(lines, PerCall(writeLines));
    statLines = std::min(statLines, PerCall(statAndLines));
    WriteIni(HookIni(0));
    MakeOld();
    hooked = std::min(hooked, PerCall(CreateOne));
    WriteIni(HookIni(1));
    MakeOld();
    hookedCondit = std::min(hookedCondit, PerCall(CreateOne));
    edited = std::min(edited, afterEdit(0));
    editedCondit = std::min(editedCondit, afterEdit(1));
  }

  std::fprintf(stderr, "CreateFontA, microseconds per call (best of %d rounds of %d calls):\n",
               kRounds, kCalls);
  const double goalFloor = unhooked + statLines;
  std::fprintf(stderr, "  unhooked                                  %8.2f\n", unhooked);
  std::fprintf(stderr, "  one file-status query of hook.ini         %8.2f\n", stat);
  std::fprintf(stderr, "  reading the 60-line hook.ini once         %8.2f\n", floor);
  std::fprintf(stderr, "  loading and parsing it (IniSettings)      %8.2f\n", load);
  std::fprintf(stderr, "  the call's console lines                  %8.2f\n", lines);
  std::fprintf(stderr, "  status query and lines in one loop        %8.2f\n", statLines);
  std::fprintf(stderr, "  hooked, unchanged file                    %8.2f  ratio %.2f\n", hooked,
               hooked / goalFloor);
  std::fprintf(stderr, "  hooked, unchanged file, ConditCHANGEFONT  %8.2f  ratio %.2f\n",
               hookedCondit, hookedCondit / goalFloor);
  std::fprintf(stderr, "  hooked, first call after an edit          %8.2f\n", edited);
  std::fprintf(stderr, "  the same, ConditCHANGEFONT=1              %8.2f\n", editedCondit);
  std::fprintf(stderr, "  (ratio: per call / (unhooked + status query and lines in one loop), goal 1.2)\n");
  return 0;
}
