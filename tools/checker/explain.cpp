/*
 * Builds a readable report of what each of the four font hooks would pass to the system for one
 * font request under a given hook.ini, using the library's own rewrite code. ExplainFontRequest
 * loads the settings once and shares them as a snapshot with the condition reader. It then sends
 * the same request through the CreateFontA, CreateFontW, CreateFontIndirectA and
 * CreateFontIndirectW paths, in that order. Each path builds its own request or record from the
 * narrow (game code page) or wide form of the face. It takes the rewritten result only when the
 * decision says it changed, and passes both sides to Describe, which formats the values, the
 * condition verdict and the console lines.
 */
#include "tools/checker/explain.h"

#include <algorithm>
#include <cstring>

#include "encoding/code_pages.h"
#include "fonts/font_conditions.h"
#include "fonts/font_fields.h"
#include "fonts/font_log.h"
#include "fonts/font_modes.h"
#include "fonts/parameter_request.h"
#include "fonts/record_request.h"
#include "settings/hook_ini_schema.h"
#include "settings/ini_settings.h"
#include "tools/checker/hook_ini_check.h"
#include "tools/language/tool_language.h"

namespace {

// Decodes the request's UTF-8 face into UTF-16 through the UTF-8 code page conversion.
std::u16string FromUtf8(const std::string& utf8) {
  return CodePageToWide(utf8.data(), utf8.size(), kCodePageUtf8);
}

// Narrow text as the system reads it in the game's code page.
std::string Shown(const std::string& bytes, unsigned codePage) {
  // Goes through UTF-16 so the report shows, in UTF-8, what these bytes mean under codePage, which
  // is the text the system sees rather than the text the tool was given.
  return WideToUtf8(CodePageToWide(bytes.data(), bytes.size(), codePage));
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Shows one value, or "before -> after" when the hook changed it. For example, height 16 asked and
// 24 passed gives "16 -> 24", while 16 and 16 gives "16".
std::string Change(int64_t before, int64_t after) {
  return before == after ? std::to_string(after)
                         : std::to_string(before) + " -> " + std::to_string(after);
}

// The text form quotes both sides, so an empty face still shows up as "".
std::string Change(const std::string& before, const std::string& after) {
  return before == after ? Quote(after) : Quote(before) + " -> " + Quote(after);
}

// Any verdict other than Matched and NotMatched falls out of the switch to the "no condition test"
// message.
const char* Verdict(ConditionVerdict v) {
  switch (v) {
    case ConditionVerdict::Matched:
      return MessageId("the request matches [ConditCHANGEFONT]");
    case ConditionVerdict::NotMatched:
      return MessageId("the request does not match [ConditCHANGEFONT]: passed on unchanged");
    case ConditionVerdict::NotAsked: break;
  }
  return MessageId("no condition test (FONT/ConditCHANGEFONT is not 1)");
}

// The console lines of one decision, as the console shows them.
std::string LogLines(const FontLog& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out += "      | " + text.substr(start, end - start) + "\n";
    // On the last line, end equals text.size(), so start moves past the size and the loop stops.
    start = end + 1;
  }
  return out;
}

// One side of a hook call as the report shows it. The same struct carries both what the game asked
// and what the hook passes on, so Describe can pair them field by field.
struct Passed {
  int32_t height, width, escapement, weight;
  uint32_t charSet;
  std::string face;  // UTF-8, as the system reads it
};

// "1, 3": the MODE values that hook `function`.
std::string ModesHooking(HookedFunction function, Language language) {
  std::string modes;
  // Only MODE 1 to 3 are tried. A function that none of them hooks gives an empty list.
  for (int32_t mode = 1; mode <= 3; ++mode) {
    if (!HookedUnderMode(mode, function)) continue;
    if (!modes.empty()) modes += ListSeparator(language);
    modes += std::to_string(mode);
  }
  return modes;
}

// The first line names the function and the MODEs that hook it. When this file's MODE does not
// hook it, the lines below read as what would happen if it did.
std::string Describe(HookedFunction function, int32_t mode, const Passed& asked,
                     const Passed& passed, ConditionVerdict verdict, const FontLog& log,
                     Language language) {
  auto say = [language](const char* english, const MessageArgs& args = {}) {
    return Say(language, english, args);
  };
  std::string out =
      say("{function} (MODE {modes})",
          {{"function", HookedFunctionName(function)}, {"modes", ModesHooking(function, language)}}) +
      (HookedUnderMode(mode, function) ? ""
                                       : say(": not hooked under this file's MODE; if it were:")) +
      "\n";
  out += "    " + say(Verdict(verdict)) + "\n";
  out += "    " +
         say("height {height}, width {width}, weight {weight}, escapement {escapement}, charset "
             "{charset}",
             {{"height", Change(asked.height, passed.height)},
              {"width", Change(asked.width, passed.width)},
              {"weight", Change(asked.weight, passed.weight)},
              {"escapement", Change(asked.escapement, passed.escapement)},
              {"charset", Change(asked.charSet, passed.charSet)}}) +
         "\n";
  out += "    " + say("face {face}", {{"face", Change(asked.face, passed.face)}}) + "\n";
  // The library's own lines, as the console shows them.
  if (!log.empty()) out += "    " + say("console:") + "\n" + LogLines(log);
  return out + "\n";
}

template <class Char>
void CopyFace(Char (&field)[kFaceFieldSize], const std::basic_string<Char>& face) {
  // Keeps at most kFaceFieldSize-1 characters so the terminating 0 always fits. A longer face is
  // cut, just as the record field holds it.
  const size_t n = std::min(face.size(), kFaceFieldSize - 1);
  std::copy(face.begin(), face.begin() + n, field);
  field[n] = 0;
}

}  // namespace

