// IniSettings::Load on a realistic hook.ini and on bigger files, next to the
// bare read of the same bytes (the floor the parse is measured against).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "encoding/platform.h"
#include "settings/ini_settings.h"

namespace {

// 60 lines, as a translator's patch ships it: comments, Chinese values, CR LF.
const char kHookIni[] =
    "# TypeFerry settings for the translated release\r\n"
    "# Edit and save: the next font or title the game creates picks it up.\r\n"
    "\r\n"
    "[GLOBAL]\r\n"
    "# 1 opens the diagnostic console\r\n"
    "DEBUG=0\r\n"
    "# 1: CreateFont, 2: CreateFontIndirect, 3: both\r\n"
    "MODE = 3\r\n"
    "CHANGEWINDOW=1\r\n"
    "LE=1\r\n"
    "TIMER=1\r\n"
    "\r\n"
    "[TIMER]\r\n"
    "TIMESPLIT=10 # seconds between two writes of runtime.txt\r\n"
    "\r\n"
    "[FONT]\r\n"
    "PRINTINFO=0\r\n"
    "ConditCHANGEFONT=1\r\n"
    "CHANGEFONT=1\r\n"
    "FONTNAME=\xE5\xAE\x8B\xE4\xBD\x93\r\n"
    "FONTFILENAME=SourceHanSansSC-Regular.otf\r\n"
    "CHANGECHARSET=1\r\n"
    "HeightScaleFactor=100\r\n"
    "WidthScaleFactor=100\r\n"
    "ScaleFactor=100\r\n"
    "cWeight=400\r\n"
    "rotate=0\r\n"
    "\r\n"
    "[ConditCHANGEFONT]\r\n"
    "# -1 switches a test off\r\n"
    "CHEIGHT=-1\r\n"
    "CHEIGHT2=-1\r\n"
    "CHEIGHT3=-1\r\n"
    "CWEIGHT=-1\r\n"
    "CWIDTH=-1\r\n"
    "FONTNAME=\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF\r\n"
    "NCHEIGHT=-1\r\n"
    "NCWEIGHT=-1\r\n"
    "NCWIDTH=-1\r\n"
    "NFONTNAME=-1\r\n"
    "\r\n"
    "[WINDOW]\r\n"
    "# the title the game sets, as the game sets it\r\n"
    "WINDOWNAME=\xE6\xB8\xB8\xE6\x88\x8F\xE6\xA0\x87\xE9\xA2\x98 Ver1.02\r\n"
    "\r\n"
    "[STARTMESSAGE]\r\n"
    "MODELTYPE=FerryMT\r\n"
    "\r\n"
    "# Notes for testers\r\n"
    "# 1. Copy TYPEFERRY.dll next to the game.\r\n"
    "# 2. Keep this file beside the executable.\r\n"
    "# 3. Fonts: put the font file in the same folder.\r\n"
    "# 4. The console shows what each hook changed.\r\n"
    "# 5. runtime.txt counts the play time.\r\n"
    "# 6. Report problems with the lines from the console.\r\n"
    "# 7. Keep a copy of the original files.\r\n"
    "# 8. Do not edit while the game starts.\r\n"
    "# 9. Line ends may be CR LF or LF.\r\n"
    "# 10. Encoding: UTF-8.\r\n"
    "# end\r\n";

// The realistic file repeated up to `size` bytes.
std::string FileOfSize(size_t size) {
  if (size == 0) return kHookIni;
  std::string text;
  while (text.size() < size) text += kHookIni;
  text.resize(size);
  return text;
}

// Writes the file beside the benchmark, where Load looks, and returns its name.
std::string WriteBesideExecutable(size_t size) {
  const std::string name = "bench-hook-" + std::to_string(size) + ".ini";
  const std::string path = SettingsPath(ExecutablePath(), name, kPathSeparator);
  const std::string text = FileOfSize(size);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size()) std::abort();
  std::fclose(file);
  return name;
}

void SetCounters(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_BareRead(benchmark::State& state) {
  const std::string name = WriteBesideExecutable(static_cast<size_t>(state.range(0)));
  const std::string path = SettingsPath(ExecutablePath(), name, kPathSeparator);
  size_t size = 0;
  for (auto _ : state) {
    std::string bytes;  // fresh, as each load reads into new memory
    ReadWholeFile(path, &bytes);
    benchmark::DoNotOptimize(bytes.data());
    size = bytes.size();
  }
  SetCounters(state, size);
}

void BM_Load(benchmark::State& state) {
  const std::string name = WriteBesideExecutable(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    IniSettings settings;
    benchmark::DoNotOptimize(settings.Load(name));
  }
  SetCounters(state, FileOfSize(static_cast<size_t>(state.range(0))).size());
}

// 0 is the 60-line file itself; the others show how the cost grows with size.
#define TF_SIZES ->Arg(0)->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)
BENCHMARK(BM_BareRead) TF_SIZES;
BENCHMARK(BM_Load) TF_SIZES;

}  // namespace

BENCHMARK_MAIN();
