// The tunnel's costs under Wine, each against the call it stands for:
//   every narrow text call under TUNNEL=1, with a font the library changed
//     and with one it did not, with a tunnel code and without, against the
//     wide call of its characters (goal 1.1 x);
//   every wide text call on text without a private-use character, hooked,
//     against a copy of the system's function made before the library was
//     loaded (goal 1.05 x);
//   MultiByteToWideChar(932) of a 200-byte script line through this
//     program's import table (hooked) against the system's function called
//     directly (goal 1.5 x);
// and the table's memory and its load. Run from a folder holding
// TYPEFERRY.dll, hook.ini (TEXT/TUNNEL=1, GLOBAL/MODE=1, FONT/CHANGEFONT=1
// with FONTNAME WenQuanYi Micro Hei), typeferry-text.tbl, script.sjis and
// the font. The
// figures go to standard error, the library's lines to standard output. A
// figure over its goal is reported, not failed: the run is by hand.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "encoding/shift_jis.h"
#include "hookkit/code_slots.h"
#include "hookkit/os_layer.h"
#include "hookkit/trampoline.h"
#include "hookkit/transaction.h"
#include "text/tunnel_decoder.h"
#include "text/tunnel_state_win.h"

namespace {

constexpr int kCalls = 200;
constexpr int kTurns = 60;
constexpr double kNarrowGoal = 1.1, kWideGoal = 1.05, kConversionGoal = 1.5;

double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

using Call = std::function<void()>;

double PerCall(const Call& call) {
  const double start = Now();
  for (int i = 0; i < kCalls; ++i) call();
  return (Now() - start) * 1e6 / kCalls;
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

// As printed, to two places: a ratio shown as 1.05 meets a goal of 1.05.
const char* Verdict(double ratio, double goal) {
  return std::round(ratio * 100) <= std::round(goal * 100) ? "within goal" : "over goal";
}

// A call against the one it stands for, in turns, each turn running both
// back to back (in alternating order) so that both meet the shared machine
// alike: the figures are each one's best turn, the least disturbed, and the
// ratio theirs. (The median of the turns' ratios moved by a tenth from run
// to run while other programs were busy.)
struct Versus {
  double call = 1e300, against = 1e300, ratio = 0;
};

Versus Measure(const Call& call, const Call& against) {
  Versus v;
  for (int turn = 0; turn < kTurns; ++turn) {
    double c = 0, a = 0;
    if (turn % 2) c = PerCall(call);
    a = PerCall(against);
    if (turn % 2 == 0) c = PerCall(call);
    v.call = std::min(v.call, c);
    v.against = std::min(v.against, a);
  }
  v.ratio = v.call / v.against;
  return v;
}

// Some text as the game holds it and as the wide calls get it.
struct Text {
  std::string bytes;
  std::wstring wide;
  UINT code = 0;      // the first character as a narrow code (lead << 8 | trail)
  wchar_t first = 0;  // and as a wide one
  // Advances for ExtTextOut: 12 per byte, and each unit its character's bytes'
  // (the second unit of a pair 0), as the narrow hook hands them on.
  std::vector<INT> byteDx, unitDx;
  int Bytes() const { return static_cast<int>(bytes.size()); }
  int Units() const { return static_cast<int>(wide.size()); }
};

Text MakeText(const text::TunnelDecoder& decoder, const std::string& bytes) {
  Text t;
  t.bytes = bytes;
  text::DecodeNotes notes;
  std::u16string units(bytes.size(), u'\0');
  units.resize(decoder.DecodeUnits(bytes.data(), bytes.size(), &units[0], units.size(), &notes));
  t.wide.assign(units.begin(), units.end());
  t.byteDx.assign(bytes.size(), 12);
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = encoding::IsShiftJisLeadByte(static_cast<uint8_t>(bytes[i])) ? 2 : 1;
    t.unitDx.push_back(static_cast<INT>(12 * n));
    i += n;
  }
  t.unitDx.resize(t.wide.size());
  t.code = static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]);
  t.first = t.wide[0];
  return t;
}