std::string ExplainFontRequest(const std::string& bytes, const ExplainRequest& r,
                               Language language) {
  IniSettings settings;
  settings.LoadFromText(bytes);
  // Copies the loaded settings into a shared snapshot. readConditions captures it by reference, so
  // it is valid only during this call.
  const HookIniSnapshot table = std::make_shared<IniSettings>(settings);
  const SettingsSource readConditions = [&table] { return table; };
  const int32_t mode = ReadNumber(settings, HookIniRow("GLOBAL", "MODE"));
  const unsigned cp = r.gameCodePage;
  const std::u16string wideFace = FromUtf8(r.faceUtf8);
  // The face the narrow hooks receive: the UTF-8 face re-encoded into the game's code page.
  const std::string narrowFace = WideToCodePage(wideFace, cp);
  // The request carries no escapement, so the asked side is always 0.
  const Passed asked{r.height, r.width, 0, r.weight, r.charSet, Shown(narrowFace, cp)};

  std::string out = Say(language,
                        "Request: height {height}, width {width}, weight {weight}, face {face}, "
                        "charset {charset}; narrow calls in code page {codepage}.",
                        {{"height", r.height},
                         {"width", r.width},
                         {"weight", r.weight},
                         {"face", Quote(r.faceUtf8)},
                         {"charset", r.charSet},
                         {"codepage", cp}}) +
                    "\n";
  out += "GLOBAL/MODE=" + std::to_string(mode) + "\n\n";

  {
    FontRequest request;
    request.cHeight = r.height, request.cWidth = r.width, request.cWeight = r.weight;
    request.iCharSet = r.charSet;
    request.pszFaceName = narrowFace.c_str();
    // Only the narrow rewrite takes the code page, because it must read the face bytes in it; the
    // wide rewrites at 160 and 185 do not.
    const FontDecision d = RewriteFontRequest(request, settings, readConditions, cp);
    // When nothing changed, the original request is reported, so every value shows without an
    // arrow.
    const FontRequest& p = d.changed ? d.request : request;
    // The face shown falls back to the asked narrow face when the decision has no face, even if
    // other fields changed.
    const std::string face = d.changed && d.Face() ? d.Face() : narrowFace;
    out += Describe(HookedFunction::CreateFontA, mode, asked,
                    {p.cHeight, p.cWidth, p.cEscapement, p.cWeight, p.iCharSet, Shown(face, cp)},
                    d.condition, d.log, language);
  }
  {
    FontRequestW request;
    request.cHeight = r.height, request.cWidth = r.width, request.cWeight = r.weight;
    request.iCharSet = r.charSet;
    request.pszFaceName = wideFace.c_str();
    const FontDecisionW d = RewriteFontRequest(request, settings, readConditions);
    const FontRequestW& p = d.changed ? d.request : request;
    const std::u16string face = d.changed && d.Face() ? d.Face() : wideFace;
    // The wide paths compare against r.faceUtf8 directly, since no code page sits between the game
    // and the hook.
    out += Describe(HookedFunction::CreateFontW, mode,
                    {asked.height, asked.width, 0, asked.weight, asked.charSet, r.faceUtf8},
                    {p.cHeight, p.cWidth, p.cEscapement, p.cWeight, p.iCharSet, WideToUtf8(face)},
                    d.condition, d.log, language);
  }
  {
    LogFontA record = {};
    record.lfHeight = r.height, record.lfWidth = r.width, record.lfWeight = r.weight;
    // The record holds the charset in 8 bits: 128 stays 128, but 0x180 would be stored as 0x80.
    record.lfCharSet = static_cast<uint8_t>(r.charSet);
    CopyFace(record.lfFaceName, narrowFace);
    const LogFontDecisionA d = RewriteLogFont(record, settings, readConditions, cp);
    const LogFontA& p = d.changed ? d.record : record;
    // The passed face is read back from the fixed-size field while the asked face is the full one.
    // A face longer than the field therefore shows as changed.
    out += Describe(HookedFunction::CreateFontIndirectA, mode, asked,
                    {p.lfHeight, p.lfWidth, p.lfEscapement, p.lfWeight, p.lfCharSet,
                     Shown(FaceFieldText(p.lfFaceName, kFaceFieldSize), cp)},
                    d.condition, d.log, language);
  }
  {
    LogFontW record = {};
    record.lfHeight = r.height, record.lfWidth = r.width, record.lfWeight = r.weight;
    record.lfCharSet = static_cast<uint8_t>(r.charSet);
    CopyFace(record.lfFaceName, wideFace);
    const LogFontDecisionW d = RewriteLogFont(record, settings, readConditions);
    const LogFontW& p = d.changed ? d.record : record;
    out += Describe(HookedFunction::CreateFontIndirectW, mode,
                    {asked.height, asked.width, 0, asked.weight, asked.charSet, r.faceUtf8},
                    {p.lfHeight, p.lfWidth, p.lfEscapement, p.lfWeight, p.lfCharSet,
                     WideToUtf8(FaceFieldText(p.lfFaceName, kFaceFieldSize))},
                    d.condition, d.log, language);
  }
  return out;
}
