// A stand-in for a visual-novel engine that walks Shift-JIS: it reads its
// encoded script, splits each line into characters by the lead-byte rule and
// shows them the ways engines do, each into a picture of its own. Beside each
// it draws the reference: the translation's original UTF-8 line through the
// wide calls, the same way, in the same font. Some ways turn the bytes into
// UTF-16 first, by conversions that a game makes out of the library's sight
// as well as in it: the engine's own import of MultiByteToWideChar, the same
// function found by GetProcAddress, the system msvcrt.dll's mbstowcs, and a
// conversion library loaded from convert\engine_convert.dll below the
// engine's folder. It prints, per way, "same" or the first line that
// differs; where its first pixel differs (and where a conversion departs from
// the original line) goes to first-pixels.txt in the current folder (the case
// folder), so that a case pins the behaviour and not a font's pixels.
//
//   engine SCRIPT ORIGINAL [PICTURE.bmp]
//
// The font is asked for as a Japanese game asks (CreateFontA, character set
// 128, "ＭＳ ゴシック"): the library's font hooks give it the patch's face.
// With PICTURE the first line, drawn the first way (the typewriter: TextOutA
// per character), is also written there.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef TF_ENGINE_LINKED
// The library's export, called once: linking it makes the system load the
// library before main, as a patched game does.
#if defined(__i386__)
extern "C" void TypeFerryStratmessage() __asm__("\"_?stratmessage@@YAXXZ\"");
#else
extern "C" void TypeFerryStratmessage() __asm__("\"?stratmessage@@YAXXZ\"");
#endif
#endif

namespace {

constexpr int kFontHeight = 24;
constexpr int kWidth = 1000;
constexpr int kLineHeight = 40;
constexpr int kX = 4, kY = 8;
constexpr int kHalfPitch = 13;  // ExtTextOutA: every byte advances this much
constexpr RECT kWrapRect = {4, 4, 364, 196};
constexpr int kWrapHeight = 200;

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

bool LeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The engine's own splitting: a lead byte and whatever byte follows it.
std::vector<std::string> Characters(const std::string& line) {
  std::vector<std::string> characters;
  for (size_t i = 0; i < line.size();) {
    const size_t n = LeadByte(static_cast<unsigned char>(line[i])) && i + 1 < line.size() ? 2 : 1;
    characters.push_back(line.substr(i, n));
    i += n;
  }
  return characters;
}

std::wstring Wide(const std::string& utf8) {
  std::wstring wide(utf8.size(), L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                    &wide[0], static_cast<int>(wide.size()));
  wide.resize(n > 0 ? n : 0);
  return wide;
}

// A white 32-bit top-down picture with the font selected, black ink.
class Picture {
 public:
  Picture(HFONT font, int width, int height) : width_(width), height_(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                               nullptr, 0);
    oldBitmap_ = SelectObject(dc_, bitmap_);
    oldFont_ = SelectObject(dc_, font);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(0, 0, 0));
    Clear();
  }
  ~Picture() {
    SelectObject(dc_, oldFont_);
    SelectObject(dc_, oldBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  void Clear() {
    GdiFlush();
    std::memset(bits_, 0xFF, static_cast<size_t>(width_) * height_ * 4);
  }
  HDC dc() const { return dc_; }
  uint32_t* bits() {
    GdiFlush();
    return bits_;
  }
  int width() const { return width_; }
  int height() const { return height_; }
  bool Blank() {
    const uint32_t* p = bits();
    for (int i = 0; i < width_ * height_; ++i) {
      if ((p[i] & 0xFFFFFF) != 0xFFFFFF) return false;
    }
    return true;
  }
  // A gray glyph bitmap (GGO_GRAY8_BITMAP, levels 0-64) darkened into the picture.
  void Blend(const std::vector<BYTE>& gray, const GLYPHMETRICS& gm, int originX, int baseline) {
    const int pitch = (static_cast<int>(gm.gmBlackBoxX) + 3) & ~3;
    uint32_t* p = bits();
    for (int row = 0; row < static_cast<int>(gm.gmBlackBoxY); ++row) {
      for (int col = 0; col < static_cast<int>(gm.gmBlackBoxX); ++col) {
        const int x = originX + gm.gmptGlyphOrigin.x + col;
        const int y = baseline - gm.gmptGlyphOrigin.y + row;
        if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
        const int level = gray[static_cast<size_t>(row) * pitch + col];
        const uint32_t shade = static_cast<uint32_t>(255 - level * 255 / 64);
        const uint32_t old = p[y * width_ + x] & 0xFF;
        const uint32_t v = shade < old ? shade : old;
        p[y * width_ + x] = v | v << 8 | v << 16;
      }
    }
  }
  // 24-bit, top-down rows padded to 4 bytes, as the demo's pictures are.
  bool WriteBmp(const std::string& path) {
    const int stride = (width_ * 3 + 3) & ~3;
    std::vector<char> rows(static_cast<size_t>(stride) * height_, 0);
    const uint32_t* p = bits();
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) std::memcpy(&rows[y * stride + x * 3], &p[y * width_ + x], 3);
    }
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width_;
    header.biHeight = -height_;
    header.biPlanes = 1;
    header.biBitCount = 24;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(rows.size());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
    return static_cast<bool>(out);
  }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr, oldFont_ = nullptr;
  uint32_t* bits_ = nullptr;
};

