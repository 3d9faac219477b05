// typeferry-demo.exe OUT.bmp: a window that draws Japanese and Chinese text
// with fonts it creates at start the way a game does (CreateFontA with a
// Shift-JIS face, CreateFontW), then saves what the window shows as a BMP. Whether
// TYPEFERRY.dll is in the process decides nothing here: the picture shows
// what the library did to the fonts.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 760;
constexpr int kMargin = 10;  // above the status line and below the last row
constexpr int kCaptionGap = 4;  // between a line and its caption
constexpr int kRowGap = 16;     // between a caption and the next line

struct Line {
  bool narrow;                 // CreateFontA or CreateFontW
  const char* faceA;           // Shift-JIS bytes, for CreateFontA
  const wchar_t* faceW;        // for CreateFontW
  const wchar_t* text;
};

// "ＭＳ ゴシック" in Shift-JIS, as a Japanese game passes it.
const char kGothicSjis[] = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";

const Line kLines[] = {
    {true, kGothicSjis, nullptr, L"日本語：ようこそ、冒険の世界へ。"},
    {false, nullptr, L"ＭＳ 明朝", L"简体中文：欢迎来到冒险的世界！"},
    {false, nullptr, L"ＭＳ 明朝", L"汉化补丁：开始游戏　读取存档　设置"},
};

std::wstring g_status;
// The game's fonts, made once at start as a game makes them, one per line.
HFONT g_fonts[sizeof kLines / sizeof kLines[0]];

// Where each line and its caption go: rows as tall as the font actually
// drawn (a face found in place of the one asked for may be much taller or
// shorter than the 28 pixels asked for).
struct Layout {
  int statusY = kMargin;
  int lineY[sizeof kLines / sizeof kLines[0]] = {};
  int captionY[sizeof kLines / sizeof kLines[0]] = {};
  int height = 0;
};
Layout g_layout;

int FontHeight(HDC dc, HGDIOBJ font) {
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  return metrics.tmHeight;
}

Layout MeasureRows() {
  HDC dc = CreateCompatibleDC(nullptr);
  const int caption = FontHeight(dc, GetStockObject(DEFAULT_GUI_FONT));
  Layout layout;
  int y = layout.statusY + caption + kRowGap;
  for (size_t i = 0; i < sizeof kLines / sizeof kLines[0]; ++i) {
    layout.lineY[i] = y;
    y += FontHeight(dc, g_fonts[i]) + kCaptionGap;
    layout.captionY[i] = y;
    y += caption + kRowGap;
  }
  layout.height = y - kRowGap + kMargin;
  DeleteDC(dc);
  return layout;
}

HFONT CreateGameFont(const Line& line) {
  // 28-pixel characters, Japanese character set: what the game asks for.
  if (line.narrow) {
    return CreateFontA(-28, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN,
                       line.faceA);
  }
  return CreateFontW(-28, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_ROMAN,
                     line.faceW);
}

// UTF-8, as the library writes its own lines beside them to a pipe.
std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n,
                      nullptr, nullptr);
  return out;
}

void Draw(HDC dc, bool report) {
  RECT all = {0, 0, kWidth, g_layout.height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ label = GetStockObject(DEFAULT_GUI_FONT);  // not created: never substituted
  SelectObject(dc, label);
  SetTextColor(dc, RGB(90, 90, 90));
  TextOutW(dc, 16, g_layout.statusY, g_status.c_str(), static_cast<int>(g_status.size()));
  for (size_t i = 0; i < sizeof kLines / sizeof kLines[0]; ++i) {
    const Line& line = kLines[i];
    HFONT font = g_fonts[i];
    HGDIOBJ old = SelectObject(dc, font);
    // The font as it was created (what the hooks passed on) and the face
    // that actually draws.
    LOGFONTW created = {};
    GetObjectW(font, sizeof created, &created);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SetTextColor(dc, RGB(20, 20, 60));
    TextOutW(dc, 16, g_layout.lineY[i], line.text, lstrlenW(line.text));
    SelectObject(dc, label);
    SetTextColor(dc, RGB(140, 60, 60));
    const std::wstring note = std::wstring(line.narrow ? L"CreateFontA" : L"CreateFontW") +
                              L"(\"" + (line.narrow ? L"ＭＳ ゴシック" : line.faceW) +
                              L"\", -28, charset 128) created \"" + created.lfFaceName + L"\", " +
                              std::to_wstring(created.lfHeight) + L", charset " +
                              std::to_wstring(created.lfCharSet) + L"; drawn with \"" + face +
                              L"\"";
    TextOutW(dc, 24, g_layout.captionY[i], note.c_str(), static_cast<int>(note.size()));
    if (report) std::printf("demo: %s\n", Utf8(note).c_str());
    SelectObject(dc, old);
  }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    Draw(dc, false);
    EndPaint(window, &ps);
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

bool SaveBmp(HWND window, const char* path) {
  HDC windowDc = GetDC(window);
  HDC memory = CreateCompatibleDC(windowDc);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = g_layout.height;  // bottom-up, as BMP files store rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // What the window shows; drawn again here, the same calls, if reading the
  // screen back gives nothing.
  BitBlt(memory, 0, 0, kWidth, g_layout.height, windowDc, 0, 0, SRCCOPY);
  const DWORD rowBytes = (kWidth * 3 + 3) & ~3u;
  const DWORD size = rowBytes * g_layout.height;
  bool blank = true;
  for (DWORD i = 0; i < size && blank; ++i) blank = static_cast<unsigned char*>(bits)[i] == 0;
  if (blank) Draw(memory, false);
  GdiFlush();
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + size;
  info.bmiHeader.biSizeImage = size;
  FILE* f = std::fopen(path, "wb");
  bool ok = f != nullptr;
  if (f) {
    ok = std::fwrite(&file, sizeof file, 1, f) == 1 &&
         std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f) == 1 &&
         std::fwrite(bits, size, 1, f) == 1;
    ok = std::fclose(f) == 0 && ok;
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, windowDc);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: typeferry-demo.exe OUT.bmp\n");
    return 2;
  }
  const bool withLibrary = GetModuleHandleW(L"TYPEFERRY.dll") != nullptr;
  g_status = withLibrary ? L"with TypeFerry (started by typeferry-launch.exe)"
                         : L"without TypeFerry";
  for (size_t i = 0; i < sizeof kLines / sizeof kLines[0]; ++i) g_fonts[i] = CreateGameFont(kLines[i]);
  g_layout = MeasureRows();
  WNDCLASSW wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"TypeFerryDemo";
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  RegisterClassW(&wc);
  RECT frame = {0, 0, kWidth, g_layout.height};
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"ゲーム", WS_OVERLAPPEDWINDOW, 0, 0,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, wc.hInstance, nullptr);
  if (!window) {
    std::fprintf(stderr, "typeferry-demo: cannot open a window (no display?)\n");
    return 1;
  }
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  // Let the window reach the screen before it is read back.
  const DWORD until = GetTickCount() + 1500;
  MSG msg;
  while (GetTickCount() < until) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(20);
  }
  HDC dc = GetDC(window);
  Draw(dc, true);
  ReleaseDC(window, dc);
  GdiFlush();
  Sleep(300);
  const bool saved = SaveBmp(window, argv[1]);
  std::printf("demo: %s %s\n", saved ? "saved" : "could not save", argv[1]);
  std::fflush(stdout);
  DestroyWindow(window);
  for (HFONT font : g_fonts) DeleteObject(font);
  return saved ? 0 : 1;
}
