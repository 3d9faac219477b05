// The tunnel's calls as a game makes them, each printing what came back as
// UTF-8: its conversion, its measure, the title the system keeps.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game.h"
#include "text_picture.h"

namespace {

struct Named {
  const char* name;
  unsigned value;
};

constexpr Named kCodePages[] = {{"CP_ACP", CP_ACP}, {"CP_THREAD_ACP", CP_THREAD_ACP}, {"932", 932}};
constexpr Named kFlags[] = {{"0", 0},
                            {"MB_PRECOMPOSED", MB_PRECOMPOSED},
                            {"MB_COMPOSITE", MB_COMPOSITE},
                            {"MB_USEGLYPHCHARS", MB_USEGLYPHCHARS},
                            {"MB_ERR_INVALID_CHARS", MB_ERR_INVALID_CHARS}};

template <size_t N>
bool Lookup(const Named (&names)[N], const std::string& name, unsigned* value) {
  for (const Named& n : names) {
    if (name == n.name) {
      *value = n.value;
      return true;
    }
  }
  return false;
}

}  // namespace

// With a code page and flags, the units in hex, so that what the system
// gives (a private-use character, a byte lost, a character split in two)
// shows as it is; a refusal with its error.
GAME_COMMAND(CmdConvert, "convert",
             "convert BYTES [CODEPAGE FLAG]  (MultiByteToWideChar of the bytes, 932 and 0 by default)") {
  unsigned codePage = 932, flags = 0;
  if (args.size() != 1 && (args.size() != 3 || !Lookup(kCodePages, args[1], &codePage) ||
                           !Lookup(kFlags, args[2], &flags))) {
    return false;
  }
  const std::string& bytes = args[0];
  const int size = static_cast<int>(bytes.size());
  SetLastError(0);
  const int n = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
  std::wstring wide(n > 0 ? n : 0, L'\0');
  const int got = n > 0 ? MultiByteToWideChar(codePage, flags, bytes.data(), size, &wide[0], n) : n;
  if (args.size() == 1) {
    game::PrintF("convert: %d units, %s", got, game::Utf8(wide).c_str());
    return true;
  }
  const DWORD error = GetLastError();
  std::string line = "convert";
  char hex[8];
  for (unsigned char b : bytes) {
    snprintf(hex, sizeof hex, " %02X", b);
    line += hex;
  }
  line += ", " + args[1] + ", " + args[2] + ": " + std::to_string(got) + " units";
  if (got == 0) line += ", error " + std::to_string(error);
  for (int i = 0; i < got; ++i) {
    snprintf(hex, sizeof hex, i ? " %04X" : ", %04X", static_cast<unsigned>(wide[i]));
    line += hex;
  }
  game::Print(line);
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

// Each narrow text call on BYTES against the wide call on TEXT (UTF-8, the
// characters the bytes stand for), in a memory picture with WenQuanYi Micro
// Hei (wqy-microhei.ttc in the current folder, added for the game alone):
// the narrow results given back per byte must be the wide ones mapped onto
// the bytes by the Shift-JIS lead-byte rule.
namespace {

bool Lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Bytes per character, by the lead-byte rule.
std::vector<int> CharacterBytes(const std::string& bytes) {
  std::vector<int> lengths;
  for (size_t i = 0; i < bytes.size();) {
    const int n = Lead(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
    lengths.push_back(n);
    i += n;
  }
  return lengths;
}

using game::Numbers;
using game::TextPicture;

const char* As(bool same) { return same ? "as the wide call" : "UNLIKE THE WIDE CALL"; }

}  // namespace

GAME_COMMAND(CmdNarrowCalls, "narrowcalls", "narrowcalls BYTES TEXT  (narrow calls on BYTES against wide calls on TEXT)") {
  if (args.size() != 2) return false;
  const std::string& bytes = args[0];
  const std::wstring wide = game::Wide(args[1]);
  const std::vector<int> lengths = CharacterBytes(bytes);
  if (lengths.size() != wide.size()) {
    game::PrintF("narrowcalls: %d characters in the bytes, %d in the text",
                 static_cast<int>(lengths.size()), static_cast<int>(wide.size()));
    return true;
  }
  AddFontResourceExW(L"wqy-microhei.ttc", FR_PRIVATE, nullptr);
  TextPicture picture;
  HDC dc = picture.dc();
  picture.Take();
  const int count = static_cast<int>(bytes.size());
  const int units = static_cast<int>(wide.size());

  SIZE a = {}, w = {};
  GetTextExtentPointA(dc, bytes.data(), count, &a);
  GetTextExtentPointW(dc, wide.data(), units, &w);
  game::PrintF("GetTextExtentPointA: %ldx%ld, %s", a.cx, a.cy, As(a.cx == w.cx && a.cy == w.cy));

  // A typewriter's advances: one character's bytes at a time.
  std::vector<int> advancesA, advancesW;
  for (size_t c = 0, at = 0; c < lengths.size(); at += lengths[c], ++c) {
    SIZE oneA = {}, oneW = {};
    GetTextExtentPoint32A(dc, bytes.data() + at, lengths[c], &oneA);
    GetTextExtentPoint32W(dc, &wide[c], 1, &oneW);
    advancesA.push_back(oneA.cx);
    advancesW.push_back(oneW.cx);
  }
  game::PrintF("GetTextExtentPoint32A character by character: advances %s, %s",
               Numbers(advancesA).c_str(), As(advancesA == advancesW));

  // Up to half the line: the fit in bytes, an extent per byte.
  const int half = w.cx / 2;
  int fitA = 0, fitW = 0;
  std::vector<int> dxA(bytes.size(), -1), dxW(wide.size(), -1);
  GetTextExtentExPointA(dc, bytes.data(), count, half, &fitA, dxA.data(), &a);
  GetTextExtentExPointW(dc, wide.data(), units, half, &fitW, dxW.data(), &w);
  std::vector<int> expected;
  int fitBytes = 0;
  for (int c = 0; c < fitW; ++c) {
    for (int b = 0; b < lengths[c]; ++b) expected.push_back(dxW[c]);
    fitBytes += lengths[c];
  }
  dxA.resize(fitA > 0 ? fitA : 0);
  game::PrintF("GetTextExtentExPointA up to %d pixels: %d bytes fit, extents %s, %s", half, fitA,
               Numbers(dxA).c_str(), As(fitA == fitBytes && dxA == expected));

  // Every double-byte code alone, as lead << 8 | trail.
  size_t at = 0;
  for (size_t c = 0; c < lengths.size(); at += lengths[c], ++c) {
    if (lengths[c] != 2) continue;
    const UINT code = static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]);
    int widthA = -1, width32A = -1, widthW = -2;
    ABC abcA = {}, abcW = {};
    GetCharWidthA(dc, code, code, &widthA);
    GetCharWidth32A(dc, code, code, &width32A);
    GetCharWidth32W(dc, wide[c], wide[c], &widthW);
    GetCharABCWidthsA(dc, code, code, &abcA);
    GetCharABCWidthsW(dc, wide[c], wide[c], &abcW);
    game::PrintF("GetCharWidthA, GetCharWidth32A, GetCharABCWidthsA of %04X: %d %d %d/%u/%d, %s",
                 code, widthA, width32A, abcA.abcA, abcA.abcB, abcA.abcC,
                 As(widthA == widthW && width32A == widthW && abcA.abcA == abcW.abcA &&
                    abcA.abcB == abcW.abcB && abcA.abcC == abcW.abcC));
  }

  const LONG tabbedA = TabbedTextOutA(dc, 2, 2, bytes.data(), count, 0, nullptr, 0);
  const std::vector<uint32_t> drawnA = picture.Take();
  const LONG tabbedW = TabbedTextOutW(dc, 2, 2, wide.data(), units, 0, nullptr, 0);
  game::PrintF("TabbedTextOutA: %dx%d, %s", LOWORD(tabbedA), HIWORD(tabbedA),
               As(tabbedA == tabbedW && drawnA == picture.Take()));

  RECT rectA = {0, 0, 0, 0}, rectW = {0, 0, 0, 0};
  const int heightA = DrawTextA(dc, bytes.data(), count, &rectA, DT_CALCRECT | DT_SINGLELINE);
  const int heightW = DrawTextW(dc, wide.data(), units, &rectW, DT_CALCRECT | DT_SINGLELINE);
  game::PrintF("DrawTextA with DT_CALCRECT: height %d, rectangle %ld,%ld-%ld,%ld, %s", heightA,
               rectA.left, rectA.top, rectA.right, rectA.bottom,
               As(heightA == heightW && EqualRect(&rectA, &rectW)));

  // Shortened to fit half the line: the narrow text written back, read again.
  std::string shortA = bytes + std::string(5, '\0');
  std::wstring shortW = wide + std::wstring(5, L'\0');
  RECT boxA = {0, 0, half, 40}, boxW = boxA;
  DRAWTEXTPARAMS paramsA = {sizeof paramsA, 0, 0, 0, 0}, paramsW = paramsA;
  const UINT modify = DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING;
  DrawTextExA(dc, &shortA[0], count, &boxA, modify, &paramsA);
  DrawTextExW(dc, &shortW[0], units, &boxW, modify, &paramsW);
  const int shortUnits = MultiByteToWideChar(932, 0, shortA.c_str(), -1, nullptr, 0);
  std::wstring back(shortUnits > 0 ? shortUnits : 1, L'\0');
  MultiByteToWideChar(932, 0, shortA.c_str(), -1, &back[0], shortUnits);
  game::PrintF("DrawTextExA, DT_MODIFYSTRING|DT_END_ELLIPSIS in %d pixels: \"%s\", %u drawn, %s",
               half, game::Utf8(back.c_str()).c_str(), paramsA.uiLengthDrawn,
               As(back.c_str() == std::wstring(shortW.c_str()) &&
                  paramsA.uiLengthDrawn == paramsW.uiLengthDrawn));

  // Wine counts uiLengthDrawn only under DT_CALCRECT (its drawing loop uses
  // the line's count up): the line as DT_END_ELLIPSIS shortens it, "..." too.
  std::string measuredA = bytes;
  std::wstring measuredW = wide;
  RECT calcA = {0, 0, half, 40}, calcW = calcA;
  DRAWTEXTPARAMS countA = {sizeof countA, 0, 0, 0, 0}, countW = countA;
  const UINT measure = DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS;
  DrawTextExA(dc, &measuredA[0], count, &calcA, measure, &countA);
  DrawTextExW(dc, &measuredW[0], units, &calcW, measure, &countW);
  game::PrintF("DrawTextExA, DT_CALCRECT|DT_END_ELLIPSIS in %d pixels: rectangle %ld,%ld-%ld,%ld, %u drawn, %s",
               half, calcA.left, calcA.top, calcA.right, calcA.bottom, countA.uiLengthDrawn,
               As(EqualRect(&calcA, &calcW) && countA.uiLengthDrawn == countW.uiLengthDrawn));

  // Glyph indices are no text: the bytes go on as they came, 16 bits each.
  picture.Take();  // DrawTextEx drew meanwhile
  if (bytes.size() % 2 == 0) {
    ExtTextOutA(dc, 2, 2, ETO_GLYPH_INDEX, nullptr, bytes.data(), count / 2, nullptr);
    const std::vector<uint32_t> glyphsA = picture.Take();
    ExtTextOutW(dc, 2, 2, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<LPCWSTR>(bytes.data()),
                count / 2, nullptr);
    game::PrintF("ExtTextOutA with ETO_GLYPH_INDEX: %s", As(glyphsA == picture.Take()));
  }
  // So does each double-byte code given to GetGlyphOutlineA as a glyph index
  // (the font has 49531 glyphs: 8131 is one, F040 none).
  std::string glyphs;
  bool sameGlyphs = true;
  const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  for (size_t c = 0, at = 0; c < lengths.size(); at += lengths[c], ++c) {
    if (lengths[c] != 2) continue;
    const UINT code = static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]);
    GLYPHMETRICS metricsA = {}, metricsW = {};
    const UINT format = GGO_GLYPH_INDEX | GGO_METRICS;
    const DWORD gotA = GetGlyphOutlineA(dc, code, format, &metricsA, 0, nullptr, &identity);
    const DWORD gotW = GetGlyphOutlineW(dc, code, format, &metricsW, 0, nullptr, &identity);
    sameGlyphs = sameGlyphs && gotA == gotW && std::memcmp(&metricsA, &metricsW, sizeof metricsA) == 0;
    glyphs += (glyphs.empty() ? "" : " ") +
              (gotA == GDI_ERROR ? std::string("none") : std::to_string(metricsA.gmCellIncX));
  }
  game::PrintF("GetGlyphOutlineA with GGO_GLYPH_INDEX of each double-byte code: advances %s, %s",
               glyphs.c_str(), As(sameGlyphs));

  // MultiByteToWideChar in the function's own terms.
  const std::string terminated = bytes + '\0';
  const int withNul = MultiByteToWideChar(932, 0, terminated.c_str(), -1, nullptr, 0);
  wchar_t one[1];
  SetLastError(0);
  const int tooSmall = MultiByteToWideChar(932, 0, bytes.data(), count, one, 1);
  game::PrintF("MultiByteToWideChar, length -1: %d units with the NUL; into 1 unit: %d, error %lu",
               withNul, tooSmall, GetLastError());
  return true;
}