// The first differing pixel as "(x, y)", or "" when the pictures are equal.
std::string FirstDifference(Picture& a, Picture& b) {
  const uint32_t* p = a.bits();
  const uint32_t* q = b.bits();
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if ((p[y * a.width() + x] & 0xFFFFFF) != (q[y * a.width() + x] & 0xFFFFFF)) {
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  }
  return "";
}

const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// Draws one glyph the way an engine with its own renderer does; returns its advance.
template <typename Outline>
int DrawGlyph(Picture& picture, int x, int baseline, Outline outline) {
  GLYPHMETRICS gm = {};
  const DWORD size = outline(&gm, 0, nullptr);
  if (size == GDI_ERROR) return 0;
  std::vector<BYTE> gray(size ? size : 1);
  if (size && outline(&gm, size, gray.data()) != GDI_ERROR) picture.Blend(gray, gm, x, baseline);
  return gm.gmCellIncX;
}

struct Line {
  std::string bytes;      // the encoded script's line
  std::wstring original;  // the translation's line
};

int Baseline(Picture& picture) {
  TEXTMETRICW metrics = {};
  GetTextMetricsW(picture.dc(), &metrics);
  return kY + metrics.tmAscent;
}

// The wide calls, drawing a line that the engine converted or the original.
void TextOutLine(Picture& p, const std::wstring& text) {
  TextOutW(p.dc(), kX, kY, text.data(), static_cast<int>(text.size()));
}

void GlyphOutlines(Picture& p, const std::wstring& text) {
  int x = kX;
  const int baseline = Baseline(p);
  for (wchar_t c : text) {
    x += DrawGlyph(p, x, baseline, [&](GLYPHMETRICS* gm, DWORD size, void* buffer) {
      return GetGlyphOutlineW(p.dc(), c, GGO_GRAY8_BITMAP, gm, size, buffer, &kIdentity);
    });
  }
}

// Every character the same advance: one character must stay one character.
void ExtTextOutPitched(Picture& p, const std::wstring& text) {
  const std::vector<INT> dx(text.size(), 2 * kHalfPitch);
  ExtTextOutW(p.dc(), kX, kY, 0, nullptr, text.data(), static_cast<UINT>(text.size()), dx.data());
}

void DrawTextWrapped(Picture& p, const std::wstring& text) {
  RECT rect = kWrapRect;
  DrawTextW(p.dc(), text.data(), static_cast<int>(text.size()), &rect,
            DT_WORDBREAK | DT_LEFT | DT_TOP | DT_NOPREFIX);
}

