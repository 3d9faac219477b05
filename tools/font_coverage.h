#pragma once
// Which characters a font file lacks, as the system that draws them sees it:
// FreeType natively, GDI in the Windows build (the file added for this
// process alone, as the library adds FONTFILENAME). Shared by
// typeferry-text check and typeferry-check.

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

struct FaceCoverage {
  FontFace face;
  std::vector<char32_t> lacking;  // in the order asked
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
// `wanted` one face lacks; false when the system cannot open that face.
bool SystemFaceLacks(const std::string& path, const std::string& bytes, const FontFace& face,
                     const std::vector<char32_t>& wanted, std::vector<char32_t>* lacking);

}  // namespace fontfile
