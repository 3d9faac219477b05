/*
 * Reports which wanted characters each selected face of a font file lacks. The file is read, its
 * faces are listed, the selector picks some, and the platform's SystemFaceLacks checks each in
 * turn. Each early failure returns only its status; `faces` stays filled after a later failure.
 */
#include "tools/font_coverage.h"

#include "tools/tool_io.h"

namespace fontfile {

FontCoverage CheckFontCoverage(const std::string& path, const std::string& selector,
                               const std::vector<char32_t>& wanted) {
  FontCoverage coverage;
  std::string bytes;
  if (toolio::ReadWholeFile(path, &bytes) != toolio::FileRead::Ok) {
    coverage.status = CoverageStatus::CannotRead;
    return coverage;
  }
  coverage.faces = ReadFontFaces(bytes);
  if (coverage.faces.empty()) {
    coverage.status = CoverageStatus::NotAFont;
    return coverage;
  }
  const std::vector<FontFace> chosen = SelectFaces(coverage.faces, selector);
  if (chosen.empty()) {
    coverage.status = CoverageStatus::NoSuchFace;
    return coverage;
  }
  for (const FontFace& face : chosen) {
    FaceCoverage checked{face, {}, {}};
    if (!SystemFaceLacks(path, bytes, face, wanted, &checked.lacking, &checked.codePages)) {
      coverage.status = CoverageStatus::NotAFont;
      // One face the system cannot open discards all earlier results, so callers never get a
      // partial list.
      coverage.selected.clear();
      return coverage;
    }
    coverage.selected.push_back(std::move(checked));
  }
  return coverage;
}

bool FaceCodePages::Declares(unsigned codePage) const {
  int bit = -1;
  switch (codePage) {
    case 1252: bit = 0; break;
    case 932: bit = 17; break;
    case 936: bit = 18; break;
    case 949: bit = 19; break;
    case 950: bit = 20; break;
    // Code pages outside these five give false even when range1 is known; for example, range1
    // 0x00040001 declares 1252 and 936.
    default: return false;
  }
  return ((range1 >> bit) & 1u) != 0;
}

}  // namespace fontfile