// GetCharWidthA, GetCharWidth32A and GetCharABCWidthsA of the codes FIRST to
// LAST in one call each, against the wide calls on TEXT's characters, one per
// code, in narrowcalls' picture.
GAME_COMMAND(CmdCharWidths, "charwidths",
             "charwidths FIRST LAST TEXT  (the width calls on a range of codes against the wide calls on TEXT)") {
  int64_t first = 0, last = 0;
  if (args.size() != 3 || !game::ParseInt(args[0], &first) || !game::ParseInt(args[1], &last) ||
      first < 0 || last < first || last - first > 255) {
    return false;
  }
  const std::wstring wide = game::Wide(args[2]);
  const size_t n = static_cast<size_t>(last - first + 1);
  if (wide.size() != n) {
    game::PrintF("charwidths: %d codes, %d characters in the text", static_cast<int>(n),
                 static_cast<int>(wide.size()));
    return true;
  }
  AddFontResourceExW(L"wqy-microhei.ttc", FR_PRIVATE, nullptr);
  TextPicture picture;
  HDC dc = picture.dc();
  std::vector<int> widthA(n, -1), width32A(n, -1);
  std::vector<ABC> abcA(n);
  GetCharWidthA(dc, static_cast<UINT>(first), static_cast<UINT>(last), widthA.data());
  GetCharWidth32A(dc, static_cast<UINT>(first), static_cast<UINT>(last), width32A.data());
  GetCharABCWidthsA(dc, static_cast<UINT>(first), static_cast<UINT>(last), abcA.data());
  std::string widths;
  bool same = true;
  for (size_t i = 0; i < n; ++i) {
    int widthW = -2;
    ABC abcW = {};
    GetCharWidth32W(dc, wide[i], wide[i], &widthW);
    GetCharABCWidthsW(dc, wide[i], wide[i], &abcW);
    same = same && widthA[i] == widthW && width32A[i] == widthW && abcA[i].abcA == abcW.abcA &&
           abcA[i].abcB == abcW.abcB && abcA[i].abcC == abcW.abcC;
    widths += (i ? ", " : "") + std::to_string(widthA[i]) + " " + std::to_string(width32A[i]) + " " +
              std::to_string(abcA[i].abcA) + "/" + std::to_string(abcA[i].abcB) + "/" +
              std::to_string(abcA[i].abcC);
  }
  game::PrintF("GetCharWidthA, GetCharWidth32A, GetCharABCWidthsA of %04llX-%04llX: %s, %s",
               static_cast<long long>(first), static_cast<long long>(last), widths.c_str(), As(same));
  return true;
}

