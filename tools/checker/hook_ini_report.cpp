// What the report says: the switches that are on, and the report as the
// command prints it.

#include <cstdio>
#include <string>
#include <vector>

#include "fonts/font_modes.h"
#include "tools/checker/hook_ini_checker.h"

namespace {

// "CreateFontA and CreateFontW", naming a record function left out when its
// twin is hooked.
std::string HookedFunctionsText(int32_t mode, Language language) {
  std::vector<std::string> names;
  for (FontFunction f : FontFunctionsOfMode(mode)) names.push_back(FontFunctionName(f));
  std::string text = JoinList(names, language);
  const checker::ModeHooks h = checker::HooksOfMode(mode);
  if (h.recordNarrow && !h.recordWide) text += Say(language, CheckText::NotIndirectW);
  return text;
}

// Control characters as escapes, so that what a file holds cannot steer the
// terminal the report is shown in (an escape sequence in a section name
// would hide the lines after it). C0, DEL and C1 (U+0080-U+009F) become
// \xNN or \u00NN; line ends stay as the report's own.
std::string Escaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    char code[8];
    if (b == '\n') {
      out += '\n';
    } else if (b < 0x20 || b == 0x7F) {
      std::snprintf(code, sizeof code, "\\x%02X", b);
      out += code;
    } else if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80) {
      std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned char>(text[++i]));
      out += code;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string WithLine(const CheckFinding& f, Language language) {
  return f.line > 0 ? Say(language, CheckText::AtLine, {{"line", f.line}, {"text", f.text}})
                    : f.text;
}

}  // namespace