// The system's function as it stands before the library hooks it, made the
// way the kit makes a saved entry: its first instructions copied to memory
// of ours, then a jump to the rest. It still runs the system's code once
// the library has patched the function's entry, so the hooked call and the
// system's can run back to back. Null if the kit could not copy it.
template <class Function>
Function SystemCopy(Function function) {
  hookkit::OsLayer& os = hookkit::PlatformOs();
  static hookkit::CodeSlots slots(os, hookkit::kNativeArch);
  const uint64_t entry = hookkit::ResolveEntry(
      os, reinterpret_cast<uintptr_t>(reinterpret_cast<void*>(function)), hookkit::kNativeArch);
  uint8_t code[64];
  const size_t available = os.ReadableBytes(entry, sizeof code);
  std::memcpy(code, reinterpret_cast<const void*>(static_cast<uintptr_t>(entry)), available);
  const uint64_t slot = slots.Take(entry);
  hookkit::Trampoline copy;
  if (slot == 0 ||
      hookkit::BuildTrampoline(code, available, entry, slot, hookkit::kNativeArch,
                               hookkit::kJumpRel32Size, &copy)
              .code != hookkit::kOk ||
      !slots.Write(slot, copy.code.data(), copy.code.size())) {
    return nullptr;
  }
  return reinterpret_cast<Function>(static_cast<uintptr_t>(slot));
}

// The wide functions the tunnel hooks: as this program calls them (hooked
// once the library is in), or the system's copies.
struct WideApi {
  decltype(&TextOutW) textOutW = TextOutW;
  decltype(&ExtTextOutW) extTextOutW = ExtTextOutW;
  decltype(&TabbedTextOutW) tabbedTextOutW = TabbedTextOutW;
  decltype(&DrawTextW) drawTextW = DrawTextW;
  decltype(&DrawTextExW) drawTextExW = DrawTextExW;
  decltype(&GetTextExtentPoint32W) getTextExtentPoint32W = GetTextExtentPoint32W;
  decltype(&GetTextExtentExPointW) getTextExtentExPointW = GetTextExtentExPointW;
  decltype(&GetGlyphOutlineW) getGlyphOutlineW = GetGlyphOutlineW;
  decltype(&GetCharWidth32W) getCharWidth32W = GetCharWidth32W;
  decltype(&GetCharABCWidthsW) getCharABCWidthsW = GetCharABCWidthsW;
  decltype(&GetCharacterPlacementW) getCharacterPlacementW = GetCharacterPlacementW;
  decltype(&GetGlyphIndicesW) getGlyphIndicesW = GetGlyphIndicesW;
};

const WideApi& Game() {
  static const WideApi game;
  return game;
}

// False if a function could not be copied.
bool CopySystem(WideApi* api) {
  const WideApi& game = Game();
  api->textOutW = SystemCopy(game.textOutW);
  api->extTextOutW = SystemCopy(game.extTextOutW);
  api->tabbedTextOutW = SystemCopy(game.tabbedTextOutW);
  api->drawTextW = SystemCopy(game.drawTextW);
  api->drawTextExW = SystemCopy(game.drawTextExW);
  api->getTextExtentPoint32W = SystemCopy(game.getTextExtentPoint32W);
  api->getTextExtentExPointW = SystemCopy(game.getTextExtentExPointW);
  api->getGlyphOutlineW = SystemCopy(game.getGlyphOutlineW);
  api->getCharWidth32W = SystemCopy(game.getCharWidth32W);
  api->getCharABCWidthsW = SystemCopy(game.getCharABCWidthsW);
  api->getCharacterPlacementW = SystemCopy(game.getCharacterPlacementW);
  api->getGlyphIndicesW = SystemCopy(game.getGlyphIndicesW);
  return api->textOutW && api->extTextOutW && api->tabbedTextOutW && api->drawTextW &&
         api->drawTextExW && api->getTextExtentPoint32W && api->getTextExtentExPointW &&
         api->getGlyphOutlineW && api->getCharWidth32W && api->getCharABCWidthsW &&
         api->getCharacterPlacementW && api->getGlyphIndicesW;
}

