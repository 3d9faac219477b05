/*
 * Decides which Japanese faces the enumeration hooks add to a game's font enumeration, and runs
 * one enumeration as the system's pass followed by the added faces. The face table is built once,
 * with the "@" vertical form of each name, and faces compare with ASCII case folded only. A
 * thread-local flag, set by the outermost FontEnumerationGuard and cleared around the game's
 * callback, lets enumerations nested in the system's own work pass through.
 */
#include "fonts/japanese_faces.h"

#include <algorithm>

#include "fonts/font_settings.h"
#include "settings/hook_ini.h"

namespace {

// The faces as Japanese Windows names them, then as the others do.
const char16_t* const kHorizontalFaces[] = {
    u"ＭＳ ゴシック", u"ＭＳ 明朝",  u"ＭＳ Ｐゴシック", u"ＭＳ Ｐ明朝", u"MS UI Gothic",
    u"MS Gothic",     u"MS Mincho", u"MS PGothic",     u"MS PMincho",
};

// Only A to Z fold; full-width letters such as those in "ＭＳ" must match exactly.
char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; }

// The lengths are compared first, so std::equal never reads past the end of b.
bool SameFace(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char16_t x, char16_t y) { return FoldAscii(x) == FoldAscii(y); });
}

bool Reported(const std::vector<std::u16string>& faces, const std::u16string& face) {
  return std::any_of(faces.begin(), faces.end(),
                     [&](const std::u16string& f) { return SameFace(f, face); });
}

// Per thread, so an enumeration on one thread never makes another thread's hooks pass through.
thread_local bool t_inEnumeration = false;

}  // namespace

const std::vector<std::u16string>& ReportedJapaneseFaces() {
  // Built on first use, once even with several threads. From nine names the table holds eighteen
  // faces: the nine horizontal ones, then their nine "@" forms in the same order.
  static const std::vector<std::u16string> kFaces = [] {
    std::vector<std::u16string> faces;
    for (const char16_t* face : kHorizontalFaces) faces.emplace_back(face);
    for (const char16_t* face : kHorizontalFaces) faces.push_back(u"@" + std::u16string(face));
    return faces;
  }();
  return kFaces;
}

std::optional<std::u16string> ReportedJapaneseFace(const std::u16string& face) {
  for (const std::u16string& f : ReportedJapaneseFaces()) {
    // Returns the table's spelling, so "ms gothic" comes back as "MS Gothic".
    if (SameFace(f, face)) return f;
  }
  return std::nullopt;
}

bool ReportsJapaneseFaces(const FontSettings& font) { return font.changeFace; }

bool CreateFontChangesFace(const FontView& view, const std::u16string& face) {
  if (!ReportsJapaneseFaces(view.font)) return false;
  // Without the conditional test every face changes. With it, the comparisons are exact, without
  // SameFace's case folding; a wanted name of "-1" accepts any face.
  if (!view.font.conditional) return true;
  const FontConditions& c = view.conditions;
  return (c.wantedWide == u"-1" || c.wantedWide == face) && c.excludedWide != face;
}

std::vector<std::u16string> JapaneseFacesToAdd(const FaceEnumeration& request,
                                               const std::vector<std::u16string>& systemFaces) {
  // A request without a charset, from the older calls, counts as every character set.
  if (request.hasCharset && request.charset != kDefaultCharset &&
      request.charset != kShiftJisCharset) {
    return {};
  }
  if (!request.face.empty()) {
    const std::optional<std::u16string> face = ReportedJapaneseFace(request.face);
    // Any face the system gave for the name (a substitute it reports under
    // the asked name included) means the game finds what it asked for.
    if (!face || !systemFaces.empty()) return {};
    return {*face};
  }
  // For an enumeration of every face, each table face missing from the system's list is added, so
  // an empty system list adds all eighteen.
  std::vector<std::u16string> faces;
  for (const std::u16string& face : ReportedJapaneseFaces()) {
    if (!Reported(systemFaces, face)) faces.push_back(face);
  }
  return faces;
}

int EnumerateWithJapaneseFaces(
    const FaceEnumeration& request, const FontView& view,
    const std::function<SystemEnumeration()>& system,
    const std::function<std::optional<int>(const std::u16string&)>& reportFace) {
  const SystemEnumeration pass = system();
  if (!ReportsJapaneseFaces(view.font) || pass.stopped) return pass.result;
  int result = pass.result;
  // A face whose CreateFont would not be changed is skipped, so the game is only offered faces it
  // then really gets.
  for (const std::u16string& face : JapaneseFacesToAdd(request, pass.faces)) {
    if (!CreateFontChangesFace(view, face)) continue;
    const std::optional<int> answer = reportFace(face);
    if (!answer) continue;
    result = *answer;
    // A callback result of 0 ends the enumeration as the system's own would; otherwise the last
    // answer becomes the return value.
    if (result == 0) break;
  }
  return result;
}

// Inside a read of hook.ini the call comes from the missing-file box.
FontEnumerationGuard::FontEnumerationGuard()
    : outermost_(!t_inEnumeration && !InsideHookIniLoad()) {
  // Only the outermost guard sets the flag, so only its destructor clears it. A nested guard, or
  // one made while hook.ini is loading, leaves the flag alone and reports itself as not outermost.
  if (outermost_) t_inEnumeration = true;
}

FontEnumerationGuard::~FontEnumerationGuard() {
  if (outermost_) t_inEnumeration = false;
}

// Saves and clears the flag, so hooks entered from the game's callback count as outermost; the
// destructor restores the saved value, which also keeps nested callbacks correct.
FontEnumerationGuard::GameCallback::GameCallback() : wasInside_(t_inEnumeration) {
  t_inEnumeration = false;
}

FontEnumerationGuard::GameCallback::~GameCallback() { t_inEnumeration = wasInside_; }
