/*
 * Decides whether a font request passes the ConditCHANGEFONT tests, for narrow and wide faces
 * alike. CheckFontConditions first looks at `font.conditional`, and only then runs
 * MatchesFontConditions. That function logs the condition face, runs the two face tests, then the
 * six number tests. When they fail, CheckFontConditions adds the not-changed line. ConditionsFor
 * reads the condition table only when the tests will be asked, so an unconditional setup never
 * calls its settings source.
 */
#include "fonts/font_conditions.h"

#include <string_view>

#include "settings/hook_ini.h"

namespace {

// The six numeric tests of the eight; the two face tests are the caller's.
bool NumbersPass(const FontConditions& c, int32_t height, int32_t width, int32_t weight) {
  // The height test has three alternatives, all switched off by `height` alone. With CHEIGHT=20,
  // CHEIGHT2=24 and CHEIGHT3=-1, requests of 20 or 24 pass and 22 fails. When `height` is -1,
  // height2 and height3 are never consulted.
  const bool heightAllowed =
      c.height == -1 || height == c.height || height == c.height2 || height == c.height3;
  const bool weightAllowed = c.weight == -1 || weight == c.weight;
  const bool widthAllowed = c.width == -1 || width == c.width;
  // The exclusions pass when their key is -1 or the request differs: NCHEIGHT=20 turns away only
  // height 20.
  const bool heightKept = c.notHeight == -1 || height != c.notHeight;
  const bool weightKept = c.notWeight == -1 || weight != c.notWeight;
  const bool widthKept = c.notWidth == -1 || width != c.notWidth;
  return heightAllowed && weightAllowed && widthAllowed && heightKept && weightKept && widthKept;
}

template <class Text>
bool FacesPass(Text face, Text wanted, Text excluded, Text minusOne) {
  // Only the literal text "-1" switches the wanted test off; any other wanted face, the empty one
  // included, must equal the request exactly.
  const bool faceAllowed = wanted == minusOne || face == wanted;
  // There is no -1 switch here: a face is kept unless it equals `excluded` exactly, whatever that
  // holds.
  const bool faceKept = face != excluded;
  return faceAllowed && faceKept;
}

}  // namespace

bool MatchesFontConditions(const FontConditions& c, int32_t height, int32_t width,
                           int32_t weight, const char* face, FontLog* log) {
  *log += c.wantedLogText;
  // A null face is compared as the empty name, so it passes the wanted test only when that face is
  // "-1" or empty.
  const std::string_view requested = face ? face : "";
  // The face tests run first, and && stops there, so the numbers are checked only for a face that
  // passed. The log text was already appended, so it appears whether or not the request matches.
  return FacesPass<std::string_view>(requested, c.wanted, c.excluded, "-1") &&
         NumbersPass(c, height, width, weight);
}

bool MatchesFontConditions(const FontConditions& c, int32_t height, int32_t width,
                           int32_t weight, const char16_t* face, FontLog* log) {
  *log += c.wantedWideLogText;
  const std::u16string_view requested = face ? face : u"";
  return FacesPass<std::u16string_view>(requested, c.wantedWide, c.excludedWide, u"-1") &&
         NumbersPass(c, height, width, weight);
}

namespace {

template <typename Char>
ConditionVerdict CheckConditions(const FontSettings& font, const FontConditions& conditions,
                                 int32_t height, int32_t width, int32_t weight, const Char* face,
                                 FontLog* log) {
  // NotAsked leaves `log` untouched, unlike both other verdicts.
  if (!font.conditional) return ConditionVerdict::NotAsked;
  if (MatchesFontConditions(conditions, height, width, weight, face, log)) {
    return ConditionVerdict::Matched;
  }
  *log += "FONT NOT CHANGE!\n\n";
  return ConditionVerdict::NotMatched;
}

}  // namespace

ConditionVerdict CheckFontConditions(const FontSettings& font, const FontConditions& conditions,
                                     int32_t height, int32_t width, int32_t weight,
                                     const char* face, FontLog* log) {
  return CheckConditions(font, conditions, height, width, weight, face, log);
}

ConditionVerdict CheckFontConditions(const FontSettings& font, const FontConditions& conditions,
                                     int32_t height, int32_t width, int32_t weight,
                                     const char16_t* face, FontLog* log) {
  return CheckConditions(font, conditions, height, width, weight, face, log);
}

FontConditions ConditionsFor(const FontSettings& font, const SettingsSource& readConditions) {
  // An unconditional setup gets default conditions without `readConditions` ever being called.
  if (!font.conditional) return FontConditions();
  return ReadFontConditions(SettingsOf(readConditions()));
}
