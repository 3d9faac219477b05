// The wide text calls as a game makes them on text that a conversion outside
// the tunnel's sight gave private-use characters (a user-area code F040 as
// U+E000), and the game's lookups of MultiByteToWideChar through
// GetProcAddress.

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game.h"
#include "text_picture.h"

namespace {

using game::Numbers;

// The pictures' font, for the game alone.
void AddTestFont() { AddFontResourceExW(L"wqy-microhei.ttc", FR_PRIVATE, nullptr); }

// The upper-case text makes a mismatch stand out in the printed lines.
const char* As(bool same) {
  return same ? "as the table's characters" : "UNLIKE THE TABLE'S CHARACTERS";
}

// U+E000 to U+E757 is the user-area range that the game's private-use characters fall in.
bool UserArea(wchar_t c) { return c >= 0xE000 && c <= 0xE757; }

std::vector<int> Widths(HDC dc, UINT first, UINT last) {
  // Each width starts at -1, so a failed call shows -1 instead of a width that could pass as real.
  std::vector<int> widths(last - first + 1, -1);
  GetCharWidth32W(dc, first, last, widths.data());
  return widths;
}

std::vector<int> AbcWidths(HDC dc, UINT first, UINT last) {
  std::vector<ABC> abc(last - first + 1);
  GetCharABCWidthsW(dc, first, last, abc.data());
  std::vector<int> numbers;
  for (const ABC& one : abc) {
    // Each character gives three numbers, A, B and C, so a range of n characters gives 3n numbers
    // in character order.
    numbers.insert(numbers.end(), {one.abcA, static_cast<int>(one.abcB), one.abcC});
  }
  return numbers;
}

// The outline and metrics GetGlyphOutlineW gives, as numbers.
std::vector<int> Outline(HDC dc, UINT code, UINT format) {
  // Each MAT2 entry is a FIXED of {fraction, value}, so this is the identity transform: the glyph
  // is neither scaled nor turned.
  const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS metrics = {};
  // With a zero buffer size, the first call returns only the size needed and fills metrics. The
  // result starts with size, black box width, black box height and advance, so index 3 is the
  // advance.
  const DWORD size = GetGlyphOutlineW(dc, code, format, &metrics, 0, nullptr, &identity);
  std::vector<int> numbers = {static_cast<int>(size), static_cast<int>(metrics.gmBlackBoxX),
                              static_cast<int>(metrics.gmBlackBoxY), metrics.gmCellIncX};
  // On failure, on an empty glyph, or on more than 1 MiB, only the four metric numbers are
  // returned and no bytes are read.
  if (size == GDI_ERROR || size == 0 || size > 1 << 20) return numbers;
  std::vector<BYTE> buffer(size);
  GetGlyphOutlineW(dc, code, format, &metrics, size, buffer.data(), &identity);
  numbers.insert(numbers.end(), buffer.begin(), buffer.end());
  return numbers;
}

// What a call that writes its text back gives the game: the game's own
// private-use character where the table's stands at its place, or moved
// (an ellipsis in front).
std::wstring AsTheGameWroteIt(const std::wstring& written, const std::wstring& game,
                              const std::wstring& table) {
  std::wstring back = written;
  for (size_t i = 0; i < back.size(); ++i) {
    // game and table have the same length (CmdWideCalls checks this), so table[i] is also in
    // range. A unit that stayed in place takes back the game's character, even where it was the
    // same in both strings.
    if (i < game.size() && back[i] == table[i]) {
      back[i] = game[i];
      continue;
    }
    // A unit that moved, for example when an ellipsis in front shifts "aXb" to "...Xb", is matched
    // against the table characters that differ from the game's, so X becomes the game's
    // private-use character again.
    for (size_t j = 0; j < game.size(); ++j) {
      if (game[j] != table[j] && back[i] == table[j]) {
        back[i] = game[j];
        break;
      }
    }
  }
  return back;
}

}  // namespace

