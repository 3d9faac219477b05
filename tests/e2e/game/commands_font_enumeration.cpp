// A game that looks for its Japanese face before it makes a font: the six
// enumeration calls, the entries they give, a callback that stops, and the
// font made from an entry found, drawn against a reference face.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game.h"

namespace {

// The faces such games look for, and their vertical forms.
const wchar_t* const kJapaneseFaces[] = {
    L"ＭＳ ゴシック",  L"ＭＳ 明朝",      L"ＭＳ Ｐゴシック",  L"ＭＳ Ｐ明朝",     L"MS UI Gothic",
    L"MS Gothic",      L"MS Mincho",      L"MS PGothic",       L"MS PMincho",      L"@ＭＳ ゴシック",
    L"@ＭＳ 明朝",     L"@ＭＳ Ｐゴシック", L"@ＭＳ Ｐ明朝",    L"@MS UI Gothic",   L"@MS Gothic",
    L"@MS Mincho",     L"@MS PGothic",    L"@MS PMincho"};

bool IsJapaneseFace(const std::wstring& face) {
  return std::any_of(std::begin(kJapaneseFaces), std::end(kJapaneseFaces),
                     [&](const wchar_t* f) { return face == f; });
}

enum class Call { ExA, ExW, FamiliesA, FamiliesW, FontsA, FontsW };

bool ParseCall(const std::string& name, Call* call) {
  const struct {
    const char* name;
    Call call;
  } kCalls[] = {{"EnumFontFamiliesExA", Call::ExA}, {"EnumFontFamiliesExW", Call::ExW},
                {"EnumFontFamiliesA", Call::FamiliesA}, {"EnumFontFamiliesW", Call::FamiliesW},
                {"EnumFontsA", Call::FontsA}, {"EnumFontsW", Call::FontsW}};
  for (const auto& c : kCalls) {
    if (name == c.name) {
      *call = c.call;
      return true;
    }
  }
  return false;
}

bool IsNarrow(Call call) {
  return call == Call::ExA || call == Call::FamiliesA || call == Call::FontsA;
}

std::string Ansi(const std::wstring& wide) {
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(n > 0 ? static_cast<size_t>(n) : 1, '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, &narrow[0], n, nullptr, nullptr);
  return narrow.c_str();
}

std::wstring FromAnsi(const char* narrow) {
  const int n = MultiByteToWideChar(CP_ACP, 0, narrow, -1, nullptr, 0);
  std::wstring wide(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
  MultiByteToWideChar(CP_ACP, 0, narrow, -1, &wide[0], n);
  return wide.c_str();
}

// One entry as the game's callback got it; the narrow calls' records kept
// as they came, for a font made from them.
struct Entry {
  std::wstring face;
  int charset = 0;
  DWORD type = 0;
  LOGFONTW logFontW = {};
  LOGFONTA logFontA = {};
  TEXTMETRICW metric = {};  // the narrow calls' fields that tell a face apart
};

struct Collected {
  std::vector<Entry> entries;
  std::wstring stopAt;  // the callback returns 0 at this face
  bool stopped = false;
  int callsAfterStop = 0;
};

int Answer(Collected* c, const std::wstring& face) {
  if (c->stopped) ++c->callsAfterStop;
  if (!c->stopAt.empty() && face == c->stopAt) {
    c->stopped = true;
    return 0;
  }
  return 1;
}

int CALLBACK CollectW(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, LPARAM p) {
  auto* c = reinterpret_cast<Collected*>(p);
  Entry e;
  e.face = lf->lfFaceName;
  e.charset = lf->lfCharSet;
  e.type = type;
  e.logFontW = *lf;
  e.metric = *tm;
  c->entries.push_back(e);
  return Answer(c, e.face);
}

int CALLBACK CollectA(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM p) {
  auto* c = reinterpret_cast<Collected*>(p);
  Entry e;
  e.face = FromAnsi(lf->lfFaceName);
  e.charset = lf->lfCharSet;
  e.type = type;
  e.logFontA = *lf;
  e.metric.tmHeight = tm->tmHeight;
  e.metric.tmAscent = tm->tmAscent;
  e.metric.tmDescent = tm->tmDescent;
  e.metric.tmAveCharWidth = tm->tmAveCharWidth;
  e.metric.tmMaxCharWidth = tm->tmMaxCharWidth;
  e.metric.tmWeight = tm->tmWeight;
  e.metric.tmPitchAndFamily = tm->tmPitchAndFamily;
  c->entries.push_back(e);
  return Answer(c, e.face);
}

// FACE empty: every face (an empty name for the Ex calls, null for the others).
int Enumerate(Call call, const std::wstring& face, int charset, Collected* c) {
  HDC dc = CreateCompatibleDC(nullptr);
  const LPARAM p = reinterpret_cast<LPARAM>(c);
  const std::string narrow = Ansi(face);
  int result = -1;
  switch (call) {
    case Call::ExA: {
      LOGFONTA lf = {};
      lf.lfCharSet = static_cast<BYTE>(charset);
      lstrcpynA(lf.lfFaceName, narrow.c_str(), LF_FACESIZE);
      result = EnumFontFamiliesExA(dc, &lf, CollectA, p, 0);
      break;
    }
    case Call::ExW: {
      LOGFONTW lf = {};
      lf.lfCharSet = static_cast<BYTE>(charset);
      lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
      result = EnumFontFamiliesExW(dc, &lf, CollectW, p, 0);
      break;
    }
    case Call::FamiliesA:
      result = EnumFontFamiliesA(dc, face.empty() ? nullptr : narrow.c_str(), CollectA, p);
      break;
    case Call::FamiliesW:
      result = EnumFontFamiliesW(dc, face.empty() ? nullptr : face.c_str(), CollectW, p);
      break;
    case Call::FontsA:
      result = EnumFontsA(dc, face.empty() ? nullptr : narrow.c_str(), CollectA, p);
      break;
    case Call::FontsW:
      result = EnumFontsW(dc, face.empty() ? nullptr : face.c_str(), CollectW, p);
      break;
  }
  DeleteDC(dc);
  return result;
}

const char* TypeName(DWORD type) {
  return type & TRUETYPE_FONTTYPE ? "truetype" : type & RASTER_FONTTYPE ? "raster" : "other";
}

bool SameMetrics(const TEXTMETRICW& a, const TEXTMETRICW& b) {
  return a.tmHeight == b.tmHeight && a.tmAscent == b.tmAscent && a.tmDescent == b.tmDescent &&
         a.tmAveCharWidth == b.tmAveCharWidth && a.tmMaxCharWidth == b.tmMaxCharWidth &&
         a.tmWeight == b.tmWeight && a.tmPitchAndFamily == b.tmPitchAndFamily;
}

// A 32-bit top-down picture with one font selected, white until drawn on.
std::vector<uint32_t> Drawn(HFONT font, const std::wstring& text, std::string* selected) {
  constexpr int kWidth = 200, kHeight = 48;
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  uint32_t* bits = nullptr;
  HBITMAP bitmap =
      CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  std::fill(bits, bits + kWidth * kHeight, 0xFFFFFFFF);
  HGDIOBJ oldFont = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  *selected = game::Utf8(face);
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, 2, 2, text.c_str(), static_cast<int>(text.size()));
  GdiFlush();
  std::vector<uint32_t> pixels(bits, bits + kWidth * kHeight);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

bool ParseCharset(const std::string& text, int* charset) {
  int64_t value = 0;
  if (!game::ParseInt(text, &value) || value < 0 || value > 255) return false;
  *charset = static_cast<int>(value);
  return true;
}

}  // namespace

// FACE (all): every face, of which the Japanese faces' entries are listed;
// a named face: its entries.
GAME_COMMAND(CmdEnumFonts, "enumfonts", "enumfonts FUNCTION FACE|(all) CHARSET") {
  Call call;
  int charset = 0;
  if (args.size() != 3 || !ParseCall(args[0], &call) || !ParseCharset(args[2], &charset)) {
    return false;
  }
  const bool all = args[1] == "(all)";
  Collected c;
  const int result = Enumerate(call, all ? std::wstring() : game::Wide(args[1]), charset, &c);
  // What the system has depends on the machine (a font installed as well as
  // registered for the game comes twice): of its faces only the different
  // entries are shown, and every entry of a Japanese face.
  game::PrintF("%s %s: returned %d", args[0].c_str(), args[1].c_str(), result);
  std::vector<std::string> shown;
  for (const Entry& e : c.entries) {
    if (all && !IsJapaneseFace(e.face)) continue;
    char line[200];
    std::snprintf(line, sizeof line, "  face=%s charset=%d type=%s", game::Utf8(e.face).c_str(),
                  e.charset, TypeName(e.type));
    if (!IsJapaneseFace(e.face) &&
        std::find(shown.begin(), shown.end(), line) != shown.end()) {
      continue;
    }
    shown.push_back(line);
    game::Print(line);
  }
  return true;
}

// Every face, the callback answering 0 at FACE: no call may follow.
GAME_COMMAND(CmdEnumStop, "enumstop", "enumstop FUNCTION FACE  (every face, stopped at FACE)") {
  Call call;
  if (args.size() != 2 || !ParseCall(args[0], &call)) return false;
  Collected c;
  c.stopAt = game::Wide(args[1]);
  const int result = Enumerate(call, std::wstring(), DEFAULT_CHARSET, &c);
  std::string japanese;
  for (const Entry& e : c.entries) {
    if (IsJapaneseFace(e.face)) japanese += " " + game::Utf8(e.face);
  }
  game::PrintF("%s stopped at %s: %s, %d calls after the stop, returned %d; Japanese faces:%s",
               args[0].c_str(), args[1].c_str(), c.stopped ? "stopped" : "NEVER MET",
               c.callsAfterStop, result, japanese.c_str());
  return true;
}

// The game's way: look for FACE; make a font of height -24 from the first
// entry (CreateFontIndirectA or W, by the call's side) and draw TEXT with it.
// The reference: CreateFontW of REFERENCE with the same record otherwise.
GAME_COMMAND(CmdEnumDraw, "enumdraw", "enumdraw FUNCTION FACE CHARSET TEXT REFERENCE") {
  Call call;
  int charset = 0;
  if (args.size() != 5 || !ParseCall(args[0], &call) || !ParseCharset(args[2], &charset)) {
    return false;
  }
  const std::wstring reference = game::Wide(args[4]);
  Collected found;
  Enumerate(call, game::Wide(args[1]), charset, &found);
  if (found.entries.empty()) {
    game::PrintF("%s: %s not found", args[0].c_str(), args[1].c_str());
    return true;
  }
  const Entry& e = found.entries.front();
  Collected referenceEntries;
  Enumerate(call, reference, DEFAULT_CHARSET, &referenceEntries);
  const bool sameMetrics = !referenceEntries.entries.empty() &&
                           SameMetrics(e.metric, referenceEntries.entries.front().metric);
  game::PrintF("%s: found %s charset=%d type=%s, metrics %s", args[0].c_str(),
               game::Utf8(e.face).c_str(), e.charset, TypeName(e.type),
               sameMetrics ? ("as " + args[4]).c_str() : "UNLIKE THE REFERENCE");

  HFONT font;
  LOGFONTW referenceRecord;
  if (IsNarrow(call)) {
    LOGFONTA lf = e.logFontA;
    lf.lfHeight = -24;
    lf.lfWidth = 0;
    font = CreateFontIndirectA(&lf);
    referenceRecord = {};
    referenceRecord.lfCharSet = lf.lfCharSet;
    referenceRecord.lfWeight = lf.lfWeight;
    referenceRecord.lfQuality = lf.lfQuality;
    referenceRecord.lfPitchAndFamily = lf.lfPitchAndFamily;
  } else {
    LOGFONTW lf = e.logFontW;
    lf.lfHeight = -24;
    lf.lfWidth = 0;
    font = CreateFontIndirectW(&lf);
    referenceRecord = lf;
  }
  const LOGFONTW& r = referenceRecord;
  HFONT referenceFont = CreateFontW(-24, 0, 0, 0, r.lfWeight, 0, 0, 0, r.lfCharSet, 0, 0,
                                    r.lfQuality, r.lfPitchAndFamily, reference.c_str());
  const std::wstring text = game::Wide(args[3]);
  std::string selected, referenceSelected;
  const std::vector<uint32_t> drawn = Drawn(font, text, &selected);
  const std::vector<uint32_t> expected = Drawn(referenceFont, text, &referenceSelected);
  const bool inked = std::any_of(drawn.begin(), drawn.end(), [](uint32_t p) {
    return (p & 0xFFFFFF) != 0xFFFFFF;
  });
  game::PrintF("drawn in %s, %s", selected.c_str(),
               !inked ? "NOTHING DRAWN"
               : drawn == expected ? ("as " + referenceSelected + " draws it").c_str()
                                   : ("UNLIKE " + referenceSelected).c_str());
  DeleteObject(font);
  DeleteObject(referenceFont);
  return true;
}
