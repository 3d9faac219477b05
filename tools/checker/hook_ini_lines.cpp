// The checks of one line at a time, in file order: encoding, headers, keys
// and each value against its row of the key table.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "encoding/code_pages.h"
#include "encoding/unicode.h"
#include "settings/hook_ini_schema.h"
#include "settings/ini_settings.h"
#include "text/tunnel_settings.h"
#include "tools/checker/hook_ini_checker.h"

namespace checker {

namespace {

// Case and blanks do not count here, as a reader of the file would see it.
std::string Loose(const std::string& text) {
  // Only ASCII a-z are upper-cased, and bytes from 0x80 up pass through. For example, "Font name"
  // becomes "FONTNAME".
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

// Levenshtein distance kept in one row. diagonal holds the previous row's value at j-1 before it
// is overwritten. For example, "MODE" against "MOED" gives 2.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The known name a mistyped one most likely meant: same letters in another
// case or with blanks, or at most two edits away (one for short names).
std::string Suggest(const std::string& name, const std::vector<std::string>& candidates) {
  std::string best;
  // 99 only needs to be larger than any limit allowed below.
  size_t bestDistance = 99;
  for (const std::string& c : candidates) {
    // A loose exact match returns at once, ahead of any close match found earlier in the list.
    if (Loose(name) == Loose(c)) return c;
    // The limit depends on the candidate's raw length. "MOD" is one edit from "MODE" and is
    // suggested, while "MD" is two edits away and is not.
    const size_t limit = c.size() <= 4 ? 1 : 2;
    const size_t d = EditDistance(Loose(name), Loose(c));
    // The strict < keeps the earlier candidate when two are equally close.
    if (d <= limit && d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

std::vector<std::string> KeysOf(const std::string& section) {
  std::vector<std::string> keys;
  for (const HookIniKey& k : kHookIniKeys) {
    if (section == k.section) keys.push_back(k.key);
  }
  return keys;
}

// The sections in the table's order.
std::vector<std::string> KnownSections() {
  std::vector<std::string> sections;
  for (const HookIniKey& k : kHookIniKeys) {
    // Merges runs of rows with the same section, so each section appears once as long as its rows
    // stand together in the table.
    if (sections.empty() || sections.back() != k.section) sections.push_back(k.section);
  }
  return sections;
}

bool IsKnownSection(const std::string& name) {
  for (const HookIniKey& k : kHookIniKeys) {
    if (name == k.section) return true;
  }
  return false;
}

bool IsPlainInteger(const std::string& text) {
  // One leading sign is allowed. "+5" and "-5" count, but "", "-" and " 5" do not.
  size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  if (i >= text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

}  // namespace

std::string Utf16Sign(const std::string& bytes) {
  if (bytes.compare(0, 2, "\xFF\xFE") == 0) return "byte order mark FF FE";
  if (bytes.compare(0, 2, "\xFE\xFF") == 0) return "byte order mark FE FF";
  // Looks at the first 64 bytes at most, rounded down to an even count. A 1-byte file gives a
  // window of 0 and is never taken for UTF-16.
  const size_t window = std::min<size_t>(bytes.size(), 64) & ~size_t{1};
  // Parity 1 finds ASCII in little-endian UTF-16 ('A', 0). Parity 0 finds it in big-endian (0,
  // 'A').
  for (size_t parity : {1, 0}) {
    bool everyOther = window > 0;
    for (size_t i = parity; i < window && everyOther; i += 2) everyOther = bytes[i] == '\0';
    if (everyOther) return "NUL in every second byte";
  }
  return "";
}

// Same line cutting as the reader: LF ends a line, a CR before it belongs
// to the line end, a NUL ends the usable text.
void Checker::WalkLines() {
  size_t start = 0;
  int number = 0;
  std::string section;
  bool inKnownSection = false;
  while (start < bytes_.size()) {
    ++number;
    size_t end = bytes_.find('\n', start);
    const bool hasLineEnd = end != std::string::npos;
    if (!hasLineEnd) end = bytes_.size();
    size_t lineEnd = end;
    // A CR is removed only when an LF follows it. A CR at the very end of a file without a final
    // LF stays in the line.
    if (hasLineEnd && lineEnd > start && bytes_[lineEnd - 1] == '\r') --lineEnd;
    std::string raw = bytes_.substr(start, lineEnd - start);
    // Skips the LF. A file ending in "\n" makes start equal the size, so no empty extra line is
    // walked.
    start = end + 1;
    // When there is no NUL, find gives npos and the whole line is kept.
    raw = raw.substr(0, raw.find('\0'));
    // Encoding is checked on the raw UTF-8 bytes. The parse then runs on the GBK form, as the
    // reader sees it.
    CheckEncoding(number, raw);
    const std::string gbk = Utf8ToGbk(raw.c_str());
    const IniLine line = IniSettings::ParseLine(gbk);
    if (number == 1) CheckByteOrderMark(raw, line);
    // An unclosed "[..." does not parse as a header, so it is looked for among ignored lines.
    if (line.kind == IniLineKind::Ignored) CheckUnclosedHeader(number, raw);
    if (line.kind == IniLineKind::Section) {
      section = line.name;
      // The section stays current until the next header. An unknown one only changes what
      // CheckEntry does with its entries.
      inKnownSection = IsKnownSection(section);
      CheckHeader(number, raw, gbk, section);
    } else if (line.kind == IniLineKind::Entry) {
      CheckEntry(number, section, inKnownSection, line.key, line.value);
      CheckTitleText(number, raw, section, line);
    }
  }
}

// The parts of the tagged title: a character GBK lacks is lost when the
// file is read (UTF-8 to GBK), with no other sign.
void Checker::CheckTitleText(int number, const std::string& raw, const std::string& section,
                             const IniLine& line) {
  // Only WINDOW/WINDOWNAME, WINDOW/CREDIT and STARTMESSAGE/MODELTYPE make up the title.
  const bool titlePart =
      (section == "WINDOW" && (line.key == "WINDOWNAME" || line.key == "CREDIT")) ||
      (section == "STARTMESSAGE" && line.key == "MODELTYPE");
  // Invalid UTF-8 is left to CheckEncoding, so one bad line is not reported twice.
  if (!titlePart || encoding::ValidUtf8Prefix(raw) != raw.size()) return;
  // A leading BOM is removed so it does not count as a character that GBK loses.
  const std::string text = raw.compare(0, 3, "\xEF\xBB\xBF") == 0 ? raw.substr(3) : raw;
  // When the text survives the GBK round trip unchanged, every character it holds is in GBK.
  if (GbkToUtf8(Utf8ToGbk(text.c_str())) == text) return;
  Trap(number,
       "{key} holds characters that GBK lacks: TypeFerry holds the settings in GBK, so the title "
       "gets {shown}.",
       {{"key", section + "/" + line.key}, {"shown", Quote(GbkToUtf8(line.value))}});
}

// "[GLOBAL" alone: no header to the reader, and no word from it.
void Checker::CheckUnclosedHeader(int number, const std::string& raw) {
  // Traps only when the first non-blank is '[' and there is no ']' anywhere. For example, "
  // [GLOBAL  " is shown as "[GLOBAL" and suggested as "[GLOBAL]".
  const size_t start = raw.find_first_not_of(" \t");
  if (start == std::string::npos || raw[start] != '[' || raw.find(']') != std::string::npos) {
    return;
  }
  const size_t end = raw.find_last_not_of(" \t");
  const std::string shown = raw.substr(start, end - start + 1);
  Trap(number,
       "{line} has no closing \"]\": the reader does not take it as a section header, so the lines "
       "below it stay in the section before. Write {fixed}.",
       {{"line", Quote(shown)}, {"fixed", shown + "]"}});
}

void Checker::CheckEncoding(int number, const std::string& raw) {
  const size_t valid = encoding::ValidUtf8Prefix(raw);
  if (valid == raw.size()) return;
  // Only the first invalid line gets a trap. valid+1 is the 1-based byte within that line.
  if (!invalidUtf8Reported_) {
    Trap(number,
         "the file is not valid UTF-8 from byte {byte} of this line on (saved as GBK or ANSI?): "
         "the reader turns such bytes into \"?\". Save the file as UTF-8.",
         {{"byte", valid + 1}});
  }
  invalidUtf8Reported_ = true;
}

void Checker::CheckByteOrderMark(const std::string& raw, const IniLine& line) {
  if (raw.compare(0, 3, "\xEF\xBB\xBF") != 0) return;
  const IniLine without = IniSettings::ParseLine(Utf8ToGbk(raw.c_str() + 3));
  if (without.kind != line.kind || without.name != line.name || without.key != line.key) {
    Trap(1,
         "the file starts with a byte-order mark, which the reader keeps as part of the first line "
         "and so reads that line differently. Save as UTF-8 without BOM.");
  }
}

void Checker::CheckHeader(int number, const std::string& raw, const std::string& gbk,
                          const std::string& name) {
  const size_t open = gbk.find('[');
  // An '=' before the first '[' shows the line was meant as an entry, such as KEY=[x]. When there
  // is no '[', npos takes the whole line.
  const bool equalsFirst = gbk.substr(0, open).find('=') != std::string::npos;
  // When the GBK form has both brackets but the UTF-8 line lacks one, the bracket came from a
  // character's GBK bytes.
  const bool bracketsFromText =
      raw.find('[') == std::string::npos || raw.find(']') == std::string::npos;
  if (equalsFirst || bracketsFromText) {
    Trap(number,
         bracketsFromText
             ? MessageId(
                   "this line is read as the section header [{section}], not as an entry: it has a "
                   "character whose GBK bytes hold \"[\" or \"]\", and every line holding both "
                   "brackets is a header. The entries after it land in that section.")
             : MessageId("this line is read as the section header [{section}], not as an entry: it "
                         "has \"[\" and \"]\" in it, and every line holding both brackets is a "
                         "header. The entries after it land in that section."),
         {{"section", GbkToUtf8(name)}});
    return;
  }
  const std::string shown = "[" + GbkToUtf8(name) + "]";
  if (IsKnownSection(name)) {
    // emplace keeps the first header's line. A later header for the same section traps and clears
    // that section's key lines, as the reader drops those entries.
    const auto seen = headerLines_.emplace(name, number);
    if (!seen.second) {
      Trap(number,
           "section {section} is given again (first at line {first}): the reader drops the entries "
           "given before this header.",
           {{"section", shown}, {"first", seen.first->second}});
      ForgetEntriesOf(name);
    }
    return;
  }
  // For an unknown header, a near match to a known section is a trap; anything else is only a
  // note.
  const std::string suggestion =
      Suggest(name, KnownSections());
  if (!suggestion.empty()) {
    const bool onlyCaseOrBlanks = Loose(name) == Loose(suggestion);
    Trap(number,
         onlyCaseOrBlanks
             ? MessageId("header {header} differs from [{right}] only by case or blanks: section "
                         "names count every letter, case and blank, so nothing reads the keys "
                         "below it. Write [{right}].")
             : MessageId("header {header} is not [{right}]: section names count every letter, case "
                         "and blank, so nothing reads the keys below it. Write [{right}]."),
         {{"header", shown}, {"right", suggestion}});
  } else {
    Note(number, "section {header} is not read by TypeFerry.", {{"header", shown}});
  }
}

// A repeated header drops the section's earlier entries in the reader, so a
// key given again after it is a first one again.
void Checker::ForgetEntriesOf(const std::string& section) {
  const std::string prefix = section + "/";
  // Both maps are sorted by "SECTION/KEY", so lower_bound finds the section's first key and
  // erasing stops where the prefix ends. "FONT/" removes "FONT/MODE" but not keys of a section
  // "FONTX".
  for (auto* lines : {&firstKeyLines_, &keyLines_}) {
    for (auto it = lines->lower_bound(prefix);
         it != lines->end() && it->first.compare(0, prefix.size(), prefix) == 0;) {
      it = lines->erase(it);
    }
  }
}

void Checker::CheckEntry(int number, const std::string& section, bool inKnownSection,
                         const std::string& key, const std::string& value) {
  const std::string shownKey = GbkToUtf8(key);
  // An entry before any header has an empty section.
  if (section.empty()) {
    Trap(number, "{key} stands before any section header: nothing reads it.", {{"key", shownKey}});
    return;
  }
  if (!inKnownSection) return;  // the header itself is reported
  const HookIniKey* known = FindHookIniKey(section, key);
  if (!known) {
    // Looks first for a near miss among this section's keys, then for the exact key in another
    // section, and otherwise writes a note.
    const std::string suggestion = Suggest(key, KeysOf(section));
    if (!suggestion.empty()) {
      Trap(number,
           "key {key} in [{section}] is not {right}: keys count case and every letter, so it is "
           "not read. Write {right}.",
           {{"key", shownKey}, {"section", section}, {"right", suggestion}});
      return;
    }
    for (const std::string& other : KnownSections()) {
      if (FindHookIniKey(other, key)) {
        Trap(number, "key {key} belongs in [{right}], not in [{section}]: it is not read here.",
             {{"key", shownKey}, {"right", other}, {"section", section}});
        return;
      }
    }
    Note(number, "key {key} in [{section}] is not read by TypeFerry.",
         {{"key", shownKey}, {"section", section}});
    return;
  }
  const std::string slot = section + "/" + key;
  // The last value counts (keyLines_); the report names the first.
  const auto first = firstKeyLines_.emplace(slot, number);
  if (!first.second) {
    Trap(number,
         "{key} is given again in [{section}] (first at line {first}): only this later value "
         "counts.",
         {{"key", key}, {"section", section}, {"first", first.first->second}});
  }
  keyLines_[slot] = number;
  CheckValue(number, *known, value);
}

void Checker::CheckValue(int number, const HookIniKey& k, const std::string& value) {
  const std::string name = k.key;
  const std::string shown = name + "=" + GbkToUtf8(value);
  bool saturated = false;
  // ReadLeadingInt reads the value as the library does, and saturated marks a number beyond 32
  // bits. Text kinds skip the overflow trap.
  const int32_t read = ReadLeadingInt(value, &saturated);
  if (saturated && !HoldsText(k.kind)) {
    Trap(number,
         "{entry} is beyond what a 32-bit number holds (-2147483648 to 2147483647): the library "
         "reads it as {read}.",
         {{"entry", shown}, {"read", read}});
    return;
  }
  // A number with a least value (the scale factors): below it the hooks
  // make no font of the size asked.
  if (k.kind == KeyKind::Number && IsPlainInteger(value) && read < k.least) {
    Trap(number,
         "{entry}: the library multiplies every size by this factor, and {read} gives sizes of 0 "
         "or turns their sign, which GDI reads as another kind of height. 100 keeps the sizes as "
         "they are (10 for ScaleFactor).",
         {{"entry", shown}, {"read", read}});
    return;
  }
  switch (k.kind) {
    case KeyKind::Switch:
      // A switch traps when its value is not a plain integer or is out of range. If it still reads
      // as 1 the message says it is on by chance; otherwise it says it is off.
      if (!IsPlainInteger(value) || read < k.least || read > k.most) {
        Trap(number,
             read == 1
                 ? MessageId(
                       "{entry} leaves the switch on only by chance: a switch is on only when its "
                       "value is exactly 1 (this value reads as {read}). Write {key}=1 or {key}=0.")
                 : MessageId("{entry} leaves the switch off: a switch is on only when its value is "
                             "exactly 1 (this value reads as {read}). Write {key}=1 or {key}=0."),
             {{"entry", shown}, {"read", read}, {"key", name}});
      }
      break;
    case KeyKind::Mode:
      if (!IsPlainInteger(value) || read < k.least || read > k.most) {
        // The message depends on whether the value as read still hooks any font function.
        Trap(number,
             HooksOfMode(read).any()
                 ? MessageId(
                       "{entry} reads as {read}: MODE is exactly 1 (CreateFont), 2 "
                       "(CreateFontIndirect), 3 (both, but not CreateFontIndirectW) or 0 (none).")
                 : MessageId("{entry} reads as {read}, which hooks no font function: MODE is "
                             "exactly 1 (CreateFont), 2 (CreateFontIndirect), 3 (both, but not "
                             "CreateFontIndirectW) or 0 (none)."),
             {{"entry", shown}, {"read", read}});
      }
      break;
    case KeyKind::Interval:
      // Below the least value the check traps and stops. Otherwise it falls through to the
      // whole-number check shared with Number.
      if (read < k.least) {
        Trap(number,
             "{entry} reads as {read}: the library does not start the play-time counter with an "
             "interval below 1 (the console says \" Play time counter not started: TIMESPLIT is "
             "{read}, it must be 1 or more.\"). Write 1 or more seconds; 10 is the default.",
             {{"entry", shown}, {"read", read}});
        break;
      }
      [[fallthrough]];
    case KeyKind::Number:
      if (!IsPlainInteger(value)) {
        Trap(number, "{entry} is not a whole number: it reads as {read}.",
             {{"entry", shown}, {"read", read}});
      }
      break;
    case KeyKind::FaceName:
      CheckFaceName(number, value);
      break;
    case KeyKind::Condition:
      CheckConditionFace(number, name, value);
      break;
    case KeyKind::FontFile:
      CheckFontFile(number, value);
      break;
    case KeyKind::Text:
      break;
  }
}

void Checker::CheckFaceName(int number, const std::string& gbk) {
  // meant is the GBK text the translator wrote, and wide is the same bytes read as Shift-JIS the
  // way the wide hooks read them. They differ once the name has a non-ASCII character.
  const std::u16string meant = GbkToWide(gbk.data(), gbk.size());
  const std::u16string wide = ShiftJisToWide(gbk.data(), gbk.size());
  if (meant != wide) {
    Trap(number,
         "FONTNAME {face} is not ASCII: the wide font hooks read its bytes as Shift-JIS and "
         "request {requested} (so do the narrow ones on a Japanese-locale system). Use the font's "
         "ASCII family name, e.g. SimHei or \"WenQuanYi Micro Hei\".",
         {{"face", Quote(GbkToUtf8(gbk))}, {"requested", Quote(WideToUtf8(wide))}});
  }
  const ModeHooks hooks = HooksOfMode(Number("GLOBAL", "MODE"));
  // The longest of the GBK byte count and the UTF-16 unit count is measured. Because of the
  // else-if, each name gets at most one length trap.
  const size_t longest = std::max(gbk.size(), wide.size());
  if (hooks.parameterHooks && longest > kParameterFaceLimit) {
    Trap(number,
         "FONTNAME is {length} characters long: the CreateFont hooks can pass on at most 49.",
         {{"length", longest}});
  } else if ((hooks.recordNarrow || hooks.recordWide) && longest > kRecordFaceLimit) {
    Trap(number,
         "FONTNAME is {length} characters long: the CreateFontIndirect hooks can pass on at most "
         "31.",
         {{"length", longest}});
  }
}

void Checker::CheckConditionFace(int number, const std::string& key, const std::string& gbk) {
  const std::u16string meant = GbkToWide(gbk.data(), gbk.size());
  // Converts the GBK text into Shift-JIS and back. A character Shift-JIS lacks changes on the way,
  // and the changed text is what the hooks compare with.
  const std::string shiftJis = GbkToCodePage(gbk.c_str(), kCodePageShiftJis);
  const std::u16string compared = ShiftJisToWide(shiftJis.data(), shiftJis.size());
  if (meant != compared) {
    Trap(
        number,
        "condition {key} {face} has characters Shift-JIS lacks: the hooks compare the game's face "
        "with {compared}, which no real face name equals.",
        {{"key", key}, {"face", Quote(GbkToUtf8(gbk))}, {"compared", Quote(WideToUtf8(compared))}});
  }
}

void Checker::CheckFontFile(int number, const std::string& gbk) {
  // An empty FONTFILENAME names no file, so nothing is checked.
  if (gbk.empty()) return;
  const std::string shown = Quote(GbkToUtf8(gbk));
  // Without a kind probe, every name counts as a File, and only exists decides.
  const FontFileKind kind = folder_.kind ? folder_.kind(gbk) : FontFileKind::File;
  if (kind == FontFileKind::Folder) {
    Trap(number,
         "FONTFILENAME {file} is a folder, not a font file: the console will show \"Fail to Load "
         "Font!\".",
         {{"file", shown}});
  } else if (kind == FontFileKind::Unchecked) {
    Note(number,
         "FONTFILENAME {file} is a path this checker cannot look at from here: make sure the file "
         "is there on the player's system.",
         {{"file", shown}});
  } else if (folder_.exists && !folder_.exists(gbk)) {
    Trap(number,
         "FONTFILENAME {file} does not exist in the game folder: the console will show \"Fail to "
         "Load Font!\". The name is tried in the game's current folder first, then in the game "
         "folder.",
         {{"file", shown}});
  }
  // The tunnel table's rule of what lies inside the game folder.
  if (!text::ResolveTablePath(u"game", GbkToWide(gbk.data(), gbk.size())).ok) {
    Note(number,
         "FONTFILENAME {file} lies outside the game folder: a player's copy of the game has it "
         "only if the patch puts it there. A font file beside the game travels with the patch.",
         {{"file", shown}});
  }
  // Any byte with its high bit set makes the name non-ASCII.
  if (std::any_of(gbk.begin(), gbk.end(), [](char c) { return c & 0x80; })) {
    Note(number,
         "FONTFILENAME is not ASCII: the system reads the name in the game's code page (Shift-JIS "
         "on a Japanese-locale system). An ASCII file name is safer.");
  }
}

}  // namespace checker