// Each wide call on GAME (UTF-8 with private-use characters, as a stock
// conversion gives the user-area codes) against the same call on TABLE (the
// characters the table gives those codes, one unit for one).
GAME_COMMAND(CmdWideCalls, "widecalls", "widecalls GAME TABLE  (wide calls on GAME against TABLE)") {
  if (args.size() != 2) return false;
  const std::wstring game = game::Wide(args[0]);
  const std::wstring table = game::Wide(args[1]);
  // The comparisons pair unit i of GAME with unit i of TABLE, so strings of different lengths are
  // reported and nothing is drawn.
  if (game.size() != table.size()) {
    game::PrintF("widecalls: %d units against %d", static_cast<int>(game.size()),
                 static_cast<int>(table.size()));
    return true;
  }
  AddTestFont();
  game::TextPicture picture(DEFAULT_CHARSET);
  picture.Take();  // white from the start
  HDC dc = picture.dc();
  const int units = static_cast<int>(game.size());

  SIZE g = {}, t = {};
  GetTextExtentPoint32W(dc, game.data(), units, &g);
  GetTextExtentPoint32W(dc, table.data(), units, &t);
  game::PrintF("GetTextExtentPoint32W: %ldx%ld, %s", g.cx, g.cy, As(g.cx == t.cx && g.cy == t.cy));

  const int half = t.cx / 2;
  // The two fit counts start at different values, so if a call leaves its count unset, the strings
  // read as unlike.
  int fitG = -1, fitT = -2;
  std::vector<int> dxG(game.size(), -1), dxT(game.size(), -1);
  GetTextExtentExPointW(dc, game.data(), units, half, &fitG, dxG.data(), &g);
  GetTextExtentExPointW(dc, table.data(), units, half, &fitT, dxT.data(), &t);
  // Only the first `fit` extents are filled by the call, so both lists are cut to that count, and
  // a negative count gives an empty list.
  dxG.resize(std::max(fitG, 0));
  dxT.resize(std::max(fitT, 0));
  game::PrintF("GetTextExtentExPointW up to %d pixels: %d fit, extents %s, %s", half, fitG,
               Numbers(dxG).c_str(), As(fitG == fitT && dxG == dxT));

  // Each character alone, then a range across the user-area ones (first !=
  // last): each code of the range as the table's character of it.
  UINT low = 0xFFFF, high = 0;
  for (int i = 0; i < units; ++i) {
    // Only user-area units are compared one by one, and they alone set the range's bounds.
    if (!UserArea(game[i])) continue;
    low = std::min<UINT>(low, game[i]);
    high = std::max<UINT>(high, game[i]);
    const UINT c = game[i], m = table[i];
    const std::vector<int> widths = Widths(dc, c, c);
    const std::vector<int> abc = AbcWidths(dc, c, c);
    game::PrintF("GetCharWidth32W, GetCharABCWidthsW of %04X: %s, %s", c,
                 Numbers(widths).c_str(),
                 As(widths == Widths(dc, m, m) && abc == AbcWidths(dc, m, m)));
    const std::vector<int> outline = Outline(dc, c, GGO_GRAY8_BITMAP);
    game::PrintF("GetGlyphOutlineW of %04X: advance %d, %s", c, outline[3],
                 As(outline == Outline(dc, m, GGO_GRAY8_BITMAP)));
  }
  if (high) {
    // The range runs one code past each end, so codes outside the user area are checked too. For
    // E000 and E002 it covers DFFF to E003, and E001, which is not in GAME, is expected to measure
    // as itself.
    const UINT first = low - 1, last = high + 1;
    std::vector<int> expected, expectedAbc;
    for (UINT code = first; code <= last; ++code) {
      UINT m = code;
      for (int i = 0; i < units; ++i) {
        // A code that appears in GAME stands for its table character, and any other code is
        // expected to measure as itself.
        if (game[i] == code) m = table[i];
      }
      expected.push_back(Widths(dc, m, m)[0]);
      const std::vector<int> abc = AbcWidths(dc, m, m);
      expectedAbc.insert(expectedAbc.end(), abc.begin(), abc.end());
    }
    game::PrintF("GetCharWidth32W, GetCharABCWidthsW from %04X to %04X: %s", first, last,
                 As(Widths(dc, first, last) == expected && AbcWidths(dc, first, last) == expectedAbc));
  }

  TextOutW(dc, 2, 2, game.data(), units);
  const std::vector<uint32_t> textOut = picture.Take();
  TextOutW(dc, 2, 2, table.data(), units);
  game::PrintF("TextOutW: %s", As(textOut == picture.Take()));

  // The game's advances, one per unit, as given.
  const std::vector<INT> advances(game.size(), 30);
  ExtTextOutW(dc, 2, 2, 0, nullptr, game.data(), units, advances.data());
  const std::vector<uint32_t> extG = picture.Take();
  ExtTextOutW(dc, 2, 2, 0, nullptr, table.data(), units, advances.data());
  game::PrintF("ExtTextOutW with lpDx: %s", As(extG == picture.Take()));

  const LONG tabbedG = TabbedTextOutW(dc, 2, 2, game.data(), units, 0, nullptr, 0);
  const std::vector<uint32_t> tabG = picture.Take();
  const LONG tabbedT = TabbedTextOutW(dc, 2, 2, table.data(), units, 0, nullptr, 0);
  // TabbedTextOutW packs the width into the low word and the height into the high word.
  game::PrintF("TabbedTextOutW: %dx%d, %s", LOWORD(tabbedG), HIWORD(tabbedG),
               As(tabbedG == tabbedT && tabG == picture.Take()));

  RECT rectG = {0, 0, 0, 0}, rectT = {0, 0, 0, 0};
  // DT_CALCRECT only measures into the rectangle and draws nothing. The heights and rectangles of
  // both strings must agree.
  const int heightG = DrawTextW(dc, game.data(), units, &rectG, DT_CALCRECT | DT_SINGLELINE);
  const int heightT = DrawTextW(dc, table.data(), units, &rectT, DT_CALCRECT | DT_SINGLELINE);
  RECT box = {2, 2, 398, 58};
  DrawTextW(dc, game.data(), units, &box, DT_SINGLELINE);
  const std::vector<uint32_t> drawG = picture.Take();
  DrawTextW(dc, table.data(), units, &box, DT_SINGLELINE);
  game::PrintF("DrawTextW: DT_CALCRECT %ld,%ld-%ld,%ld, %s", rectG.left, rectG.top, rectG.right,
               rectG.bottom,
               As(heightG == heightT && EqualRect(&rectG, &rectT) && drawG == picture.Take()));

  // Shortened to fit three quarters of the line: the text written back holds
  // the game's own characters.
  const int most = t.cx * 3 / 4;
  // The five extra zero units leave room for what DT_MODIFYSTRING adds in writing the ellipsis,
  // plus a terminator.
  std::wstring shortG = game + std::wstring(5, L'\0');
  std::wstring shortT = table + std::wstring(5, L'\0');
  RECT boxG = {0, 0, most, 40}, boxT = boxG;
  DRAWTEXTPARAMS paramsG = {sizeof paramsG, 0, 0, 0, 0}, paramsT = paramsG;
  const UINT modify = DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING;
  DrawTextExW(dc, &shortG[0], units, &boxG, modify, &paramsG);
  const std::vector<uint32_t> exG = picture.Take();
  DrawTextExW(dc, &shortT[0], units, &boxT, modify, &paramsT);
  // c_str() stops at the first zero, which leaves just the text the call wrote back.
  const std::wstring writtenG = shortG.c_str();
  // The table's written-back text, mapped to the game's characters, is what the game's own call
  // must have written.
  const std::wstring expected = AsTheGameWroteIt(shortT.c_str(), game, table);
  const bool same = writtenG == expected && paramsG.uiLengthDrawn == paramsT.uiLengthDrawn &&
                    exG == picture.Take();
  game::PrintF("DrawTextExW, DT_MODIFYSTRING|DT_PATH_ELLIPSIS in %d pixels: \"%s\", %u drawn, %s%s",
               most, game::Utf8(writtenG).c_str(), paramsG.uiLengthDrawn, As(same),
               same ? "" : (" (\"" + game::Utf8(expected) + "\" expected)").c_str());

  std::vector<WORD> indicesG(game.size()), indicesT(game.size());
  GetGlyphIndicesW(dc, game.data(), units, indicesG.data(), GGI_MARK_NONEXISTING_GLYPHS);
  GetGlyphIndicesW(dc, table.data(), units, indicesT.data(), GGI_MARK_NONEXISTING_GLYPHS);
  // The indices are copied into ints because Numbers formats a vector of int.
  std::vector<int> indices(indicesG.begin(), indicesG.end());
  game::PrintF("GetGlyphIndicesW: %s, %s", Numbers(indices).c_str(), As(indicesG == indicesT));

  std::vector<int> placeDxG(game.size()), placeDxT(game.size());
  std::wstring glyphsG(game.size(), L'\0'), glyphsT(game.size(), L'\0');
  std::wstring outG(game.size(), L'\0'), outT(game.size(), L'\0');
  // The fields in order are lStructSize, lpOutString, lpOrder, lpDx, lpCaretPos, lpClass,
  // lpGlyphs, nGlyphs and nMaxFit. nGlyphs starts as the buffer's size in glyphs.
  GCP_RESULTSW placeG = {sizeof placeG, &outG[0], nullptr, placeDxG.data(), nullptr, nullptr,
                         glyphsG.data(), static_cast<UINT>(units), 0};
  GCP_RESULTSW placeT = {sizeof placeT, &outT[0], nullptr, placeDxT.data(), nullptr, nullptr,
                         glyphsT.data(), static_cast<UINT>(units), 0};
  // Zero flags ask only for the default placement. The return value packs width in the low word
  // and height in the high word.
  const DWORD sizeG = GetCharacterPlacementW(dc, game.data(), units, 0, &placeG, 0);
  const DWORD sizeT = GetCharacterPlacementW(dc, table.data(), units, 0, &placeT, 0);
  game::PrintF("GetCharacterPlacementW: %dx%d, advances %s, %s", LOWORD(sizeG), HIWORD(sizeG),
               Numbers(placeDxG).c_str(),
               As(sizeG == sizeT && placeDxG == placeDxT && glyphsG == glyphsT &&
                  placeG.nGlyphs == placeT.nGlyphs &&
                  outG == AsTheGameWroteIt(outT, game, table)));
  return true;
}

