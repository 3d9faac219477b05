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
  for (HookedFunction f : FontFunctionsOfMode(mode)) names.push_back(HookedFunctionName(f));
  std::string text = JoinList(names, language);
  const checker::ModeHooks h = checker::HooksOfMode(mode);
  // When the mode hooks CreateFontIndirectA but not its wide twin, a localized note naming
  // CreateFontIndirectW as left out is appended after the joined list.
  if (h.recordNarrow && !h.recordWide) text += Say(language, " (not CreateFontIndirectW)");
  return text;
}

// Control characters as escapes, so that what a file holds cannot steer the
// terminal the report is shown in (an escape sequence in a section name
// would hide the lines after it). C0, DEL and C1 (U+0080-U+009F) become
// \xNN or \u00NN; line ends stay as the report's own.
std::string Escaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Read as unsigned, so bytes from 0x80 up compare as values above 0x7F instead of as negative
    // chars.
    const auto b = static_cast<unsigned char>(text[i]);
    char code[8];
    // A newline passes through as it is. Every other C0 byte, carriage return and tab included,
    // falls to the next branch.
    if (b == '\n') {
      out += '\n';
    } else if (b < 0x20 || b == 0x7F) {
      // ESC (0x1B), for example, becomes the four characters \x1B; the 8-byte buffer holds those
      // and the terminator.
      std::snprintf(code, sizeof code, "\\x%02X", b);
      out += code;
    } else if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80) {
      std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned char>(text[++i]));
      out += code;
    } else {
      // Every other byte, including the bytes of multi-byte UTF-8 characters, is copied as it is.
      out += text[i];
    }
  }
  return out;
}

std::string WithLine(const CheckFinding& f, Language language) {
  return f.line > 0 ? Say(language, "line {line}: {text}", {{"line", f.line}, {"text", f.text}})
                    : f.text;
}

}  // namespace

