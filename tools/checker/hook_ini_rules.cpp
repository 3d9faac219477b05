// The rules across keys, and the files the keys name: the font file, its
// coverage of common Chinese, the tunnel's table, the tagged title's length.

#include <optional>
#include <string>
#include <vector>

#include "settings/code_pages.h"
#include "settings/hook_ini_schema.h"
#include "text/tunnel_settings.h"
#include "text/tunnel_table.h"
#include "tools/checker/hook_ini_checker.h"
#include "tools/text/text_messages.h"
#include "window/window_title.h"

namespace checker {

void Checker::CheckWholeFile() {
  const auto& sections = settings_.Sections();
  if (sections.find("GLOBAL") == sections.end()) {
    Trap(0, CheckText::NoGlobalSection);
  }
  const bool fontsHooked = HooksOfMode(Number("GLOBAL", "MODE")).any();
  if (fontsHooked && On("FONT", "CHANGEFONT") &&
      Text("FONT", "FONTNAME").empty()) {
    Trap(LineOf("FONT/CHANGEFONT"), CheckText::ChangeFontWithoutName);
  }
  if (fontsHooked && Text("FONT", "FONTFILENAME").empty()) {
    Note(0, CheckText::NoFontFile);
  }
  if (!fontsHooked && sections.find("FONT") != sections.end()) {
    Note(0, CheckText::FontSectionUnused);
  }
  if (fontsHooked && Number("FONT", "ConditCHANGEFONT") != 1 &&
      sections.count("ConditCHANGEFONT") && !sections.at("ConditCHANGEFONT").empty()) {
    Note(0, CheckText::ConditionsUnused);
  }
  const int32_t scale = Number("FONT", "ScaleFactor");
  if (HooksOfMode(Number("GLOBAL", "MODE")).recordNarrow && scale >= 50) {
    Note(LineOf("FONT/ScaleFactor"), CheckText::ScaleFactorInTenths,
         {{"scale", scale}, {"times", scale / 10}});
  }
  CheckTaggedTitleLength();
  if (fontsHooked) CheckFontCoverage();
  CheckTunnel();
  if (On("GLOBAL", "LE")) {
    Note(LineOf("GLOBAL/LE"), CheckText::RelaunchLosesLauncher);
  }
}

// CreateWindowExA/W leave every window name alone once the tagged title
// has kCreationBufferChars characters or more.
void Checker::CheckTaggedTitleLength() {
  const std::string known = Text("WINDOW", "WINDOWNAME");
  const std::string label = Text("STARTMESSAGE", "MODELTYPE");
  const std::optional<std::string> credit = CreditOf(settings_);
  std::optional<std::u16string> wideCredit;
  if (credit) wideCredit = GbkToWide(credit->data(), credit->size());
  const size_t narrow =
      GbkToCodePage(ComposeTaggedTitle(known, label, credit).c_str(), kCodePageShiftJis).size();
  const size_t wide = ComposeTaggedTitleW(GbkToWide(known.data(), known.size()),
                                          GbkToWide(label.data(), label.size()), wideCredit)
                          .size();
  if (narrow < kCreationBufferChars) return;
  const bool wideToo = wide >= kCreationBufferChars;
  int line = LineOf("WINDOW/WINDOWNAME");
  if (!line) line = LineOf("STARTMESSAGE/MODELTYPE");
  if (!line) line = LineOf("WINDOW/CREDIT");
  Trap(line, wideToo ? CheckText::TaggedTitleTooLongBoth : CheckText::TaggedTitleTooLongNarrow,
       {{"narrow", narrow}, {"wide", wide}, {"limit", kCreationBufferChars}});
}

// How many of the common Chinese characters the font file lacks: in the
// face FONTNAME asks for when the file has it, else in each of its faces.
void Checker::CheckFontCoverage() {
  const std::string file = Text("FONT", "FONTFILENAME");
  if (!folder_.fontCoverage || file.empty() || (folder_.exists && !folder_.exists(file)) ||
      (folder_.kind && folder_.kind(file) != FontFileKind::File)) {
    return;
  }
  const int line = LineOf("FONT/FONTFILENAME");
  const std::string shown = "FONTFILENAME " + Quote(GbkToUtf8(file));
  const std::vector<char32_t> levelOne = Gb2312LevelOne();
  const std::string face = GbkToUtf8(Text("FONT", "FONTNAME"));
  fontfile::FontCoverage coverage = folder_.fontCoverage(file, face, levelOne);
  if (coverage.status == fontfile::CoverageStatus::NoSuchFace) {
    coverage = folder_.fontCoverage(file, "", levelOne);
  }
  if (coverage.status == fontfile::CoverageStatus::NotAFont) {
    Trap(line, CheckText::FontFileNotAFont, {{"file", shown}});
  }
  if (coverage.status != fontfile::CoverageStatus::Ok) return;
  for (const fontfile::FaceCoverage& f : coverage.selected) {
    const std::string where =
        Say(language_, CheckText::FontFileFace, {{"file", shown}, {"face", Quote(f.face.family)}});
    if (f.lacking.empty()) {
      Note(line, CheckText::FontHasLevelOne, {{"where", where}, {"total", levelOne.size()}});
      continue;
    }
    std::string examples;
    for (size_t i = 0; i < f.lacking.size() && i < 8; ++i) {
      text::AppendUtf8(f.lacking[i], &examples);
    }
    if (f.lacking.size() > 8) examples += "...";
    Trap(line, CheckText::FontLacksLevelOne, {{"where", where},
                                              {"count", f.lacking.size()},
                                              {"total", levelOne.size()},
                                              {"examples", examples}});
  }
}

// The tunnel decodes the game's bytes with the table beside the game; the
// fonts must then stay Shift-JIS for GDI.
void Checker::CheckTunnel() {
  if (!On("TEXT", "TUNNEL")) return;
  if (On("FONT", "CHANGECHARSET") && HooksOfMode(Number("GLOBAL", "MODE")).any()) {
    Trap(LineOf("FONT/CHANGECHARSET"), CheckText::TunnelWithCharset);
  }
  const std::string table = TableName();
  const std::string shown = Quote(GbkToUtf8(table));
  const int line = LineOf("TEXT/TABLE") ? LineOf("TEXT/TABLE") : LineOf("TEXT/TUNNEL");
  // The library's own rule: a table outside the game folder is refused.
  if (!TableInsideFolder()) {
    Trap(line, CheckText::TableOutsideFolder, {{"table", GbkToUtf8(table)}});
    return;
  }
  if (!folder_.read || !folder_.exists) return;
  if (!folder_.exists(table)) {
    Trap(line, CheckText::TunnelWithoutTable, {{"table", shown}});
    return;
  }
  std::string bytes;
  if (!folder_.read(table, &bytes)) return;  // a drive path seen from Linux, say
  const text::TableReadResult read = text::ReadTable(bytes);
  if (!read.ok()) {
    Trap(line, CheckText::TunnelBadTable,
         {{"table", shown}, {"error", texttool::DescribeTableError(read, language_)}});
    return;
  }
  tableCodes_ = static_cast<int>(read.entries.size());
}

std::string Checker::TableName() const { return text::TableSetting(settings_); }

bool Checker::TableInsideFolder() const {
  const std::string name = TableName();
  return text::ResolveTablePath(u"game", GbkToWide(name.data(), name.size())).ok;
}

}  // namespace checker