// Glyph indices are no text: an index in U+E000-U+E757 (past the last glyph
// of WenQuanYi Micro Hei) draws and measures as another index past it does.
GAME_COMMAND(CmdWideGlyphIndices, "wideglyphindices",
             "wideglyphindices  (ETO_GLYPH_INDEX, GGO_GLYPH_INDEX of E000 against E758)") {
  if (!args.empty()) return false;
  AddTestFont();
  game::TextPicture picture(DEFAULT_CHARSET);
  picture.Take();  // white from the start
  HDC dc = picture.dc();
  // Both inside indices and both copies of E758 lie past the font's last glyph, so both pairs
  // should draw the same.
  const WORD inside[] = {0xE000, 0xE757}, outside[] = {0xE758, 0xE758};
  // With ETO_GLYPH_INDEX, the WORD array is read as glyph indices and not as characters, which is
  // why it is cast to LPCWSTR.
  ExtTextOutW(dc, 2, 2, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<LPCWSTR>(inside), 2, nullptr);
  const std::vector<uint32_t> drawn = picture.Take();
  ExtTextOutW(dc, 2, 2, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<LPCWSTR>(outside), 2, nullptr);
  game::PrintF("ExtTextOutW with ETO_GLYPH_INDEX E000 E757: %s",
               drawn == picture.Take() ? "as indices the font lacks" : "UNLIKE INDICES THE FONT LACKS");
  // GGO_GLYPH_INDEX makes 0xE000 a glyph index, and GGO_METRICS gives the metrics with no bitmap.
  // Outline's size check still keeps just the four numbers.
  const std::vector<int> outline = Outline(dc, 0xE000, GGO_METRICS | GGO_GLYPH_INDEX);
  game::PrintF("GetGlyphOutlineW with GGO_GLYPH_INDEX E000: %s",
               outline == Outline(dc, 0xE758, GGO_METRICS | GGO_GLYPH_INDEX)
                   ? "as an index the font lacks"
                   : "UNLIKE AN INDEX THE FONT LACKS");
  return true;
}