// Where the calls draw and measure: a bitmap and its font, and the wide
// functions that the calls take.
struct Canvas {
  HDC dc;
  const WideApi* w = &Game();
  RECT rect = {0, 0, 256, 48};
  std::vector<BYTE> glyph = std::vector<BYTE>(4096);
  GLYPHMETRICS metrics;
  std::vector<INT> extents = std::vector<INT>(64);
  std::vector<WORD> indices = std::vector<WORD>(64);
  std::vector<INT> widths = std::vector<INT>(2);
  std::vector<ABC> abc = std::vector<ABC>(2);
  INT fit = 0;
  SIZE size;
  DRAWTEXTPARAMS params = {sizeof(DRAWTEXTPARAMS), 4, 0, 0, 0};
  Canvas() {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 256, -48, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    SelectObject(dc, CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    SetBkMode(dc, TRANSPARENT);
  }
};

const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
const UINT kDrawFormat = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX;

// Each narrow call of the tunnel with its wide counterpart.
struct NarrowCall {
  const char* name;
  const char* wideName;
  std::function<void(Canvas&, const Text&)> narrow, wide;
};

std::vector<NarrowCall> NarrowCalls() {
  return {
      {"TextOutA", "TextOutW",
       [](Canvas& c, const Text& t) { TextOutA(c.dc, 0, 0, t.bytes.data(), t.Bytes()); },
       [](Canvas& c, const Text& t) { c.w->textOutW(c.dc, 0, 0, t.wide.data(), t.Units()); }},
      {"ExtTextOutA", "ExtTextOutW",
       [](Canvas& c, const Text& t) {
         ExtTextOutA(c.dc, 0, 0, 0, nullptr, t.bytes.data(), t.Bytes(), t.byteDx.data());
       },
       [](Canvas& c, const Text& t) {
         c.w->extTextOutW(c.dc, 0, 0, 0, nullptr, t.wide.data(), t.Units(), t.unitDx.data());
       }},
      {"TabbedTextOutA", "TabbedTextOutW",
       [](Canvas& c, const Text& t) {
         TabbedTextOutA(c.dc, 0, 0, t.bytes.data(), t.Bytes(), 0, nullptr, 0);
       },
       [](Canvas& c, const Text& t) {
         c.w->tabbedTextOutW(c.dc, 0, 0, t.wide.data(), t.Units(), 0, nullptr, 0);
       }},
      {"DrawTextA", "DrawTextW",
       [](Canvas& c, const Text& t) {
         DrawTextA(c.dc, t.bytes.data(), t.Bytes(), &c.rect, kDrawFormat);
       },
       [](Canvas& c, const Text& t) {
         c.w->drawTextW(c.dc, t.wide.data(), t.Units(), &c.rect, kDrawFormat);
       }},
      {"DrawTextExA", "DrawTextExW",
       [](Canvas& c, const Text& t) {
         DrawTextExA(c.dc, const_cast<char*>(t.bytes.data()), t.Bytes(), &c.rect, kDrawFormat,
                     &c.params);
       },
       [](Canvas& c, const Text& t) {
         c.w->drawTextExW(c.dc, const_cast<wchar_t*>(t.wide.data()), t.Units(), &c.rect,
                          kDrawFormat, &c.params);
       }},
      {"GetTextExtentPoint32A", "GetTextExtentPoint32W",
       [](Canvas& c, const Text& t) {
         GetTextExtentPoint32A(c.dc, t.bytes.data(), t.Bytes(), &c.size);
       },
       [](Canvas& c, const Text& t) {
         c.w->getTextExtentPoint32W(c.dc, t.wide.data(), t.Units(), &c.size);
       }},
      {"GetTextExtentPointA", "GetTextExtentPointW",
       [](Canvas& c, const Text& t) {
         GetTextExtentPointA(c.dc, t.bytes.data(), t.Bytes(), &c.size);
       },
       [](Canvas& c, const Text& t) {
         GetTextExtentPointW(c.dc, t.wide.data(), t.Units(), &c.size);
       }},
      {"GetTextExtentExPointA", "GetTextExtentExPointW",
       [](Canvas& c, const Text& t) {
         GetTextExtentExPointA(c.dc, t.bytes.data(), t.Bytes(), 100, &c.fit, c.extents.data(),
                               &c.size);
       },
       [](Canvas& c, const Text& t) {
         c.w->getTextExtentExPointW(c.dc, t.wide.data(), t.Units(), 100, &c.fit, c.extents.data(),
                                    &c.size);
       }},
      {"GetGlyphOutlineA", "GetGlyphOutlineW",
       [](Canvas& c, const Text& t) {
         GetGlyphOutlineA(c.dc, t.code, GGO_GRAY8_BITMAP, &c.metrics,
                          static_cast<DWORD>(c.glyph.size()), c.glyph.data(), &kIdentity);
       },
       [](Canvas& c, const Text& t) {
         c.w->getGlyphOutlineW(c.dc, t.first, GGO_GRAY8_BITMAP, &c.metrics,
                               static_cast<DWORD>(c.glyph.size()), c.glyph.data(), &kIdentity);
       }},
      {"GetCharWidthA", "GetCharWidth32W",
       [](Canvas& c, const Text& t) { GetCharWidthA(c.dc, t.code, t.code, c.widths.data()); },
       [](Canvas& c, const Text& t) {
         c.w->getCharWidth32W(c.dc, t.first, t.first, c.widths.data());
       }},
      {"GetCharWidth32A", "GetCharWidth32W",
       [](Canvas& c, const Text& t) { GetCharWidth32A(c.dc, t.code, t.code, c.widths.data()); },
       [](Canvas& c, const Text& t) {
         c.w->getCharWidth32W(c.dc, t.first, t.first, c.widths.data());
       }},
      {"GetCharABCWidthsA", "GetCharABCWidthsW",
       [](Canvas& c, const Text& t) { GetCharABCWidthsA(c.dc, t.code, t.code, c.abc.data()); },
       [](Canvas& c, const Text& t) {
         c.w->getCharABCWidthsW(c.dc, t.first, t.first, c.abc.data());
       }},
  };
}

// The wide calls the tunnel hooks, each on text without a private-use character.
struct WideCall {
  const char* name;
  std::function<void(Canvas&, const Text&)> call;
};

std::vector<WideCall> WideCalls() {
  std::vector<WideCall> calls;
  for (const NarrowCall& n : NarrowCalls()) {
    const std::string name = n.wideName;
    // GetTextExtentPointW has no hook; GetCharWidth32W stands for two narrow calls.
    if (name == "GetTextExtentPointW" ||
        (name == "GetCharWidth32W" && !calls.empty() && std::string(calls.back().name) == name)) {
      continue;
    }
    calls.push_back({n.wideName, n.wide});
  }
  calls.push_back({"GetCharacterPlacementW", [](Canvas& c, const Text& t) {
                     GCP_RESULTSW results = {};
                     results.lStructSize = sizeof results;
                     results.lpDx = c.extents.data();
                     results.lpGlyphs = reinterpret_cast<LPWSTR>(c.indices.data());
                     results.nGlyphs = static_cast<UINT>(c.indices.size());
                     c.w->getCharacterPlacementW(c.dc, t.wide.data(), t.Units(), 0, &results, 0);
                   }});
  calls.push_back({"GetGlyphIndicesW", [](Canvas& c, const Text& t) {
                     c.w->getGlyphIndicesW(c.dc, t.wide.data(), t.Units(), c.indices.data(),
                                           GGI_MARK_NONEXISTING_GLYPHS);
                   }});
  return calls;
}

}  // namespace

