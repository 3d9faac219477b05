#include "fonts/font_conditions.h"

#include "settings/code_pages.h"
#include "settings/hook_ini.h"
#include "settings/ini_settings.h"

namespace {

const char kSection[] = "ConditCHANGEFONT";

struct NumberConditions {
  int32_t height, height2, height3, weight, width;
  int32_t notHeight, notWeight, notWidth;
};

NumberConditions ReadNumbers(const IniSettings& s) {
  return {s.GetInt(kSection, "CHEIGHT", -1),  s.GetInt(kSection, "CHEIGHT2", -1),
          s.GetInt(kSection, "CHEIGHT3", -1), s.GetInt(kSection, "CWEIGHT", -1),
          s.GetInt(kSection, "CWIDTH", -1),   s.GetInt(kSection, "NCHEIGHT", -1),
          s.GetInt(kSection, "NCWEIGHT", -1), s.GetInt(kSection, "NCWIDTH", -1)};
}

// The six numeric tests of the eight; the two face tests are the caller's.
bool NumbersPass(const NumberConditions& c, int32_t height, int32_t width, int32_t weight) {
  const bool heightAllowed =
      c.height == -1 || height == c.height || height == c.height2 || height == c.height3;
  const bool weightAllowed = c.weight == -1 || weight == c.weight;
  const bool widthAllowed = c.width == -1 || width == c.width;
  const bool heightKept = c.notHeight == -1 || height != c.notHeight;
  const bool weightKept = c.notWeight == -1 || weight != c.notWeight;
  const bool widthKept = c.notWidth == -1 || width != c.notWidth;
  return heightAllowed && weightAllowed && widthAllowed && heightKept && weightKept && widthKept;
}

// Condition faces are written for a Shift-JIS game: GBK settings to code page 932.
std::string ShiftJisFace(const IniSettings& s, const char* key) {
  return GbkToCodePage(s.GetString(kSection, key, "-1").c_str(), kCodePageShiftJis);
}

template <class Text>
bool FacesPass(const Text& face, const Text& wanted, const Text& excluded, const Text& minusOne) {
  const bool faceAllowed = wanted == minusOne || face == wanted;
  const bool faceKept = face != excluded;
  return faceAllowed && faceKept;
}

}  // namespace

bool MatchesFontConditions(const IniSettings& conditions, int32_t height, int32_t width,
                           int32_t weight, const char* face, FontLog* log) {
  const std::string wanted = ShiftJisFace(conditions, "FONTNAME");
  const std::string excluded = ShiftJisFace(conditions, "NFONTNAME");
  AppendText(log, wanted, kCodePageShiftJis);
  const std::string requested = face ? face : "";
  return FacesPass<std::string>(requested, wanted, excluded, "-1") &&
         NumbersPass(ReadNumbers(conditions), height, width, weight);
}

bool MatchesFontConditions(const IniSettings& conditions, int32_t height, int32_t width,
                           int32_t weight, const char16_t* face, FontLog* log) {
  const std::string wantedSjis = ShiftJisFace(conditions, "FONTNAME");
  const std::string excludedSjis = ShiftJisFace(conditions, "NFONTNAME");
  const std::u16string wanted = ShiftJisToWide(wantedSjis.data(), wantedSjis.size());
  const std::u16string excluded = ShiftJisToWide(excludedSjis.data(), excludedSjis.size());
  AppendWide(log, wanted);
  const std::u16string requested = face ? face : u"";
  return FacesPass<std::u16string>(requested, wanted, excluded, u"-1") &&
         NumbersPass(ReadNumbers(conditions), height, width, weight);
}

namespace {

template <typename Char>
ConditionVerdict CheckConditions(const IniSettings& settings, const SettingsSource& readConditions,
                                 int32_t height, int32_t width, int32_t weight, const Char* face,
                                 FontLog* log) {
  if (!SwitchOn(settings, "FONT", "ConditCHANGEFONT")) return ConditionVerdict::NotAsked;
  const HookIniSnapshot conditions = readConditions();
  if (MatchesFontConditions(SettingsOf(conditions), height, width, weight, face, log)) {
    return ConditionVerdict::Matched;
  }
  *log += "FONT NOT CHANGE!\n\n";
  return ConditionVerdict::NotMatched;
}

}  // namespace

ConditionVerdict CheckFontConditions(const IniSettings& settings,
                                     const SettingsSource& readConditions, int32_t height,
                                     int32_t width, int32_t weight, const char* face,
                                     FontLog* log) {
  return CheckConditions(settings, readConditions, height, width, weight, face, log);
}

ConditionVerdict CheckFontConditions(const IniSettings& settings,
                                     const SettingsSource& readConditions, int32_t height,
                                     int32_t width, int32_t weight, const char16_t* face,
                                     FontLog* log) {
  return CheckConditions(settings, readConditions, height, width, weight, face, log);
}