namespace {

using ConvertFunction = int(WINAPI*)(UINT, DWORD, LPCSTR, int, LPWSTR, int);

// The cast goes through void* because a cast from one function pointer type to another would draw
// a compiler warning.
template <class Function>
Function Found(FARPROC address) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

void PrintConverted(const char* what, ConvertFunction convert, const std::string& bytes) {
  if (!convert) {
    game::PrintF("%s: no function", what);
    return;
  }
  wchar_t wide[256];
  // Code page 932, zero flags and a 256-unit buffer, which the same call form in
  // CmdDllLookupConvert also uses. A result of zero or less prints as empty text.
  const int got = convert(932, 0, bytes.data(), static_cast<int>(bytes.size()), wide, 256);
  game::PrintF("%s: %d units, %s", what, got,
               game::Utf8(std::wstring(wide, got > 0 ? got : 0)).c_str());
}

// The ordinal under which `module` exports `name`; 0 when it does not.
WORD OrdinalOf(HMODULE module, const char* name) {
  const auto* base = reinterpret_cast<const BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  // e_lfanew gives the NT headers' offset. A loaded module is mapped so that each RVA added to its
  // base gives the data's address.
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (!directory.VirtualAddress) return 0;
  const auto* exports =
      reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
  const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  const auto* ordinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
  // AddressOfNames and AddressOfNameOrdinals are parallel arrays, so the ordinal for names[i] is
  // at ordinals[i].
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
    if (lstrcmpA(reinterpret_cast<const char*>(base + names[i]), name) == 0) {
      // The name ordinals array holds indexes starting at zero, so Base is added back: with Base 1
      // and index 5, the exported ordinal is 6.
      return static_cast<WORD>(exports->Base + ordinals[i]);
    }
  }
  return 0;
}

}  // namespace