int main() {
  const std::string script = ReadAll("script.sjis");
  const std::string line = Line200(script);
  const std::string table = ReadAll("typeferry-text.tbl");
  // The system's own conversion, looked up before the library hooks this
  // program's lookups.
  const auto system = reinterpret_cast<decltype(&MultiByteToWideChar)>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "MultiByteToWideChar")));
  std::vector<wchar_t> converted(400);
  AddFontResourceExW(L"wqy-microhei.ttc", FR_PRIVATE, nullptr);
  // A font the library does not change: made before it is loaded.
  Canvas unchanged;
  SelectObject(unchanged.dc, CreateFontW(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0,
                                         ANTIALIASED_QUALITY, 0, L"WenQuanYi Micro Hei"));

  // The table as the library builds it, and a full one (both pools).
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

  // Eight characters of the script from its first tunnel code on, and eight
  // of plain Shift-JIS ("日本語の文字です"); the calls of one code take the first.
  std::string coded;
  for (size_t i = 0, characters = 0; i + 1 < line.size() && characters < 8;) {
    const bool lead = encoding::IsShiftJisLeadByte(static_cast<uint8_t>(line[i]));
    const UINT c =
        static_cast<unsigned char>(line[i]) << 8 | static_cast<unsigned char>(line[i + 1]);
    if (coded.empty() && !(lead && decoder.TunnelCharacter(c))) {
      i += lead ? 2 : 1;
      continue;
    }
    coded += line.substr(i, lead ? 2 : 1);
    ++characters;
    i += lead ? 2 : 1;
  }
  if (coded.empty()) {
    std::fprintf(stderr, "no tunnel code in the script's first 200 bytes\n");
    return 1;
  }
  const Text codedText = MakeText(decoder, coded);
  const Text plainText =
      MakeText(decoder, "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6\x8E\x9A\x82\xC5\x82\xB7");

  // Before the library: the wide calls as the system makes them, and copies
  // of the system's functions for after it.
  WideApi systemApi;
  if (!CopySystem(&systemApi)) {
    std::fprintf(stderr, "the kit could not copy the system's wide functions\n");
    return 1;
  }
  Canvas unchangedSystem = unchanged;
  unchangedSystem.w = &systemApi;
  const std::vector<WideCall> wideCalls = WideCalls();
  std::vector<double> wideBefore(wideCalls.size(), 1e300);
  for (int turn = 0; turn < kTurns; ++turn) {
    for (size_t i = 0; i < wideCalls.size(); ++i) {
      wideBefore[i] =
          std::min(wideBefore[i], PerCall([&] { wideCalls[i].call(unchanged, plainText); }));
    }
  }
  // And the system's own narrow calls, for scale: what Wine's narrow call
  // costs over its wide one without the library.
  const std::vector<NarrowCall> narrowCalls = NarrowCalls();
  std::vector<double> systemRatio;
  for (const NarrowCall& n : narrowCalls) {
    systemRatio.push_back(
        Measure([&] { n.narrow(unchanged, plainText); }, [&] { n.wide(unchanged, plainText); })
            .ratio);
  }

  const double loadStart = Now();
  if (!LoadLibraryW(L"TYPEFERRY.dll")) {
    std::fprintf(stderr, "TYPEFERRY.dll not loaded\n");
    return 1;
  }
  const double loadSeconds = Now() - loadStart;
  wchar_t check = 0;
  if (GameConverts(coded.data(), 2, &check, 1) != 1 || check != codedText.first) {
    std::fprintf(stderr, "the library does not decode the table's codes: is TEXT/TUNNEL=1?\n");
    return 1;
  }
  std::vector<Versus> wide;
  for (const WideCall& call : wideCalls) {
    wide.push_back(Measure([&] { call.call(unchanged, plainText); },
                           [&] { call.call(unchangedSystem, plainText); }));
  }
  // A font the library changes, made as a game makes it.
  Canvas changed;
  SelectObject(changed.dc, CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0,
                                       ANTIALIASED_QUALITY, 0, "MS Gothic"));
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(changed.dc, LF_FACESIZE, face);

  std::fprintf(stderr,
               "Microseconds per call: each figure the best of %d turns of %d calls, the "
               "call and the one it is\nweighed against run back to back; each ratio that of "
               "their best turns.\n",
               kTurns, kCalls);
  std::fprintf(
      stderr,
      "\nNarrow calls under TUNNEL=1 / the wide call of their characters (goal "
      "%.2f): a font the\nlibrary changed (%ls, asked for as MS Gothic) and one it did not;\n"
      "wide: its microseconds with the changed font and the code; system: Wine's own narrow\n"
      "call / its wide call, no code, before the library was loaded\n",
      kNarrowGoal, face);
  std::fprintf(stderr, "  %-23s %-21s %-21s %7s  %-6s %s\n", "", "changed font", "unchanged font",
               "wide", "system", "worst");
  std::fprintf(stderr, "  %-23s %-10s %-10s %-10s %-10s %7s  %-6s\n", "", "code", "no code", "code",
               "no code", "", "");
  for (size_t k = 0; k < narrowCalls.size(); ++k) {
    const NarrowCall& n = narrowCalls[k];
    double worst = 0;
    std::string ratios;
    double wideMicroseconds = 0;
    for (Canvas* canvas : {&changed, &unchanged}) {
      for (const Text* t : {&codedText, &plainText}) {
        const Versus v = Measure([&] { n.narrow(*canvas, *t); }, [&] { n.wide(*canvas, *t); });
        worst = std::max(worst, v.ratio);
        char cell[16];
        std::snprintf(cell, sizeof cell, "%-10.2f ", v.ratio);
        ratios += cell;
        if (canvas == &changed && t == &codedText) wideMicroseconds = v.against;
      }
    }
    std::fprintf(stderr, "  %-23s %s%7.2f  %-6.2f %.2f  %s\n", n.name, ratios.c_str(),
                 wideMicroseconds, systemRatio[k], worst, Verdict(worst, kNarrowGoal));
  }

  std::fprintf(stderr,
               "\nWide calls without a private-use character, hooked / the system's (goal "
               "%.2f; system: a copy\nof the system's function made before the library was "
               "loaded; before: the system's call then)\n",
               kWideGoal);
  std::fprintf(stderr, "  %-23s %8s  %8s  %8s  %5s\n", "", "hooked", "system", "before", "ratio");
  for (size_t i = 0; i < wideCalls.size(); ++i) {
    std::fprintf(stderr, "  %-23s %8.3f  %8.3f  %8.3f  %5.2f  %s\n", wideCalls[i].name,
                 wide[i].call, wide[i].against, wideBefore[i], wide[i].ratio,
                 Verdict(wide[i].ratio, kWideGoal));
  }

  std::string plain;
  for (int i = 0; i < 100; ++i) plain += "\x93\xFA";  // 200 bytes, no tunnel code
  std::fprintf(stderr,
               "\nMultiByteToWideChar(932) of 200 bytes, through this program's import "
               "table / the system's (goal %.2f)\n",
               kConversionGoal);
  std::fprintf(stderr, "  %-23s %8s  %8s  %5s\n", "", "hooked", "system", "ratio");
  const Versus lines = Measure([&] { GameConverts(line.data(), 200, converted.data(), 400); },
                               [&] { system(932, 0, line.data(), 200, converted.data(), 400); });
  const Versus plainLines =
      Measure([&] { GameConverts(plain.data(), 200, converted.data(), 400); },
              [&] { system(932, 0, plain.data(), 200, converted.data(), 400); });
  std::fprintf(stderr, "  %-23s %8.2f  %8.2f  %5.2f  %s\n", "a script line", lines.call,
               lines.against, lines.ratio, Verdict(lines.ratio, kConversionGoal));
  std::fprintf(stderr, "  %-23s %8.2f  %8.2f  %5.2f  %s\n", "no tunnel code", plainLines.call,
               plainLines.against, plainLines.ratio, Verdict(plainLines.ratio, kConversionGoal));

  std::fprintf(stderr,
               "\nTable in memory (goal 256 KiB): this one (%zu codes) %.1f KiB, a full one "
               "(%zu codes) %.1f KiB\n",
               decoder.size(), decoder.MemoryBytes() / 1024.0, fullDecoder.size(),
               fullDecoder.MemoryBytes() / 1024.0);
  std::fprintf(stderr,
               "Building the decoding table: this one %.1f ms, a full one %.1f ms;\nloading "
               "the library with this table (%zu bytes of file) %.1f ms\n",
               buildSeconds * 1e3, fullBuildSeconds * 1e3, table.size(), loadSeconds * 1e3);
  return 0;
}