namespace checker {

// Fills report_.switchesOn with one localized sentence per active switch. It fills
// report_.switchesOff with the bare key of DEBUG, MODE, CHANGEWINDOW, LE or TIMER when that switch
// is off. TUNNEL adds nothing when it is off.
void Checker::DescribeSwitches() {
  auto on = [&](const char* english, const MessageArgs& args = {}) {
    report_.switchesOn.push_back(Say(language_, english, args));
  };
  auto off = [&](const char* key) { report_.switchesOff.push_back(key); };
  if (On("GLOBAL", "DEBUG")) {
    on(MessageId("DEBUG=1: opens the diagnostic console at start-up (output code page 932)."));
  } else {
    off("DEBUG");
  }
  const int32_t mode = Number("GLOBAL", "MODE");
  if (HooksOfMode(mode).any()) {
    on(MessageId("MODE={mode}: registers FONT/FONTFILENAME for the game, then hooks {functions}."),
       {{"mode", mode}, {"functions", HookedFunctionsText(mode, language_)}});
    // The font sub-lines are pushed right after the MODE line, so the order of switchesOn keeps
    // them under it.
    DescribeFontSwitches(HooksOfMode(mode));
  } else {
    off("MODE");
  }
  if (On("GLOBAL", "CHANGEWINDOW")) {
    on(
        MessageId("CHANGEWINDOW=1: hooks SetWindowTextA/W and CreateWindowExA/W; the known title "
                  "WINDOW/WINDOWNAME gets the model label and the credit mark."));
  } else {
    off("CHANGEWINDOW");
  }
  if (On("GLOBAL", "LE")) {
    on(
        MessageId("LE=1: when the system's code page is not 932, starts the game again under the "
                  "Japanese locale through LoaderDll.dll and ends this process."));
  } else {
    off("LE");
  }
  // A tunnel whose table the library would refuse still counts as on, but its sentence says the
  // text calls pass through unchanged.
  if (On("TEXT", "TUNNEL") && !TableInsideFolder()) {
    on(MessageId("TUNNEL=1: but the table {table} lies outside the game folder, so every text call "
                 "passes through unchanged."),
       {{"table", Quote(GbkToUtf8(TableName()))}});
  } else if (On("TEXT", "TUNNEL")) {
    // The count appears only when CheckTunnel has already stored a non-negative tableCodes_.
    // SayPlural picks " (1 code)" for one entry and, for example, " (2 codes)" for two.
    const std::string codes =
        tableCodes_ < 0 ? ""
                        : SayPlural(language_, " ({count} code)", " ({count} codes)",
                                    static_cast<unsigned>(tableCodes_), {{"count", tableCodes_}});
    on(MessageId("TUNNEL=1: hooks the narrow text calls at start-up and draws the tunnel codes of "
                 "the table {table}{codes} as their characters (read once, when the game starts)."),
       {{"table", Quote(GbkToUtf8(TableName()))}, {"codes", codes}});
  }
  const int32_t interval = Number("TIMER", "TIMESPLIT");
  // An interval below 1 keeps the counter from starting, so TIMER=1 with TIMESPLIT=0 reports that
  // instead of a period.
  if (On("GLOBAL", "TIMER") && interval < 1) {
    on(MessageId("TIMER=1: but TIMESPLIT is {interval}, so the play-time counter is not started."),
       {{"interval", interval}});
  } else if (On("GLOBAL", "TIMER")) {
    on(MessageId("TIMER=1: writes the play time to runtime.txt every {interval} seconds."),
       {{"interval", interval}});
  } else {
    off("TIMER");
  }
}

// Entries get a two-space indent here, and FormatReport adds two more, so they print nested under
// the MODE line. Which size lines can appear depends on the hooks the mode attaches.
void Checker::DescribeFontSwitches(const ModeHooks& hooks) {
  auto on = [&](const char* english, const MessageArgs& args = {}) {
    report_.switchesOn.push_back("  " + Say(language_, english, args));
  };
  if (On("FONT", "PRINTINFO")) on(MessageId("PRINTINFO=1: logs every font request."));
  if (On("FONT", "ConditCHANGEFONT")) {
    on(MessageId("ConditCHANGEFONT=1: only requests that match [ConditCHANGEFONT] are changed: "
                 "{conditions}."),
       {{"conditions", DescribeConditions()}});
  }
  if (On("FONT", "CHANGEFONT")) {
    const std::string face = Text("FONT", "FONTNAME");
    on(MessageId("CHANGEFONT=1: the face becomes {face}."), {{"face", Quote(GbkToUtf8(face))}});
  }
  if (On("FONT", "CHANGECHARSET")) {
    on(MessageId("CHANGECHARSET=1: the character set becomes 134 (GB2312, Simplified Chinese)."));
  }
  if (hooks.parameterHooks) {
    const int32_t h = Number("FONT", "HeightScaleFactor");
    const int32_t w = Number("FONT", "WidthScaleFactor");
    // A size line appears only when a factor differs from its schema row's number, so a file left
    // at the defaults gets no line.
    if (h != HookIniRow("FONT", "HeightScaleFactor").number ||
        w != HookIniRow("FONT", "WidthScaleFactor").number) {
      on(MessageId("CreateFont sizes: height x {height}%, width x {width}%."),
         {{"height", h}, {"width", w}});
    }
    const std::string weight = Text("FONT", "cWeight");
    // Shown when the key has text or is written on some line, since LineOf gives 0 for an
    // unwritten key. An empty "cWeight=" therefore still reports the number it reads as.
    if (!weight.empty() || LineOf("FONT/cWeight")) {
      on(MessageId("CreateFont weight: always {weight}."), {{"weight", Number("FONT", "cWeight")}});
    }
    if (LineOf("FONT/rotate")) {
      on(MessageId("CreateFont escapement: always {rotate} tenths of a degree."),
         {{"rotate", Number("FONT", "rotate")}});
    }
  }
  // ScaleFactor counts in tenths: 12 makes a height of -28 into -33, as the explain test expects.
  if (hooks.recordNarrow || hooks.recordWide) {
    const int32_t s = Number("FONT", "ScaleFactor");
    if (s != HookIniRow("FONT", "ScaleFactor").number) {
      on(MessageId("CreateFontIndirect sizes: height and width x {scale}/10."), {{"scale", s}});
    }
  }
}

// Joins one localized clause for each condition that is set, separated by the language's "clauses"
// separator; CHEIGHT=-20, for example, gives "height -20".
std::string Checker::DescribeConditions() const {
  static const std::pair<const char*, const char*> kNumbers[] = {
      {"CHEIGHT", MessageId("height {value}")},      {"CHEIGHT2", MessageId("or height {value}")},
      {"CHEIGHT3", MessageId("or height {value}")},  {"CWEIGHT", MessageId("weight {value}")},
      {"CWIDTH", MessageId("width {value}")},        {"NCHEIGHT", MessageId("height not {value}")},
      {"NCWEIGHT", MessageId("weight not {value}")}, {"NCWIDTH", MessageId("width not {value}")}};
  std::string parts;
  auto add = [&](const char* english, const MessageArgs& args) {
    if (!parts.empty()) parts += SayIn(language_, "clauses", ", ");
    parts += Say(language_, english, args);
  };
  // At its default a condition is off.
  for (const auto& n : kNumbers) {
    const int32_t v = Number("ConditCHANGEFONT", n.first);
    // A number equal to its schema row's number counts as unset and adds no clause.
    if (v != HookIniRow("ConditCHANGEFONT", n.first).number) add(n.second, {{"value", v}});
  }
  const std::string face = Text("ConditCHANGEFONT", "FONTNAME");
  if (face != HookIniRow("ConditCHANGEFONT", "FONTNAME").text) {
    add(MessageId("face {face}"), {{"face", Quote(GbkToUtf8(face))}});
  }
  const std::string notFace = Text("ConditCHANGEFONT", "NFONTNAME");
  add(MessageId("face not {face}"), {{"face", Quote(GbkToUtf8(notFace))}});
  return parts;
}

}  // namespace checker