// The game's own lookups of MultiByteToWideChar, by name from kernel32 and
// kernelbase and by ordinal from kernel32, each then converting BYTES.
GAME_COMMAND(CmdLookupConvert, "lookupconvert",
             "lookupconvert BYTES  (MultiByteToWideChar looked up through GetProcAddress)") {
  if (args.size() != 1) return false;
  HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  PrintConverted("kernel32 by name", Found<ConvertFunction>(GetProcAddress(kernel32, "MultiByteToWideChar")),
                 args[0]);
  // Only tried when kernelbase is already loaded in this process. This lookup is not made
  // otherwise.
  if (HMODULE kernelbase = GetModuleHandleW(L"kernelbase.dll")) {
    PrintConverted("kernelbase by name", Found<ConvertFunction>(GetProcAddress(kernelbase, "MultiByteToWideChar")),
                   args[0]);
  }
  const WORD ordinal = OrdinalOf(kernel32, "MultiByteToWideChar");
  // An ordinal of 0 means the name was not found, and null makes PrintConverted print "no
  // function".
  PrintConverted("kernel32 by ordinal",
                 Found<ConvertFunction>(ordinal ? GetProcAddress(kernel32, MAKEINTRESOURCEA(ordinal)) : nullptr),
                 args[0]);
  return true;
}

// A DLL's lookup (LookupConvert of lookup_converter.dll loaded from PATH),
// and its own export named MultiByteToWideChar, which no lookup may take for
// the system's.
GAME_COMMAND(CmdDllLookupConvert, "dlllookupconvert",
             "dlllookupconvert PATH BYTES  (a DLL's own lookup of MultiByteToWideChar)") {
  if (args.size() != 2) return false;
  HMODULE dll = LoadLibraryA(args[0].c_str());
  if (!dll) {
    game::PrintF("dlllookupconvert: cannot load %s (error %lu)", args[0].c_str(), GetLastError());
    return true;
  }
  using LookupConvert = int (*)(const char*, int, wchar_t*, int);
  const auto convert = Found<LookupConvert>(GetProcAddress(dll, "LookupConvert"));
  wchar_t wide[256];
  // -1 marks a DLL without a LookupConvert export, so it is not mistaken for a conversion that
  // gave 0 units.
  const int got = convert ? convert(args[1].data(), static_cast<int>(args[1].size()), wide, 256) : -1;
  game::PrintF("%s's lookup: %d units, %s", args[0].c_str(), got,
               game::Utf8(std::wstring(wide, got > 0 ? got : 0)).c_str());
  const auto own = Found<ConvertFunction>(GetProcAddress(dll, "MultiByteToWideChar"));
  // The call uses the system function's signature with one byte. Its result shows which function
  // the name reached, and -1 means the DLL has no such export.
  game::PrintF("%s's own MultiByteToWideChar gives %d", args[0].c_str(),
               own ? own(932, 0, "x", 1, wide, 256) : -1);
  return true;
}
