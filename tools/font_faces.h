#pragma once
// What a font file holds, read from its own bytes: the faces of a TrueType or
// OpenType font or collection (.ttf, .otf, .ttc) with their names. Shared by
// typeferry-text check and typeferry-check; no platform code here.

#include <string>
#include <string_view>
#include <vector>

namespace fontfile {

struct FontFace {
  int index = 0;                   // in the file: 0 for a single font
  std::string family;              // UTF-8, the English family name when the file has one
  std::string style;               // its subfamily: "Regular", "Bold", ...
  std::vector<std::string> families;   // every family name, in every language
  std::vector<std::string> fullNames;  // every full name, in every language
};

// The faces of the file, in file order; empty when the bytes are no
// TrueType or OpenType font.
std::vector<FontFace> ReadFontFaces(std::string_view bytes);

// The faces a selector names: its index ("1"), else the faces with that
// family name, else those with that full name (letter case aside, any
// language); every face when the selector is empty. Empty when it names
// none.
std::vector<FontFace> SelectFaces(const std::vector<FontFace>& faces, const std::string& selector);

// Whether the face maps a character beyond U+FFFF in its 32-bit character
// map (cmap format 12), for systems whose calls only take UTF-16 units.
bool FaceMapsSupplementary(std::string_view bytes, int faceIndex, char32_t c);

}  // namespace fontfile
