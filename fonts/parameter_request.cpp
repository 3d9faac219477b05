#include "fonts/parameter_request.h"

#include "fonts/font_fields.h"
#include "settings/code_pages.h"
#include "settings/hook_ini.h"
#include "settings/ini_settings.h"

namespace {

const char kFont[] = "FONT";
// How an absent face shows in the request log (the C library's "%s" of a
// null pointer is not defined).
const char kNoFace[] = "(null)";

// The game's narrow face is in its ANSI code page.
void LogRequest(const FontRequest& r, unsigned ansiCodePage, FontLog* log) {
  AppendFormat(log, "Create font info:\ncHeight: %d\ncWidth: %d\ncWeight: %d\npszFaceName: ",
               r.cHeight, r.cWidth, r.cWeight);
  if (r.pszFaceName) {
    AppendText(log, r.pszFaceName, ansiCodePage);
  } else {
    *log += kNoFace;
  }
  AppendFormat(log, "\niOutPrecision: %d\niPitchAndFamily: %d\n\n",
               static_cast<int32_t>(r.iOutPrecision), static_cast<int32_t>(r.iPitchAndFamily));
}

void LogRequest(const FontRequestW& r, unsigned, FontLog* log) {
  AppendFormat(log, "CreateFontW info:\ncHeight: %d\ncWidth: %d\ncWeight: %d\npszFaceName: ",
               r.cHeight, r.cWidth, r.cWeight);
  if (r.pszFaceName) {
    AppendWide(log, r.pszFaceName);
  } else {
    *log += kNoFace;
  }
  AppendFormat(log, "\niOutPrecision: %d\niPitchAndFamily: %d\n\n",
               static_cast<int32_t>(r.iOutPrecision), static_cast<int32_t>(r.iPitchAndFamily));
}

// The narrow hook passes the GBK bytes as they are.
std::string ReplaceFace(const std::string& value, FontLog* log, const char*) {
  *log += "Try to use font ";
  AppendText(log, value, kCodePageGbk);
  *log += ".\n";
  return FitNarrowFace(value, kRequestFaceMax);
}

// The wide hook reads the same bytes as Shift-JIS.
std::u16string ReplaceFace(const std::string& value, FontLog* log, const char16_t*) {
  const std::u16string face = ShiftJisToWide(value.data(), value.size());
  *log += "Try to use font ";
  AppendWide(log, face);
  *log += ".\n";
  return FitWideFace(face, kRequestFaceMax);
}

template <class Char>
BasicFontDecision<Char> Rewrite(const BasicFontRequest<Char>& request,
                                const IniSettings& settings,
                                const SettingsSource& readConditions, unsigned ansiCodePage) {
  BasicFontDecision<Char> decision;
  decision.request = request;
  FontLog* log = &decision.log;
  if (SwitchOn(settings, kFont, "PRINTINFO")) LogRequest(request, ansiCodePage, log);

  decision.condition = CheckFontConditions(settings, readConditions, request.cHeight,
                                           request.cWidth, request.cWeight, request.pszFaceName,
                                           log);
  if (decision.condition == ConditionVerdict::NotMatched) return decision;

  decision.changed = true;
  BasicFontRequest<Char>& out = decision.request;
  if (SwitchOn(settings, kFont, "CHANGEFONT")) {
    decision.replacedFace =
        ReplaceFace(settings.GetString(kFont, "FONTNAME", ""), log, request.pszFaceName);
  }
  if (SwitchOn(settings, kFont, "CHANGECHARSET")) {
    out.iCharSet = kGbkCharSet;
    *log += "Change Charset sucess!\n";
  }
  *log += "Change Font: Sucessful!\n\n";

  const int32_t heightScale = settings.GetInt(kFont, "HeightScaleFactor", 100);
  const int32_t widthScale = settings.GetInt(kFont, "WidthScaleFactor", 100);
  out.cWeight = settings.GetInt(kFont, "cWeight", request.cWeight);
  // rotate turns the escapement only; the orientation stays the caller's.
  out.cEscapement = settings.GetInt(kFont, "rotate", request.cEscapement);
  out.cHeight = ScaleFontValue(request.cHeight, heightScale, 100);
  out.cWidth = ScaleFontValue(request.cWidth, widthScale, 100);
  return decision;
}

}  // namespace

FontDecision RewriteFontRequest(const FontRequest& request, const IniSettings& settings,
                                const SettingsSource& readConditions, unsigned ansiCodePage) {
  return Rewrite(request, settings, readConditions, ansiCodePage);
}

FontDecisionW RewriteFontRequest(const FontRequestW& request, const IniSettings& settings,
                                 const SettingsSource& readConditions) {
  return Rewrite(request, settings, readConditions, 0);
}

void AppendCreatedFace(FontLog* log, const std::u16string& face) {
  *log += "The font is ";
  AppendWide(log, face);
  *log += " now.\n\n";
}