// The engine's conversions of a line to UTF-16 (empty when one fails).
using Conversion = std::wstring (*)(const std::string& bytes);
using MultiByteToWideCharCall = decltype(&MultiByteToWideChar);

std::wstring Converted932(MultiByteToWideCharCall convert, const std::string& bytes) {
  const int length = static_cast<int>(bytes.size());
  const int n = convert(932, 0, bytes.data(), length, nullptr, 0);
  std::wstring wide(n > 0 ? n : 0, L'\0');
  if (n > 0) convert(932, 0, bytes.data(), length, &wide[0], n);
  return wide;
}

// Through the engine's import table, where the library sees it.
std::wstring ConvertedByImport(const std::string& bytes) {
  return Converted932(MultiByteToWideChar, bytes);
}

// Some engine libraries look up every system function so.
std::wstring ConvertedByLookup(const std::string& bytes) {
  static const auto convert = reinterpret_cast<MultiByteToWideCharCall>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "MultiByteToWideChar")));
  return convert ? Converted932(convert, bytes) : std::wstring();
}

// The system's msvcrt.dll, whatever C runtime the engine was built with. Its
// mbstowcs converts in the runtime's locale, which a Japanese engine sets to
// code page 932 first; inside, it calls MultiByteToWideChar itself.
std::wstring ConvertedByMsvcrt(const std::string& bytes) {
  using SetLocale = char*(__cdecl*)(int, const char*);
  using MbsToWcs = size_t(__cdecl*)(wchar_t*, const char*, size_t);
  static const HMODULE msvcrt = LoadLibraryA("msvcrt.dll");
  static const auto mbsToWcs = reinterpret_cast<MbsToWcs>(
      reinterpret_cast<void*>(GetProcAddress(msvcrt, "mbstowcs")));
  static const bool japanese = [] {
    const auto setLocale = reinterpret_cast<SetLocale>(
        reinterpret_cast<void*>(GetProcAddress(msvcrt, "setlocale")));
    const bool set = mbsToWcs && setLocale && setLocale(LC_ALL, ".932");
    if (!set) std::printf("msvcrt.dll: no mbstowcs in locale .932\n");
    return set;
  }();
  if (!japanese) return std::wstring();
  std::wstring wide(bytes.size() + 1, L'\0');
  const size_t n = mbsToWcs(&wide[0], bytes.c_str(), wide.size());
  wide.resize(n == static_cast<size_t>(-1) ? 0 : n);
  return wide;
}

// The conversion library, loaded by path from a folder below the engine's:
// a DLL outside the game's folder.
constexpr char kConvertLibrary[] = "convert\\engine_convert.dll";

std::wstring ConvertedOutside(const std::string& bytes) {
  using Convert = int (*)(const char*, int, wchar_t*, int);
  static const Convert convert = [] {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.resize(folder.rfind('\\') + 1);
    const HMODULE library = LoadLibraryA((folder + kConvertLibrary).c_str());
    const FARPROC found = library ? GetProcAddress(library, "ConvertShiftJis") : nullptr;
    if (!found) std::printf("cannot load %s\n", kConvertLibrary);
    return reinterpret_cast<Convert>(reinterpret_cast<void*>(found));
  }();
  if (!convert) return std::wstring();
  std::wstring wide(bytes.size(), L'\0');  // never more characters than bytes
  const int n = convert(bytes.data(), static_cast<int>(bytes.size()), &wide[0],
                        static_cast<int>(wide.size()));
  wide.resize(n > 0 ? n : 0);
  return wide;
}

// One way of showing a line: the engine's way and the reference. The ways
// that convert the line first name their conversion, so that first-pixels.txt
// can say where it departs from the original.
struct Way {
  const char* name;
  int height;
  void (*game)(Picture&, const Line&);
  void (*reference)(Picture&, const Line&);
  Conversion conversion;
};