// Waits until the conversion of BYTES gives TEXT (UTF-8), as a game sees a
// table the library reloads: by the result changing, not after a time.
GAME_COMMAND(CmdWaitConvert, "waitconvert",
             "waitconvert BYTES TEXT MS  (convert until it gives TEXT, for MS ms at most)") {
  int64_t ms = 0;
  if (args.size() != 3 || !game::ParseInt(args[2], &ms)) return false;
  const std::string& bytes = args[0];
  const int size = static_cast<int>(bytes.size());
  int got = 0;
  std::string text;
  const bool ok = game::WaitFor(ms, [&] {
    wchar_t wide[256];
    got = MultiByteToWideChar(932, 0, bytes.data(), size, wide, 256);
    text = game::Utf8(std::wstring(wide, got > 0 ? got : 0));
    return text == args[1];
  }, 20);
  if (ok) {
    game::PrintF("convert: %d units, %s", got, text.c_str());
  } else {
    game::PrintF("waitconvert: still %d units, %s after %lld ms", got, text.c_str(),
                 static_cast<long long>(ms));
  }
  return true;
}

// How an editor saves: the new text beside the file, then renamed over it.
GAME_COMMAND(CmdMoveFile, "movefile", "movefile FROM TO  (MoveFileExW, TO replaced)") {
  if (args.size() != 2) return false;
  if (!MoveFileExW(game::Wide(args[0]).c_str(), game::Wide(args[1]).c_str(),
                   MOVEFILE_REPLACE_EXISTING)) {
    game::PrintF("movefile: failed (error %lu)", GetLastError());
  }
  return true;
}

