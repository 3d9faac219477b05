// The tunnel's costs under Wine, against the calls it stands for:
//   hooked TextOutA of one tunnel code        vs TextOutW of its character
//   hooked GetGlyphOutlineA of one tunnel code vs GetGlyphOutlineW of its character
//   MultiByteToWideChar(932) of a 200-byte script line, through this program's
//     import table (hooked) vs the system's function called directly
// and, beside them, the same calls on plain Shift-JIS (no tunnel code), the
// table's memory and its load. Run from a folder holding TYPEFERRY.dll,
// hook.ini (TEXT/TUNNEL=1), typeferry-text.tbl, script.sjis and the font.
// Results go to standard error, the library's lines to standard output.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "encoding/shift_jis.h"
#include "text/tunnel_decoder.h"
#include "text/tunnel_state_win.h"

namespace {

constexpr int kCalls = 500;
constexpr int kTurns = 60;

double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

template <class Call>
double PerCall(Call call, int calls = kCalls) {
  const double start = Now();
  for (int i = 0; i < calls; ++i) call();
  return (Now() - start) * 1e6 / calls;
}

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The script's lines run together and cut to 200 bytes at a character's end
// (an ASCII blank makes up for a cut double-byte character).
std::string Line200(const std::string& script) {
  std::string joined;
  for (char c : script) {
    if (c != '\r' && c != '\n') joined.push_back(c);
  }
  std::string line;
  for (size_t i = 0; i < joined.size() && line.size() < 200;) {
    const size_t n = encoding::IsShiftJisLeadByte(static_cast<uint8_t>(joined[i])) ? 2 : 1;
    if (line.size() + n > 200) break;
    line += joined.substr(i, n);
    i += n;
  }
  line.resize(200, ' ');
  return line;
}

// The game's own call, through its import table: not inlined, so the
// compiler cannot keep the slot's old value in a register across the load
// of the library.
__attribute__((noinline)) int GameConverts(const char* bytes, int length, wchar_t* wide, int room) {
  return MultiByteToWideChar(932, 0, bytes, length, wide, room);
}

struct Best {
  double value = 1e300;
  void Take(double v) { value = std::min(value, v); }
};

// A call against the one it stands for, in turns, each turn running both
// back to back (in alternating order) so that a busy moment of the shared
// machine weighs on both alike: the figures are each one's best turn, the
// ratio the median of the turns' ratios.
struct Versus {
  Best call, against;
  std::vector<double> ratios;
  double Ratio() {
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
  }
};

template <class Call, class Against>
void Measure(Call call, Against against, Versus* versus) {
  for (int turn = 0; turn < kTurns; ++turn) {
    double c = 0, a = 0;
    if (turn % 2) c = PerCall(call);
    a = PerCall(against);
    if (turn % 2 == 0) c = PerCall(call);
    versus->call.Take(c);
    versus->against.Take(a);
    versus->ratios.push_back(c / a);
  }
}

}  // namespace

