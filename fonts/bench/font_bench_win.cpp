// Time per CreateFontA call: unhooked, hooked without and with the match
// conditions, and the floor of reading hook.ini once (open, read, close) the
// way the settings reader does. Run from a folder holding TYPEFERRY.dll; it
// writes hook.ini there. Results go to standard error, the library's lines to
// standard output.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "settings/ini_settings.h"
#include "settings/platform.h"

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
  double unhooked = 1e300;
  for (int round = 0; round < kRounds; ++round) unhooked = std::min(unhooked, PerCall(CreateOne));
  if (!LoadLibraryA("TYPEFERRY.dll")) {
    std::fprintf(stderr, "TYPEFERRY.dll not loaded\n");
    return 1;
  }
  // The rest in turns, so a busy moment of the machine weighs on all alike;
  // each figure is its best round.
  auto writeLines = [] {
    // What a hooked call writes without PRINTINFO, in its two flushed writes.
    std::printf("Try to use font SimSun.\nChange Charset sucess!\nChange Font: Sucessful!\n\n");
    std::fflush(stdout);
    std::printf("The font is SimSun now.\n\n");
    std::fflush(stdout);
  };
  double floor = 1e300, load = 1e300, lines = 1e300, hooked = 1e300, hookedCondit = 1e300;
  for (int round = 0; round < kRounds; ++round) {
    floor = std::min(floor, PerCall(readOnce));
    load = std::min(load, PerCall(loadOnce));
    lines = std::min(lines, PerCall(writeLines));
    WriteIni(HookIni(0));
    hooked = std::min(hooked, PerCall(CreateOne));
    WriteIni(HookIni(1));
    hookedCondit = std::min(hookedCondit, PerCall(CreateOne));
  }

  std::fprintf(stderr, "CreateFontA, microseconds per call (best of %d rounds of %d calls):\n",
               kRounds, kCalls);
  std::fprintf(stderr, "  unhooked                          %8.2f\n", unhooked);
  std::fprintf(stderr, "  floor: read 60-line hook.ini once %8.2f\n", floor);
  std::fprintf(stderr, "  (load and parse it: IniSettings)  %8.2f\n", load);
  std::fprintf(stderr, "  (its lines on standard output)    %8.2f\n", lines);
  std::fprintf(stderr, "  hooked                            %8.2f  ratio %.2f (1 load)\n", hooked,
               hooked / (unhooked + floor));
  std::fprintf(stderr, "  hooked, ConditCHANGEFONT=1        %8.2f  ratio %.2f (2 loads)\n",
               hookedCondit, hookedCondit / (unhooked + 2 * floor));
  return 0;
}
