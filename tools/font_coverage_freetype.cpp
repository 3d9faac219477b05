#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "tools/font_coverage.h"

namespace fontfile {

bool SystemFaceLacks(const std::string&, const std::string& bytes, const FontFace& face,
                     const std::vector<char32_t>& wanted, std::vector<char32_t>* lacking,
                     FaceCodePages* codePages) {
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face ftFace;
  bool ok = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                               static_cast<FT_Long>(bytes.size()), face.index, &ftFace) == 0;
  if (ok) {
    // A face without a Unicode map (a symbol font) maps none of them.
    const bool unicode = FT_Select_Charmap(ftFace, FT_ENCODING_UNICODE) == 0;
    for (char32_t c : wanted) {
      if (!unicode || FT_Get_Char_Index(ftFace, c) == 0) lacking->push_back(c);
    }
    // Version 0 of the OS/2 table has no code-page fields.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ftFace, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->version >= 1) {
      codePages->known = true;
      codePages->range1 = static_cast<uint32_t>(os2->ulCodePageRange1);
    }
    FT_Done_Face(ftFace);
  }
  FT_Done_FreeType(library);
  return ok;
}

}  // namespace fontfile