const Way kWays[] = {
    {"TextOutA per character, advancing by GetTextExtentPoint32A", kLineHeight,
     [](Picture& p, const Line& line) {
       int x = kX;
       for (const std::string& c : Characters(line.bytes)) {
         TextOutA(p.dc(), x, kY, c.data(), static_cast<int>(c.size()));
         SIZE size = {};
         GetTextExtentPoint32A(p.dc(), c.data(), static_cast<int>(c.size()), &size);
         x += size.cx;
       }
     },
     [](Picture& p, const Line& line) { TextOutLine(p, line.original); }, nullptr},
    {"GetGlyphOutlineA per character, its gray bitmap copied", kLineHeight,
     [](Picture& p, const Line& line) {
       int x = kX;
       const int baseline = Baseline(p);
       for (const std::string& c : Characters(line.bytes)) {
         const UINT code = c.size() == 2 ? (static_cast<unsigned char>(c[0]) << 8 |
                                            static_cast<unsigned char>(c[1]))
                                         : static_cast<unsigned char>(c[0]);
         x += DrawGlyph(p, x, baseline, [&](GLYPHMETRICS* gm, DWORD size, void* buffer) {
           return GetGlyphOutlineA(p.dc(), code, GGO_GRAY8_BITMAP, gm, size, buffer, &kIdentity);
         });
       }
     },
     [](Picture& p, const Line& line) { GlyphOutlines(p, line.original); }, nullptr},
    {"MultiByteToWideChar(932) of the line, then TextOutW", kLineHeight,
     [](Picture& p, const Line& line) { TextOutLine(p, ConvertedByImport(line.bytes)); },
     [](Picture& p, const Line& line) { TextOutLine(p, line.original); }, ConvertedByImport},
    {"ExtTextOutA with lpDx, the same advance for every byte", kLineHeight,
     [](Picture& p, const Line& line) {
       const std::vector<INT> dx(line.bytes.size(), kHalfPitch);
       ExtTextOutA(p.dc(), kX, kY, 0, nullptr, line.bytes.data(),
                   static_cast<UINT>(line.bytes.size()), dx.data());
     },
     [](Picture& p, const Line& line) {
       // A character takes the pitch of as many bytes as the script gives it.
       std::vector<INT> dx;
       for (const std::string& c : Characters(line.bytes)) {
         dx.push_back(kHalfPitch * static_cast<int>(c.size()));
       }
       ExtTextOutW(p.dc(), kX, kY, 0, nullptr, line.original.data(),
                   static_cast<UINT>(line.original.size()), dx.data());
     },
     nullptr},
    {"DrawTextA of the whole line, word-wrapped", kWrapHeight,
     [](Picture& p, const Line& line) {
       RECT rect = kWrapRect;
       DrawTextA(p.dc(), line.bytes.data(), static_cast<int>(line.bytes.size()), &rect,
                 DT_WORDBREAK | DT_LEFT | DT_TOP | DT_NOPREFIX);
     },
     [](Picture& p, const Line& line) { DrawTextWrapped(p, line.original); }, nullptr},
    {"MultiByteToWideChar(932) found by GetProcAddress, then TextOutW", kLineHeight,
     [](Picture& p, const Line& line) { TextOutLine(p, ConvertedByLookup(line.bytes)); },
     [](Picture& p, const Line& line) { TextOutLine(p, line.original); }, ConvertedByLookup},
    {"mbstowcs of msvcrt.dll in locale .932, then ExtTextOutW with lpDx", kLineHeight,
     [](Picture& p, const Line& line) { ExtTextOutPitched(p, ConvertedByMsvcrt(line.bytes)); },
     [](Picture& p, const Line& line) { ExtTextOutPitched(p, line.original); }, ConvertedByMsvcrt},
    {"MultiByteToWideChar(932) in a DLL outside the game's folder, then GetGlyphOutlineW",
     kLineHeight,
     [](Picture& p, const Line& line) { GlyphOutlines(p, ConvertedOutside(line.bytes)); },
     [](Picture& p, const Line& line) { GlyphOutlines(p, line.original); }, ConvertedOutside},
    {"MultiByteToWideChar(932) in a DLL outside the game's folder, then DrawTextW", kWrapHeight,
     [](Picture& p, const Line& line) { DrawTextWrapped(p, ConvertedOutside(line.bytes)); },
     [](Picture& p, const Line& line) { DrawTextWrapped(p, line.original); }, ConvertedOutside},
};