// Prints the heading with the escaped path, then the switches that are on (or "nothing"), the off
// keys on one line, the notes if there are any, and last the traps with their count or "No traps
// found.".
std::string FormatReport(const CheckReport& report, const std::string& displayPath,
                         Language language) {
  auto say = [language](const char* english, const MessageArgs& args = {}) {
    return Say(language, english, args);
  };
  std::string out =
      say("Checked {path}", {{"path", Escaped(displayPath)}}) + "\n\n" + say("Switched on:") + "\n";
  if (report.switchesOn.empty()) out += "  " + SayIn(language, "report", "nothing") + "\n";
  for (const std::string& s : report.switchesOn) out += "  " + Escaped(s) + "\n";
  if (!report.switchesOff.empty()) {
    std::string keys;
    // Keys are joined with single spaces and are not escaped; they are fixed key names from
    // DescribeSwitches.
    for (const std::string& s : report.switchesOff) keys += (keys.empty() ? "" : " ") + s;
    out += say("Off: {keys}", {{"keys", keys}}) + "\n";
  }
  if (!report.notes.empty()) {
    out += "\n" + say("Notes:") + "\n";
    // Each note and trap is escaped after its line prefix is added, since its text may quote the
    // checked file.
    for (const CheckFinding& f : report.notes) out += "  " + Escaped(WithLine(f, language)) + "\n";
  }
  if (report.traps.empty()) {
    out += "\n" + say("No traps found.") + "\n";
  } else {
    out += "\n" + say("Traps ({count}):", {{"count", report.traps.size()}}) + "\n";
    for (const CheckFinding& f : report.traps) out += "  " + Escaped(WithLine(f, language)) + "\n";
  }
  return out;
}