namespace checker {

void Checker::DescribeSwitches() {
  auto on = [&](CheckText id, const MessageArgs& args = {}) {
    report_.switchesOn.push_back(Say(language_, id, args));
  };
  auto off = [&](const char* key) { report_.switchesOff.push_back(key); };
  if (On("GLOBAL", "DEBUG")) {
    on(CheckText::OnDebug);
  } else {
    off("DEBUG");
  }
  const int32_t mode = Number("GLOBAL", "MODE");
  if (HooksOfMode(mode).any()) {
    on(CheckText::OnMode, {{"mode", mode}, {"functions", HookedFunctionsText(mode, language_)}});
    DescribeFontSwitches(HooksOfMode(mode));
  } else {
    off("MODE");
  }
  if (On("GLOBAL", "CHANGEWINDOW")) {
    on(CheckText::OnChangeWindow);
  } else {
    off("CHANGEWINDOW");
  }
  if (On("GLOBAL", "LE")) {
    on(CheckText::OnLe);
  } else {
    off("LE");
  }
  if (On("TEXT", "TUNNEL") && !TableInsideFolder()) {
    on(CheckText::OnTunnelRefused, {{"table", Quote(GbkToUtf8(TableName()))}});
  } else if (On("TEXT", "TUNNEL")) {
    const std::string codes =
        tableCodes_ < 0 ? ""
                        : Say(language_,
                              tableCodes_ == 1 ? CheckText::TunnelCodesOne : CheckText::TunnelCodes,
                              {{"count", tableCodes_}});
    on(CheckText::OnTunnel, {{"table", Quote(GbkToUtf8(TableName()))}, {"codes", codes}});
  }
  const int32_t interval = Number("TIMER", "TIMESPLIT");
  if (On("GLOBAL", "TIMER") && interval < 1) {
    on(CheckText::OnTimerNotStarted, {{"interval", interval}});
  } else if (On("GLOBAL", "TIMER")) {
    on(CheckText::OnTimer, {{"interval", interval}});
  } else {
    off("TIMER");
  }
}

void Checker::DescribeFontSwitches(const ModeHooks& hooks) {
  auto on = [&](CheckText id, const MessageArgs& args = {}) {
    report_.switchesOn.push_back("  " + Say(language_, id, args));
  };
  if (On("FONT", "PRINTINFO")) on(CheckText::OnPrintInfo);
  if (On("FONT", "ConditCHANGEFONT")) {
    on(CheckText::OnConditions, {{"conditions", DescribeConditions()}});
  }
  if (On("FONT", "CHANGEFONT")) {
    const std::string face = Text("FONT", "FONTNAME");
    on(CheckText::OnChangeFont, {{"face", Quote(GbkToUtf8(face))}});
  }
  if (On("FONT", "CHANGECHARSET")) on(CheckText::OnChangeCharset);
  if (hooks.parameterHooks) {
    const int32_t h = Number("FONT", "HeightScaleFactor");
    const int32_t w = Number("FONT", "WidthScaleFactor");
    if (h != HookIniRow("FONT", "HeightScaleFactor").number ||
        w != HookIniRow("FONT", "WidthScaleFactor").number) {
      on(CheckText::OnParameterSizes, {{"height", h}, {"width", w}});
    }
    const std::string weight = Text("FONT", "cWeight");
    if (!weight.empty() || LineOf("FONT/cWeight")) {
      on(CheckText::OnParameterWeight, {{"weight", Number("FONT", "cWeight")}});
    }
    if (LineOf("FONT/rotate")) {
      on(CheckText::OnParameterEscapement, {{"rotate", Number("FONT", "rotate")}});
    }
  }
  if (hooks.recordNarrow || hooks.recordWide) {
    const int32_t s = Number("FONT", "ScaleFactor");
    if (s != HookIniRow("FONT", "ScaleFactor").number) {
      on(CheckText::OnRecordSizes, {{"scale", s}});
    }
  }
}

std::string Checker::DescribeConditions() const {
  static const std::pair<const char*, CheckText> kNumbers[] = {
      {"CHEIGHT", CheckText::ConditionHeight},     {"CHEIGHT2", CheckText::ConditionOrHeight},
      {"CHEIGHT3", CheckText::ConditionOrHeight},  {"CWEIGHT", CheckText::ConditionWeight},
      {"CWIDTH", CheckText::ConditionWidth},       {"NCHEIGHT", CheckText::ConditionHeightNot},
      {"NCWEIGHT", CheckText::ConditionWeightNot}, {"NCWIDTH", CheckText::ConditionWidthNot}};
  std::string parts;
  auto add = [&](CheckText id, const MessageArgs& args) {
    if (!parts.empty()) parts += Say(language_, CheckText::ConditionSeparator);
    parts += Say(language_, id, args);
  };
  // At its default a condition is off.
  for (const auto& n : kNumbers) {
    const int32_t v = Number("ConditCHANGEFONT", n.first);
    if (v != HookIniRow("ConditCHANGEFONT", n.first).number) add(n.second, {{"value", v}});
  }
  const std::string face = Text("ConditCHANGEFONT", "FONTNAME");
  if (face != HookIniRow("ConditCHANGEFONT", "FONTNAME").text) add(CheckText::ConditionFace, {{"face", Quote(GbkToUtf8(face))}});
  const std::string notFace = Text("ConditCHANGEFONT", "NFONTNAME");
  add(CheckText::ConditionFaceNot, {{"face", Quote(GbkToUtf8(notFace))}});
  return parts;
}

}  // namespace checker

std::string FormatReport(const CheckReport& report, const std::string& displayPath,
                         Language language) {
  auto say = [language](CheckText id, const MessageArgs& args = {}) {
    return Say(language, id, args);
  };
  std::string out = say(CheckText::ReportChecked, {{"path", Escaped(displayPath)}}) + "\n\n" +
                    say(CheckText::ReportSwitchedOn) + "\n";
  if (report.switchesOn.empty()) out += "  " + say(CheckText::ReportNothingOn) + "\n";
  for (const std::string& s : report.switchesOn) out += "  " + Escaped(s) + "\n";
  if (!report.switchesOff.empty()) {
    std::string keys;
    for (const std::string& s : report.switchesOff) keys += (keys.empty() ? "" : " ") + s;
    out += say(CheckText::ReportOff, {{"keys", keys}}) + "\n";
  }
  if (!report.notes.empty()) {
    out += "\n" + say(CheckText::ReportNotes) + "\n";
    for (const CheckFinding& f : report.notes) out += "  " + Escaped(WithLine(f, language)) + "\n";
  }
  if (report.traps.empty()) {
    out += "\n" + say(CheckText::ReportNoTraps) + "\n";
  } else {
    out += "\n" + say(CheckText::ReportTraps, {{"count", report.traps.size()}}) + "\n";
    for (const CheckFinding& f : report.traps) out += "  " + Escaped(WithLine(f, language)) + "\n";
  }
  return out;
}