// How a careless editor saves: the file emptied first and kept open, the
// text written into it later (finishfile).
static HANDLE g_openFile = INVALID_HANDLE_VALUE;

GAME_COMMAND(CmdTruncateFile, "truncatefile",
             "truncatefile NAME  (empties NAME and keeps it open for finishfile)") {
  if (args.size() != 1 || g_openFile != INVALID_HANDLE_VALUE) return false;
  g_openFile = CreateFileW(game::Wide(args[0]).c_str(), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (g_openFile == INVALID_HANDLE_VALUE) game::PrintF("truncatefile: failed (error %lu)", GetLastError());
  return true;
}

GAME_COMMAND(CmdFinishFile, "finishfile", "finishfile TEXT  (writes into the file truncatefile opened, closes it)") {
  if (args.size() != 1 || g_openFile == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  if (!WriteFile(g_openFile, args[0].data(), static_cast<DWORD>(args[0].size()), &written, nullptr) ||
      written != args[0].size()) {
    game::PrintF("finishfile: failed (error %lu)", GetLastError());
  }
  CloseHandle(g_openFile);
  g_openFile = INVALID_HANDLE_VALUE;
  return true;
}

// A font in the game's own character set, which the library leaves alone:
// TextOutA of the bytes draws what TextOutW of the text does, as the font's
// code page reads them, tunnel code or not.
GAME_COMMAND(CmdCharsetDraw, "charsetdraw",
             "charsetdraw CHARSET BYTES TEXT  (TextOutA of BYTES against TextOutW of TEXT)") {
  if (args.size() != 3) return false;
  const int charset = std::atoi(args[0].c_str());
  const std::string& bytes = args[1];
  const std::wstring wide = game::Wide(args[2]);
  AddFontResourceExW(L"wqy-microhei.ttc", FR_PRIVATE, nullptr);
  TextPicture picture(static_cast<BYTE>(charset));
  picture.Take();
  TextOutA(picture.dc(), 4, 4, bytes.data(), static_cast<int>(bytes.size()));
  const std::vector<uint32_t> narrow = picture.Take();
  TextOutW(picture.dc(), 4, 4, wide.data(), static_cast<int>(wide.size()));
  const std::vector<uint32_t> reference = picture.Take();
  game::PrintF("TextOutA with character set %d: %s", charset,
               narrow == reference ? "as TextOutW of the text" : "UNLIKE TextOutW OF THE TEXT");
  return true;
}
