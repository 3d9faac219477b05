// The rules across keys, and the files the keys name: the font file, its
// coverage of common Chinese, the tunnel's table, the tagged title's length.

#include <optional>
#include <string>
#include <vector>

#include "encoding/code_pages.h"
#include "encoding/unicode.h"
#include "settings/hook_ini_schema.h"
#include "text/tunnel_settings.h"
#include "text/tunnel_table.h"
#include "tools/checker/hook_ini_checker.h"
#include "tools/text/text_messages.h"
#include "window/window_title.h"

namespace checker {

// Runs the rules that span keys, then the file checks in a fixed order: the title length, then
// font coverage, then the tunnel. CheckTunnel is the step that stores tableCodes_ for the report.
void Checker::CheckWholeFile() {
  const auto& sections = settings_.Sections();
  if (sections.find("GLOBAL") == sections.end()) {
    Trap(0, "there is no [GLOBAL] section: every switch is off and TypeFerry changes nothing.");
  }
  // MODE counts as hooking fonts when HooksOfMode reports any hook. Most font rules below apply
  // only then.
  const bool fontsHooked = HooksOfMode(Number("GLOBAL", "MODE")).any();
  if (fontsHooked && On("FONT", "CHANGEFONT") &&
      Text("FONT", "FONTNAME").empty()) {
    Trap(LineOf("FONT/CHANGEFONT"),
         "CHANGEFONT=1 without a FONTNAME: every changed font asks for an empty face name and the "
         "system picks any font.");
  }
  // This is only a note: the console message appears, but a face installed on the system still
  // works.
  if (fontsHooked && Text("FONT", "FONTFILENAME").empty()) {
    Note(0,
         "no FONT/FONTFILENAME: the console shows \"Fail to Load Font!\" at start-up; that is "
         "harmless when FONTNAME is installed on the system.");
  }
  if (!fontsHooked && sections.find("FONT") != sections.end()) {
    Note(0, "[FONT] is not used: GLOBAL/MODE is not 1, 2 or 3.");
  }
  // The section must exist and hold at least one entry; a bare [ConditCHANGEFONT] header gives no
  // note.
  if (fontsHooked && Number("FONT", "ConditCHANGEFONT") != 1 &&
      sections.count("ConditCHANGEFONT") && !sections.at("ConditCHANGEFONT").empty()) {
    Note(0,
         "[ConditCHANGEFONT] is not used: FONT/ConditCHANGEFONT is not 1, so every font is "
         "changed.");
  }
  const int32_t scale = Number("FONT", "ScaleFactor");
  // Checked only when the narrow record hook is on. Integer division makes both 50 and 59 read as
  // 5 times.
  if (HooksOfMode(Number("GLOBAL", "MODE")).recordNarrow && scale >= 50) {
    Note(LineOf("FONT/ScaleFactor"),
         "ScaleFactor counts in tenths: {scale} makes CreateFontIndirect fonts {times} times as "
         "tall.",
         {{"scale", scale}, {"times", scale / 10}});
  }
  CheckTaggedTitleLength();
  // Coverage runs only when a font is hooked, so MODE=0 never asks the folder about the font file.
  if (fontsHooked) CheckFontCoverage();
  CheckTunnel();
  if (On("GLOBAL", "LE")) {
    Note(LineOf("GLOBAL/LE"),
         "LE=1: on a system whose code page is not 932 the game is started again through "
         "LoaderDll.dll. The new process loads TypeFerry again from a proxy in the game's folder "
         "(typeferry-patch --proxy game.exe) or from the game's import table (typeferry-patch "
         "game.exe); typeferry-launch.exe refuses this case.");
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
  // The narrow length is the composed GBK title converted to code page 932 and counted in bytes,
  // because the narrow calls see Shift-JIS. A Chinese character counts two bytes there.
  const size_t narrow =
      GbkToCodePage(ComposeTaggedTitle(known, label, credit).c_str(), kCodePageShiftJis).size();
  // The wide length counts the UTF-16 code units of the same parts converted from GBK. The credit
  // is converted only when CreditOf returned one.
  const size_t wide = ComposeTaggedTitleW(GbkToWide(known.data(), known.size()),
                                          GbkToWide(label.data(), label.size()), wideCredit)
                          .size();
  // Only the narrow length decides whether there is a trap; the wide length only picks the
  // message. Per the tests, 167 'a' in WINDOWNAME give 199 bytes and no trap, while 168 give 200
  // and a trap.
  if (narrow < kCreationBufferChars) return;
  const bool wideToo = wide >= kCreationBufferChars;
  int line = LineOf("WINDOW/WINDOWNAME");
  if (!line) line = LineOf("STARTMESSAGE/MODELTYPE");
  if (!line) line = LineOf("WINDOW/CREDIT");
  Trap(line,
       wideToo
           ? MessageId("the tagged title (WINDOWNAME, a space, MODELTYPE and the credit) is "
                       "{narrow} bytes in the narrow calls (code page 932) and {wide} characters "
                       "in the wide ones: with {limit} or more, CreateWindowExA and "
                       "CreateWindowExW pass every window name on unchanged (SetWindowText still "
                       "tags the known title). Shorten WINDOWNAME, MODELTYPE or CREDIT.")
           : MessageId("the tagged title (WINDOWNAME, a space, MODELTYPE and the credit) is "
                       "{narrow} bytes in the narrow calls (code page 932): with {limit} or more, "
                       "CreateWindowExA passes every window name on unchanged (SetWindowText still "
                       "tags the known title). Shorten WINDOWNAME, MODELTYPE or CREDIT."),
       {{"narrow", narrow}, {"wide", wide}, {"limit", kCreationBufferChars}});
}

// How many of the common Chinese characters the font file lacks: in the
// face FONTNAME asks for when the file has it, else in each of its faces.
void Checker::CheckFontCoverage() {
  const std::string file = Text("FONT", "FONTFILENAME");
  // Nothing is judged without a coverage callback, without a file name, for a name that the exists
  // callback calls absent, or for one the kind callback does not call a file. A missing exists or
  // kind callback skips its own test.
  if (!folder_.fontCoverage || file.empty() || (folder_.exists && !folder_.exists(file)) ||
      (folder_.kind && folder_.kind(file) != FontFileKind::File)) {
    return;
  }
  const int line = LineOf("FONT/FONTFILENAME");
  const std::string shown = "FONTFILENAME " + Quote(GbkToUtf8(file));
  const std::vector<char32_t> levelOne = Gb2312LevelOne();
  const std::string face = GbkToUtf8(Text("FONT", "FONTNAME"));
  // The face goes in as UTF-8, while the file name stays in GBK as the settings hold it.
  fontfile::FontCoverage coverage = folder_.fontCoverage(file, face, levelOne);
  if (coverage.status == fontfile::CoverageStatus::NoSuchFace) {
    // An empty face asks for the file's faces instead; the tests expect the calls "SimSun", then
    // "".
    coverage = folder_.fontCoverage(file, "", levelOne);
  }
  if (coverage.status == fontfile::CoverageStatus::NotAFont) {
    Trap(line,
         "{file} is not a font file the system can open (TrueType or OpenType: .ttf, .otf, .ttc): "
         "the library cannot add it, and no face of it is drawn.",
         {{"file", shown}});
  }
  // NotAFont has already been trapped above. Any status other than Ok ends the check here without
  // counting.
  if (coverage.status != fontfile::CoverageStatus::Ok) return;
  for (const fontfile::FaceCoverage& f : coverage.selected) {
    const std::string where =
        Say(language_, "{file} (face {face})", {{"file", shown}, {"face", Quote(f.face.family)}});
    // The code-page check runs for each selected face before its coverage is judged.
    CheckFaceCodePages(line, where, f.codePages);
    if (f.lacking.empty()) {
      Note(line,
           "{where} has all {total} characters of GB2312 level 1, the common Chinese characters.",
           {{"where", where}, {"total", levelOne.size()}});
      continue;
    }
    std::string examples;
    // At most eight of the missing characters are shown, with "..." when there are more.
    for (size_t i = 0; i < f.lacking.size() && i < 8; ++i) {
      encoding::AppendUtf8(f.lacking[i], &examples);
    }
    if (f.lacking.size() > 8) examples += "...";
    Trap(line,
         "{where} lacks {count} of the {total} characters of GB2312 level 1, the common Chinese "
         "characters ({examples}): the game draws them as boxes or in another font. Use a font "
         "made for Simplified Chinese.",
         {{"where", where},
          {"count", f.lacking.size()},
          {"total", levelOne.size()},
          {"examples", examples}});
  }
}

// GDI's font mapper weighs a font's character set above its face name: a
// face that does not declare the character set's code page is passed over.
// Under the tunnel the changed fonts get DEFAULT_CHARSET, which keeps any face.
void Checker::CheckFaceCodePages(int line, const std::string& where,
                                 const fontfile::FaceCodePages& pages) {
  // A face whose code pages are unknown gives no trap at all.
  if (!pages.known) return;
  const bool gbk = On("FONT", "CHANGECHARSET");
  // With CHANGECHARSET=1 the changed fonts need code page 936, whatever TUNNEL says.
  if (gbk && !pages.Declares(936)) {
    Trap(line,
         "{where} does not declare code page 936 (Simplified Chinese) in its OS/2 table: with "
         "CHANGECHARSET=1 the changed fonts get character set 134, and GDI passes such a face over "
         "for another one. Use a face that declares 936, or the tunnel (TUNNEL=1), under which the "
         "changed fonts get DEFAULT_CHARSET.",
         {{"where", where}});
  }
  // Without CHANGECHARSET and without the tunnel the fonts keep Shift-JIS, so code page 932 is
  // required. With the tunnel on and CHANGECHARSET off, neither trap fires.
  if (!gbk && !On("TEXT", "TUNNEL") && !pages.Declares(932)) {
    Trap(line,
         "{where} does not declare code page 932 (Japanese) in its OS/2 table: with TUNNEL=0 and "
         "CHANGECHARSET=0 the changed fonts keep the game's character set, Shift-JIS, and GDI "
         "passes such a face over for another one. Use the tunnel (TUNNEL=1), under which the "
         "changed fonts get DEFAULT_CHARSET, or CHANGECHARSET=1 with a face that declares 936.",
         {{"where", where}});
  }
}

// The tunnel decodes the game's bytes with the table beside the game; its
// fonts get DEFAULT_CHARSET, and character set 134 would have GDI read the
// bytes as GBK.
void Checker::CheckTunnel() {
  if (!On("TEXT", "TUNNEL")) return;
  // This conflict is trapped only when MODE hooks fonts.
  if (On("FONT", "CHANGECHARSET") && HooksOfMode(Number("GLOBAL", "MODE")).any()) {
    Trap(LineOf("FONT/CHANGECHARSET"),
         "CHANGECHARSET=1 with TUNNEL=1: the changed fonts get character set 134, so GDI reads the "
         "game's Shift-JIS bytes as GBK, and the tunnel codes and the Japanese text come out as "
         "other characters. Write CHANGECHARSET=0: the tunnel draws Chinese without it.");
  }
  const std::string table = TableName();
  const std::string shown = Quote(GbkToUtf8(table));
  // The table's findings go on TABLE's line when that key is written, else on TUNNEL's.
  const int line = LineOf("TEXT/TABLE") ? LineOf("TEXT/TABLE") : LineOf("TEXT/TUNNEL");
  // The library's own rule: a table outside the game folder is refused.
  if (!TableInsideFolder()) {
    Trap(line,
         "TUNNEL=1 with TABLE={table}, which leaves the game folder (a drive, a leading separator, "
         "\"..\" or an empty name): the library refuses it and passes every text call through "
         "unchanged. Give a name inside the game folder, such as typeferry-text.tbl.",
         {{"table", GbkToUtf8(table)}});
    return;
  }
  // Without both callbacks, whether the table exists and what it holds are not judged; a checker
  // given only an exists predicate stops here.
  if (!folder_.read || !folder_.exists) return;
  if (!folder_.exists(table)) {
    Trap(line,
         "TUNNEL=1, but the table {table} is not in the game folder: the library says so on its "
         "console and passes every text call through unchanged, so the tunnel codes show as other "
         "characters. Write it with typeferry-text encode and put it beside the game.",
         {{"table", shown}});
    return;
  }
  std::string bytes;
  // A read that fails after exists said yes is passed over without a trap.
  if (!folder_.read(table, &bytes)) return;  // a drive path seen from Linux, say
  const text::TableReadResult read = text::ReadTable(bytes);
  if (!read.ok()) {
    Trap(line,
         "the table {table} cannot be used, {error}: the library says so on its console and passes "
         "every text call through unchanged.",
         {{"table", shown}, {"error", texttool::DescribeTableError(read, language_)}});
    return;
  }
  // Stored only on success. This count is what the TUNNEL line of DescribeSwitches shows.
  tableCodes_ = static_cast<int>(read.entries.size());
}

// With no TABLE key this yields typeferry-text.tbl, as the tunnel test's report shows.
std::string Checker::TableName() const { return text::TableSetting(settings_); }

bool Checker::TableInsideFolder() const {
  const std::string name = TableName();
  // Resolves the name against the root u"game" and uses only the ok flag. data/t.tbl passes, while
  // ../outside.tbl and data/../typeferry-text.tbl are refused.
  return text::ResolveTablePath(u"game", GbkToWide(name.data(), name.size())).ok;
}

}  // namespace checker