int main() {
  const std::string script = ReadAll("script.sjis");
  const std::string line = Line200(script);
  const std::string table = ReadAll("typeferry-text.tbl");
  const std::string plainCode = "\x93\xFA";  // 日, code page 932's own
  AddFontResourceExW(L"wqy-microhei.ttc", FR_PRIVATE, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 64, -48, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  SelectObject(dc, CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  SelectObject(dc, CreateFontW(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0,
                               ANTIALIASED_QUALITY, 0, L"WenQuanYi Micro Hei"));
  SetBkMode(dc, TRANSPARENT);
  const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  std::vector<BYTE> glyph(4096);
  GLYPHMETRICS gm;
  std::vector<wchar_t> wide(400);
  const auto system = reinterpret_cast<decltype(&MultiByteToWideChar)>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "MultiByteToWideChar")));

  // Before the library: the narrow calls as the system makes them.
  Best plainTextOutBefore, lineUnhookedBefore;
  for (int turn = 0; turn < kTurns; ++turn) {
    plainTextOutBefore.Take(PerCall([&] { TextOutA(dc, 0, 0, plainCode.data(), 2); }));
    lineUnhookedBefore.Take(PerCall([&] {
      GameConverts(line.data(), 200, wide.data(), 400);
    }));
  }
  // The table as the library builds it, and a full one (both pools, 5,360
  // codes), before the library hooks this program's conversions.
  const text::TableReadResult read = text::ReadTable(table);
  double buildStart = Now();
  const text::TunnelDecoder decoder(read.entries, encoding::ProbeShiftJis);
  const double buildSeconds = Now() - buildStart;
  std::vector<text::TableEntry> full;
  char32_t next = 0x4E00;
  for (text::CodePool pool : {text::CodePool::User, text::CodePool::Low}) {
    for (uint16_t c : text::PoolCodes(pool)) full.push_back({c, next++});
  }
  buildStart = Now();
  const text::TunnelDecoder fullDecoder(full, encoding::ProbeShiftJis);
  const double fullBuildSeconds = Now() - buildStart;
  // The first tunnel code of the line, and its character.
  std::string code;
  for (size_t i = 0; i + 1 < line.size() && code.empty();) {
    const bool lead = encoding::IsShiftJisLeadByte(static_cast<uint8_t>(line[i]));
    const UINT c = static_cast<unsigned char>(line[i]) << 8 | static_cast<unsigned char>(line[i + 1]);
    if (lead && decoder.TunnelCharacter(c)) code = line.substr(i, 2);
    i += lead ? 2 : 1;
  }
  if (code.empty()) {
    std::fprintf(stderr, "no tunnel code in the script's first 200 bytes\n");
    return 1;
  }
  const UINT codeValue = static_cast<unsigned char>(code[0]) << 8 | static_cast<unsigned char>(code[1]);
  const wchar_t character = static_cast<wchar_t>(decoder.TunnelCharacter(codeValue));

  const double loadStart = Now();
  if (!LoadLibraryW(L"TYPEFERRY.dll")) {
    std::fprintf(stderr, "TYPEFERRY.dll not loaded\n");
    return 1;
  }
  const double loadSeconds = Now() - loadStart;
  wchar_t check = 0;
  if (GameConverts(code.data(), 2, &check, 1) != 1 || check != character) {
    std::fprintf(stderr, "the library does not decode the table's codes: is TEXT/TUNNEL=1?\n");
    return 1;
  }

  std::string plain;
  for (int i = 0; i < 100; ++i) plain += plainCode;  // 200 bytes, no tunnel code
  Versus textOut, glyphs, lines, plainTextOut, plainLines;
  auto textOutCode = [&] { TextOutA(dc, 0, 0, code.data(), 2); };
  auto textOutCharacter = [&] { TextOutW(dc, 0, 0, &character, 1); };
  auto glyphOfCode = [&] {
    GetGlyphOutlineA(dc, codeValue, GGO_GRAY8_BITMAP, &gm, static_cast<DWORD>(glyph.size()),
                     glyph.data(), &identity);
  };
  auto glyphOfCharacter = [&] {
    GetGlyphOutlineW(dc, character, GGO_GRAY8_BITMAP, &gm, static_cast<DWORD>(glyph.size()),
                     glyph.data(), &identity);
  };
  Measure(textOutCode, textOutCharacter, &textOut);
  Measure(glyphOfCode, glyphOfCharacter, &glyphs);
  Measure([&] { GameConverts(line.data(), 200, wide.data(), 400); },
          [&] { system(932, 0, line.data(), 200, wide.data(), 400); }, &lines);
  Measure([&] { GameConverts(plain.data(), 200, wide.data(), 400); },
          [&] { system(932, 0, plain.data(), 200, wide.data(), 400); }, &plainLines);
  const wchar_t plainCharacter = L'\u65E5';
  Measure([&] { TextOutA(dc, 0, 0, plainCode.data(), 2); },
          [&] { TextOutW(dc, 0, 0, &plainCharacter, 1); }, &plainTextOut);

  auto row = [](const char* name, Versus& v, double goal) {
    std::fprintf(stderr, "  %-58s %8.2f  %8.2f  %5.2f  (goal %.1f)\n", name, v.call.value,
                 v.against.value, v.Ratio(), goal);
  };
  std::fprintf(stderr, "Tunnel, microseconds per call (best of %d turns of %d calls; the ratio is "
               "the median of the turns'):\n", kTurns, kCalls);
  std::fprintf(stderr, "  %-58s %8s  %8s  %5s\n", "", "hooked", "against", "ratio");
  row("TextOutA of one tunnel code / TextOutW of its character", textOut, 1.1);
  row("GetGlyphOutlineA of one tunnel code / ...W of its character", glyphs, 1.1);
  row("MultiByteToWideChar(932), 200-byte script line / unhooked", lines, 2.0);
  std::fprintf(stderr, "Plain Shift-JIS (no tunnel code): the hooks' cheapest path\n");
  row("TextOutA of one character / TextOutW of it", plainTextOut, 1.1);
  row("MultiByteToWideChar(932), 200 bytes / unhooked", plainLines, 2.0);
  std::fprintf(stderr, "  (before the library: TextOutA of that character %.2f, the script line's "
               "conversion %.2f)\n", plainTextOutBefore.value, lineUnhookedBefore.value);
  std::fprintf(stderr, "Table in memory (goal 256 KiB): this one (%zu codes) %.1f KiB, a full one "
               "(%zu codes) %.1f KiB\n", decoder.size(), decoder.MemoryBytes() / 1024.0,
               fullDecoder.size(), fullDecoder.MemoryBytes() / 1024.0);
  std::fprintf(stderr, "Building the decoding table: this one %.1f ms, a full one %.1f ms; loading "
               "the library with this table (%zu bytes of file) %.1f ms\n",
               buildSeconds * 1e3, fullBuildSeconds * 1e3, table.size(), loadSeconds * 1e3);
  return 0;
}
