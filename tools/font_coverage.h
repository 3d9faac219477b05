#pragma once
// Which characters a font file lacks, as the system that draws them sees it:
// FreeType natively, GDI in the Windows build (the file added for this
// process alone, as the library adds FONTFILENAME). Shared by
// typeferry-text check and typeferry-check.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/font_faces.h"

namespace fontfile {

enum class CoverageStatus {
  Ok,
  CannotRead,  // no such file, or not readable
  NotAFont,    // not a TrueType/OpenType font or collection the system can open
  NoSuchFace,  // the selector names no face of the file
};

// The code pages a face declares (its OS/2 table's ulCodePageRange1), which
// GDI's font mapper weighs against a font's character set.
struct FaceCodePages {
  bool known = false;   // false: no OS/2 table that declares them
  uint32_t range1 = 0;  // bit 17: 932, 18: 936, 20: 950
  bool Declares(unsigned codePage) const;
};

struct FaceCoverage {
  FontFace face;
  std::vector<char32_t> lacking;  // in the order asked
  FaceCodePages codePages;
};

struct FontCoverage {
  CoverageStatus status = CoverageStatus::Ok;
  std::vector<FontFace> faces;          // every face of the file
  std::vector<FaceCoverage> selected;   // the faces asked for
};

// The characters of `wanted` that each face the selector names lacks
// (`selector` as SelectFaces takes it: empty for every face).
FontCoverage CheckFontCoverage(const std::string& path, const std::string& selector,
                               const std::vector<char32_t>& wanted);

// The system's part (font_coverage_freetype / _win): the characters of
// `wanted` one face lacks and the code pages it declares; false when the
// system cannot open that face.
bool SystemFaceLacks(const std::string& path, const std::string& bytes, const FontFace& face,
                     const std::vector<char32_t>& wanted, std::vector<char32_t>* lacking,
                     FaceCodePages* codePages);

}  // namespace fontfile
