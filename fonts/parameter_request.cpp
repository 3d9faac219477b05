/*
 * Turns one CreateFont request, narrow or wide, into a decision: a copy of the request with its
 * character set, weight, escapement and size rewritten as hook.ini asks, a replacement face,
 * whether anything changed, and the log text produced. One template does the work for both
 * character widths, while overloads of LogRequest and ReplaceFace, chosen by the face pointer's
 * type, supply the encoding-specific parts. Callers pass either a settings table read afresh on
 * each call or a cached FontView.
 */
#include "fonts/parameter_request.h"

#include "encoding/code_pages.h"
#include "fonts/font_fields.h"
#include "settings/ini_settings.h"

namespace {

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
  // The DWORD fields are cast to int32_t so they match %d in the variadic call.
  AppendFormat(log, "\niOutPrecision: %d\niPitchAndFamily: %d\n\n",
               static_cast<int32_t>(r.iOutPrecision), static_cast<int32_t>(r.iPitchAndFamily));
}

// Takes the code page only to match the narrow overload for the template; wide faces convert
// straight from UTF-16.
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
std::string ReplaceFace(const FontSettings& font, FontLog* log, const char*) {
  *log += "Try to use font ";
  *log += font.faceLogText;
  *log += ".\n";
  return FitNarrowFace(font.faceName, kRequestFaceMax);
}

// The wide hook reads the same bytes as Shift-JIS.
std::u16string ReplaceFace(const FontSettings& font, FontLog* log, const char16_t*) {
  *log += "Try to use font ";
  *log += font.faceWideLogText;
  *log += ".\n";
  return FitWideFace(font.faceWide, kRequestFaceMax);
}

// The third argument of ReplaceFace only selects the narrow or wide overload by its pointer type.
template <class Char>
BasicFontDecision<Char> Rewrite(const BasicFontRequest<Char>& request, const FontSettings& font,
                                const FontConditions& conditions, unsigned ansiCodePage) {
  BasicFontDecision<Char> decision;
  // The decision starts as an unchanged copy, so a NotMatched result returns the caller's request
  // as it was, with only the log filled.
  decision.request = request;
  FontLog* log = &decision.log;
  // One allocation for every line of a usual call, instead of one per growth.
  log->reserve(256);
  // The request is logged before the condition check, so requests that are left unchanged appear
  // in the log too.
  if (font.printInfo) LogRequest(request, ansiCodePage, log);

  decision.condition = CheckFontConditions(font, conditions, request.cHeight, request.cWidth,
                                           request.cWeight, request.pszFaceName, log);
  if (decision.condition == ConditionVerdict::NotMatched) return decision;

  // From here the request counts as changed, even when no switch below alters a field.
  decision.changed = true;
  BasicFontRequest<Char>& out = decision.request;
  // The new face is kept in decision.replacedFace; out.pszFaceName is not touched here.
  if (font.changeFace) decision.replacedFace = ReplaceFace(font, log, request.pszFaceName);
  // CHANGECHARSET wins: when it is set, TUNNEL is ignored and readsForGame stays false.
  if (font.changeCharset) {
    out.iCharSet = kGbkCharSet;
    *log += "Change Charset sucess!\n";
  } else if (font.tunnel) {
    out.iCharSet = kTunnelCharSet;
    decision.readsForGame = true;
  }
  *log += "Change Font: Sucessful!\n\n";

  out.cWeight = font.weight.value_or(request.cWeight);
  // rotate turns the escapement only; the orientation stays the caller's.
  out.cEscapement = font.escapement.value_or(request.cEscapement);
  // Both scales start from the caller's original values, as per-cent factors over 100; the
  // tenths-based ScaleFactor is not applied on this path.
  out.cHeight = ScaleFontValue(request.cHeight, font.heightScale, 100);
  out.cWidth = ScaleFontValue(request.cWidth, font.widthScale, 100);
  return decision;
}

// The FONT section is parsed from the table on every call, and the conditions come through
// ConditionsFor, which gets the parsed settings along with the source.
template <class Char>
BasicFontDecision<Char> RewriteOnTable(const BasicFontRequest<Char>& request,
                                       const IniSettings& settings,
                                       const SettingsSource& readConditions,
                                       unsigned ansiCodePage) {
  const FontSettings font = ReadFontSettings(settings);
  return Rewrite(request, font, ConditionsFor(font, readConditions), ansiCodePage);
}

}  // namespace

FontDecision RewriteFontRequest(const FontRequest& request, const IniSettings& settings,
                                const SettingsSource& readConditions, unsigned ansiCodePage) {
  return RewriteOnTable(request, settings, readConditions, ansiCodePage);
}

FontDecisionW RewriteFontRequest(const FontRequestW& request, const IniSettings& settings,
                                 const SettingsSource& readConditions) {
  // Zero is passed as the code page because the wide LogRequest does not use it.
  return RewriteOnTable(request, settings, readConditions, 0);
}

FontDecision RewriteFontRequest(const FontRequest& request, const FontView& view,
                                unsigned ansiCodePage) {
  return Rewrite(request, view.font, view.conditions, ansiCodePage);
}

FontDecisionW RewriteFontRequest(const FontRequestW& request, const FontView& view) {
  return Rewrite(request, view.font, view.conditions, 0);
}

// Logs the face a created font ended up with, its character set as an unsigned number and the face
// GDI selected, converting both UTF-16 names to UTF-8.
void AppendCreatedFace(FontLog* log, const std::u16string& face, uint32_t charset,
                       const std::u16string& selected) {
  *log += "The font is ";
  AppendWide(log, face);
  AppendFormat(log, " now.\n\nCharacter set %u; GDI selected ", static_cast<unsigned>(charset));
  AppendWide(log, selected);
  *log += ".\n\n";
}
