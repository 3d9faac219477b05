#pragma once
// A white 32-bit memory picture with WenQuanYi Micro Hei selected, for the
// text commands that weigh a call against another by its pixels. The font
// file must be added first (wqy-microhei.ttc in the current folder).

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class TextPicture {
 public:
  explicit TextPicture(BYTE charset = SHIFTJIS_CHARSET) {
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                               nullptr, 0);
    SelectObject(dc_, bitmap_);
    font_ = CreateFontW(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, charset, 0, 0,
                        ANTIALIASED_QUALITY, 0, L"WenQuanYi Micro Hei");
    SelectObject(dc_, font_);
    SetBkMode(dc_, TRANSPARENT);
  }
  TextPicture(const TextPicture&) = delete;
  TextPicture& operator=(const TextPicture&) = delete;
  ~TextPicture() {
    DeleteDC(dc_);
    DeleteObject(bitmap_);
    DeleteObject(font_);
  }
  HDC dc() const { return dc_; }
  // What was drawn since the last Take; the picture is white again.
  std::vector<uint32_t> Take() {
    GdiFlush();
    std::vector<uint32_t> pixels(bits_, bits_ + kWidth * kHeight);
    std::fill(bits_, bits_ + kWidth * kHeight, 0xFFFFFFFF);
    return pixels;
  }

 private:
  static constexpr int kWidth = 400, kHeight = 60;
  HDC dc_;
  HBITMAP bitmap_;
  HFONT font_;
  uint32_t* bits_ = nullptr;
};

inline std::string Numbers(const std::vector<int>& values) {
  std::string text;
  for (int v : values) text += (text.empty() ? "" : " ") + std::to_string(v);
  return text;
}

}  // namespace game