// Where a conversion first departs from the original line.
std::string Departure(const std::wstring& converted, const std::wstring& original) {
  size_t i = 0;
  while (i < converted.size() && i < original.size() && converted[i] == original[i]) ++i;
  char text[120];
  if (i == converted.size() && i == original.size()) {
    return "the conversion gives the original line";
  } else if (i == converted.size()) {
    std::snprintf(text, sizeof text, "the conversion ends before character %zu (U+%04X)", i + 1,
                  static_cast<unsigned>(original[i]));
  } else if (i == original.size()) {
    std::snprintf(text, sizeof text, "the conversion goes on past the line's end (U+%04X)",
                  static_cast<unsigned>(converted[i]));
  } else {
    std::snprintf(text, sizeof text, "the conversion gives U+%04X for character %zu (U+%04X)",
                  static_cast<unsigned>(converted[i]), i + 1, static_cast<unsigned>(original[i]));
  }
  return text;
}

bool ReadAll(const char* path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef TF_ENGINE_LINKED
  TypeFerryStratmessage();
#endif
  _setmode(_fileno(stdout), _O_BINARY);  // lines end in \n, as the stand-in game's
  if (argc != 3 && argc != 4) {
    std::printf("usage: engine SCRIPT ORIGINAL [PICTURE.bmp]\n");
    return 2;
  }
  std::string script, original;
  if (!ReadAll(argv[1], &script) || !ReadAll(argv[2], &original)) {
    std::printf("cannot read %s or %s\n", argv[1], argv[2]);
    return 3;
  }
  const std::vector<std::string> encoded = Lines(script);
  const std::vector<std::string> translated = Lines(original);
  if (encoded.size() != translated.size()) {
    std::printf("%zu script lines, %zu original lines\n", encoded.size(), translated.size());
    return 3;
  }
  std::vector<Line> lines;
  for (size_t i = 0; i < encoded.size(); ++i) lines.push_back({encoded[i], Wide(translated[i])});

  HFONT font = CreateFontA(-kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                           DEFAULT_PITCH, "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E");
  FILE* pixels = std::fopen("first-pixels.txt", "w");
  for (const Way& way : kWays) {
    Picture game(font, kWidth, way.height), reference(font, kWidth, way.height);
    std::string verdict = "same", pixel;
    for (size_t i = 0; i < lines.size() && verdict == "same"; ++i) {
      game.Clear();
      reference.Clear();
      way.game(game, lines[i]);
      way.reference(reference, lines[i]);
      if (reference.Blank()) {
        verdict = "the reference of line " + std::to_string(i + 1) + " is blank";
      } else if (const std::string at = FirstDifference(game, reference); !at.empty()) {
        verdict = "line " + std::to_string(i + 1) + " differs";
        pixel = "line " + std::to_string(i + 1) + ", first differing pixel " + at;
        if (way.conversion) {
          pixel += "; " + Departure(way.conversion(lines[i].bytes), lines[i].original);
        }
      }
    }
    std::printf("%s: %s\n", way.name, verdict.c_str());
    if (pixels && !pixel.empty()) std::fprintf(pixels, "%s: %s\n", way.name, pixel.c_str());
  }
  if (argc == 4) {
    Picture typewriter(font, kWidth, kLineHeight);
    kWays[0].game(typewriter, lines[0]);
    if (!typewriter.WriteBmp(argv[3])) std::printf("cannot write %s\n", argv[3]);
  }
  if (pixels) std::fclose(pixels);
  std::fflush(stdout);
  DeleteObject(font);
  return 0;
}
