#include <windows.h>

#include <cwchar>
#include <string_view>

#include "tools/font_coverage.h"
#include "tools/tool_text_win.h"

namespace fontfile {

namespace {

bool ContainsWord(const std::string& style, const char* word) {
  return style.find(word) != std::string::npos;
}

// The face GDI chose, by any of its names: a localized system may report
// the family in its own language.
bool IsFace(HDC dc, const FontFace& face) {
  wchar_t chosen[LF_FACESIZE] = {};
  if (GetTextFaceW(dc, LF_FACESIZE, chosen) == 0) return false;
  for (const auto* names : {&face.families, &face.fullNames}) {
    for (const std::string& known : *names) {
      if (CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, chosen, -1,
                         WideFromUtf8(known).c_str(), -1) == CSTR_EQUAL) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

// The file is added for this process alone, as the library adds
// FONTFILENAME, and the face is asked for by its family name with the
// weight and slant its style names; GDI must then report that face.
bool SystemFaceLacks(const std::string& path, const std::string& bytes, const FontFace& face,
                     const std::vector<char32_t>& wanted, std::vector<char32_t>* lacking,
                     FaceCodePages* codePages) {
  const std::wstring file = WideFromUtf8(path);
  const std::wstring family = WideFromUtf8(face.family);
  if (family.empty() || family.size() >= LF_FACESIZE) return false;
  if (AddFontResourceExW(file.c_str(), FR_PRIVATE, nullptr) == 0) return false;
  LOGFONTW request = {};
  request.lfHeight = -16;
  request.lfWeight = ContainsWord(face.style, "Bold") ? FW_BOLD : FW_NORMAL;
  request.lfItalic = ContainsWord(face.style, "Italic") || ContainsWord(face.style, "Oblique");
  request.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(request.lfFaceName, family.c_str(), LF_FACESIZE - 1);
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontIndirectW(&request);
  HGDIOBJ old = SelectObject(dc, font);
  const bool ok = IsFace(dc, face);
  if (ok) {
    // One glyph per UTF-16 unit: the characters beyond U+FFFF are looked up
    // in the face's own 32-bit character map instead.
    std::wstring units;
    for (char32_t c : wanted) units.push_back(c > 0xFFFF ? L'?' : static_cast<wchar_t>(c));
    std::vector<WORD> glyphs(units.size() + 1, 0xFFFF);
    const bool asked =
        units.empty() || GetGlyphIndicesW(dc, units.c_str(), static_cast<int>(units.size()),
                                          glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) ==
                             static_cast<DWORD>(units.size());
    FONTSIGNATURE signature = {};
    GetTextCharsetInfo(dc, &signature, 0);
    if (signature.fsCsb[0] != 0) {
      codePages->known = true;
      codePages->range1 = signature.fsCsb[0];
    }
    for (size_t i = 0; i < wanted.size(); ++i) {
      const bool has = wanted[i] > 0xFFFF ? FaceMapsSupplementary(bytes, face.index, wanted[i])
                                          : asked && glyphs[i] != 0xFFFF;
      if (!has) lacking->push_back(wanted[i]);
    }
  }
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  RemoveFontResourceExW(file.c_str(), FR_PRIVATE, nullptr);
  return ok;
}

}  // namespace fontfile
