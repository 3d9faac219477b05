#include "tools/checker/hook_ini_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "encoding/code_pages.h"
#include "encoding/unicode.h"
#include "fonts/font_modes.h"
#include "settings/hook_ini.h"
#include "settings/ini_settings.h"
#include "text/tunnel_settings.h"
#include "text/tunnel_table.h"
#include "tools/language/tool_language.h"
#include "tools/text/text_messages.h"
#include "window/window_title.h"

namespace {

// What the library does with a key's value.
enum class KeyKind {
  Switch,     // on only at exactly 1
  Mode,       // GLOBAL/MODE: on at exactly 1, 2 or 3
  Number,     // read as a number
  Interval,   // TIMER/TIMESPLIT: a number, 1 or more, or the counter is not started
  FaceName,   // FONT/FONTNAME: passed to the font hooks
  Condition,  // ConditCHANGEFONT/FONTNAME and NFONTNAME: compared in Shift-JIS
  FontFile,   // FONT/FONTFILENAME
  Text,
};

struct KnownKey {
  const char* section;
  const char* key;
  KeyKind kind;
};

const KnownKey kKnownKeys[] = {
    {"GLOBAL", "DEBUG", KeyKind::Switch},
    {"GLOBAL", "MODE", KeyKind::Mode},
    {"GLOBAL", "CHANGEWINDOW", KeyKind::Switch},
    {"GLOBAL", "LE", KeyKind::Switch},
    {"GLOBAL", "TIMER", KeyKind::Switch},
    {"TIMER", "TIMESPLIT", KeyKind::Interval},
    {"FONT", "PRINTINFO", KeyKind::Switch},
    {"FONT", "ConditCHANGEFONT", KeyKind::Switch},
    {"FONT", "CHANGEFONT", KeyKind::Switch},
    {"FONT", "FONTNAME", KeyKind::FaceName},
    {"FONT", "CHANGECHARSET", KeyKind::Switch},
    {"FONT", "HeightScaleFactor", KeyKind::Number},
    {"FONT", "WidthScaleFactor", KeyKind::Number},
    {"FONT", "cWeight", KeyKind::Number},
    {"FONT", "rotate", KeyKind::Number},
    {"FONT", "ScaleFactor", KeyKind::Number},
    {"FONT", "FONTFILENAME", KeyKind::FontFile},
    {"ConditCHANGEFONT", "CHEIGHT", KeyKind::Number},
    {"ConditCHANGEFONT", "CHEIGHT2", KeyKind::Number},
    {"ConditCHANGEFONT", "CHEIGHT3", KeyKind::Number},
    {"ConditCHANGEFONT", "CWEIGHT", KeyKind::Number},
    {"ConditCHANGEFONT", "CWIDTH", KeyKind::Number},
    {"ConditCHANGEFONT", "FONTNAME", KeyKind::Condition},
    {"ConditCHANGEFONT", "NCHEIGHT", KeyKind::Number},
    {"ConditCHANGEFONT", "NCWEIGHT", KeyKind::Number},
    {"ConditCHANGEFONT", "NCWIDTH", KeyKind::Number},
    {"ConditCHANGEFONT", "NFONTNAME", KeyKind::Condition},
    {"WINDOW", "WINDOWNAME", KeyKind::Text},
    {"WINDOW", "CREDIT", KeyKind::Text},
    {"STARTMESSAGE", "MODELTYPE", KeyKind::Text},
    {"TEXT", "TUNNEL", KeyKind::Switch},
    {"TEXT", "TABLE", KeyKind::Text},
};

const char* const kKnownSections[] = {"GLOBAL", "TIMER", "FONT", "ConditCHANGEFONT", "WINDOW",
                                      "STARTMESSAGE", "TEXT"};

// Longest face the hooks can pass on: 50-unit buffers in the parameter hooks,
// the 32-unit lfFaceName of the record hooks.
constexpr size_t kParameterFaceLimit = 49;
constexpr size_t kRecordFaceLimit = 31;

const KnownKey* FindKey(const std::string& section, const std::string& key) {
  for (const KnownKey& k : kKnownKeys) {
    if (section == k.section && key == k.key) return &k;
  }
  return nullptr;
}

bool IsKnownSection(const std::string& name) {
  for (const char* s : kKnownSections) {
    if (name == s) return true;
  }
  return false;
}

// Case and blanks do not count here, as a reader of the file would see it.
std::string Loose(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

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
  size_t bestDistance = 99;
  for (const std::string& c : candidates) {
    if (Loose(name) == Loose(c)) return c;
    const size_t limit = c.size() <= 4 ? 1 : 2;
    const size_t d = EditDistance(Loose(name), Loose(c));
    if (d <= limit && d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

std::vector<std::string> KeysOf(const std::string& section) {
  std::vector<std::string> keys;
  for (const KnownKey& k : kKnownKeys) {
    if (section == k.section) keys.push_back(k.key);
  }
  return keys;
}

bool IsPlainInteger(const std::string& text) {
  size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  if (i >= text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

std::string Quote(const std::string& utf8) { return "\"" + utf8 + "\""; }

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

// The start of a UTF-16 file: its byte order mark, or NUL in every second
// byte. Empty when the file does not look like UTF-16.
std::string Utf16Sign(const std::string& bytes) {
  if (bytes.compare(0, 2, "\xFF\xFE") == 0) return "byte order mark FF FE";
  if (bytes.compare(0, 2, "\xFE\xFF") == 0) return "byte order mark FE FF";
  const size_t window = std::min<size_t>(bytes.size(), 64) & ~size_t{1};
  for (size_t parity : {1, 0}) {
    bool everyOther = window > 0;
    for (size_t i = parity; i < window && everyOther; i += 2) everyOther = bytes[i] == '\0';
    if (everyOther) return "NUL in every second byte";
  }
  return "";
}

// Which font hooks a MODE value attaches.
struct ModeHooks {
  bool parameterHooks = false;  // CreateFontA, CreateFontW
  bool recordNarrow = false;    // CreateFontIndirectA
  bool recordWide = false;      // CreateFontIndirectW
  bool any() const { return parameterHooks || recordNarrow || recordWide; }
};

ModeHooks HooksOfMode(int32_t mode) {
  ModeHooks h;
  h.parameterHooks = HookedUnderMode(mode, HookedFunction::CreateFontA) ||
                     HookedUnderMode(mode, HookedFunction::CreateFontW);
  h.recordNarrow = HookedUnderMode(mode, HookedFunction::CreateFontIndirectA);
  h.recordWide = HookedUnderMode(mode, HookedFunction::CreateFontIndirectW);
  return h;
}

// "CreateFontA and CreateFontW", naming a record function left out when its
// twin is hooked.
std::string HookedFunctionsText(int32_t mode, Language language) {
  std::vector<std::string> names;
  for (HookedFunction f : FontFunctionsOfMode(mode)) names.push_back(HookedFunctionName(f));
  std::string text = JoinList(names, language);
  const ModeHooks h = HooksOfMode(mode);
  if (h.recordNarrow && !h.recordWide) text += Say(language, " (not CreateFontIndirectW)");
  return text;
}

class Checker {
 public:
  Checker(const std::string& bytes, const GameFolder& folder, Language language)
      : bytes_(bytes), folder_(folder), language_(language) {
    settings_.LoadFromText(bytes);
  }

  CheckReport Run() {
    const std::string utf16 = Utf16Sign(bytes_);
    if (!utf16.empty()) {
      // Nothing else in it is read: one trap says all there is.
      Trap(1,
           "the file is saved as UTF-16 ({what}): the library reads UTF-8 or GBK bytes and finds "
           "no setting in it. Save the file as UTF-8.",
           {{"what", utf16}});
      return std::move(report_);
    }
    WalkLines();
    CheckWholeFile();
    DescribeSwitches();
    // In file order; what concerns the whole file comes last.
    auto byLine = [](const CheckFinding& a, const CheckFinding& b) {
      return (a.line == 0 ? INT32_MAX : a.line) < (b.line == 0 ? INT32_MAX : b.line);
    };
    std::stable_sort(report_.traps.begin(), report_.traps.end(), byLine);
    std::stable_sort(report_.notes.begin(), report_.notes.end(), byLine);
    return std::move(report_);
  }

 private:
  void Trap(int line, const char* english, const MessageArgs& args = {}) {
    report_.traps.push_back({line, Say(language_, english, args)});
  }
  void Note(int line, const char* english, const MessageArgs& args = {}) {
    report_.notes.push_back({line, Say(language_, english, args)});
  }

  int32_t Int(const char* section, const char* key, int32_t fallback) const {
    return settings_.GetInt(section, key, fallback);
  }
  // The library's own switch rule: on only at exactly 1.
  bool On(const char* section, const char* key) const { return SwitchOn(settings_, section, key); }

  // Same line cutting as the reader: LF ends a line, a CR before it belongs
  // to the line end, a NUL ends the usable text.
  void WalkLines() {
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
      if (hasLineEnd && lineEnd > start && bytes_[lineEnd - 1] == '\r') --lineEnd;
      std::string raw = bytes_.substr(start, lineEnd - start);
      start = end + 1;
      raw = raw.substr(0, raw.find('\0'));
      CheckEncoding(number, raw);
      const std::string gbk = Utf8ToGbk(raw.c_str());
      const IniLine line = IniSettings::ParseLine(gbk);
      if (number == 1) CheckByteOrderMark(raw, line);
      if (line.kind == IniLineKind::Ignored) CheckUnclosedHeader(number, raw);
      if (line.kind == IniLineKind::Section) {
        section = line.name;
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
  void CheckTitleText(int number, const std::string& raw, const std::string& section,
                      const IniLine& line) {
    const bool titlePart =
        (section == "WINDOW" && (line.key == "WINDOWNAME" || line.key == "CREDIT")) ||
        (section == "STARTMESSAGE" && line.key == "MODELTYPE");
    if (!titlePart || encoding::ValidUtf8Prefix(raw) != raw.size()) return;
    const std::string text = raw.compare(0, 3, "\xEF\xBB\xBF") == 0 ? raw.substr(3) : raw;
    if (GbkToUtf8(Utf8ToGbk(text.c_str())) == text) return;
    Trap(number,
         "{key} holds characters that GBK lacks: TypeFerry holds the settings in GBK, so the title "
         "gets {shown}.",
         {{"key", section + "/" + line.key}, {"shown", Quote(GbkToUtf8(line.value))}});
  }

  // "[GLOBAL" alone: no header to the reader, and no word from it.
  void CheckUnclosedHeader(int number, const std::string& raw) {
    const size_t start = raw.find_first_not_of(" \t");
    if (start == std::string::npos || raw[start] != '[' || raw.find(']') != std::string::npos) {
      return;
    }
    const size_t end = raw.find_last_not_of(" \t");
    const std::string shown = raw.substr(start, end - start + 1);
    Trap(number,
         "{line} has no closing \"]\": the reader does not take it as a section header, so the "
         "lines below it stay in the section before. Write {fixed}.",
         {{"line", Quote(shown)}, {"fixed", shown + "]"}});
  }

  void CheckEncoding(int number, const std::string& raw) {
    const size_t valid = encoding::ValidUtf8Prefix(raw);
    if (valid == raw.size()) return;
    if (!invalidUtf8Reported_) {
      Trap(number,
           "the file is not valid UTF-8 from byte {byte} of this line on (saved as GBK or ANSI?): "
           "the reader turns such bytes into \"?\". Save the file as UTF-8.",
           {{"byte", valid + 1}});
    }
    invalidUtf8Reported_ = true;
  }

  void CheckByteOrderMark(const std::string& raw, const IniLine& line) {
    if (raw.compare(0, 3, "\xEF\xBB\xBF") != 0) return;
    const IniLine without = IniSettings::ParseLine(Utf8ToGbk(raw.c_str() + 3));
    if (without.kind != line.kind || without.name != line.name || without.key != line.key) {
      Trap(1,
           "the file starts with a byte-order mark, which the reader keeps as part of the first "
           "line and so reads that line differently. Save as UTF-8 without BOM.");
    }
  }

  void CheckHeader(int number, const std::string& raw, const std::string& gbk,
                   const std::string& name) {
    const size_t open = gbk.find('[');
    const bool equalsFirst = gbk.substr(0, open).find('=') != std::string::npos;
    const bool bracketsFromText =
        raw.find('[') == std::string::npos || raw.find(']') == std::string::npos;
    if (equalsFirst || bracketsFromText) {
      Trap(number,
           bracketsFromText
               ? MessageId(
                     "this line is read as the section header [{section}], not as an entry: it has "
                     "a character whose GBK bytes hold \"[\" or \"]\", and every line holding both "
                     "brackets is a header. The entries after it land in that section.")
               : MessageId("this line is read as the section header [{section}], not as an entry: "
                           "it has \"[\" and \"]\" in it, and every line holding both brackets is "
                           "a header. The entries after it land in that section."),
           {{"section", GbkToUtf8(name)}});
      return;
    }
    const std::string shown = "[" + GbkToUtf8(name) + "]";
    if (IsKnownSection(name)) {
      const auto seen = headerLines_.emplace(name, number);
      if (!seen.second) {
        Trap(number,
             "section {section} is given again (first at line {first}): the reader drops the "
             "entries given before this header.",
             {{"section", shown}, {"first", seen.first->second}});
        ForgetEntriesOf(name);
      }
      return;
    }
    const std::string suggestion =
        Suggest(name, std::vector<std::string>(std::begin(kKnownSections),
                                               std::end(kKnownSections)));
    if (!suggestion.empty()) {
      const bool onlyCaseOrBlanks = Loose(name) == Loose(suggestion);
      Trap(number,
           onlyCaseOrBlanks
               ? MessageId("header {header} differs from [{right}] only by case or blanks: section "
                           "names count every letter, case and blank, so nothing reads the keys "
                           "below it. Write [{right}].")
               : MessageId("header {header} is not [{right}]: section names count every letter, "
                           "case and blank, so nothing reads the keys below it. Write [{right}]."),
           {{"header", shown}, {"right", suggestion}});
    } else {
      Note(number, "section {header} is not read by TypeFerry.", {{"header", shown}});
    }
  }

  // A repeated header drops the section's earlier entries in the reader, so a
  // key given again after it is a first one again.
  void ForgetEntriesOf(const std::string& section) {
    const std::string prefix = section + "/";
    for (auto* lines : {&firstKeyLines_, &keyLines_}) {
      for (auto it = lines->lower_bound(prefix);
           it != lines->end() && it->first.compare(0, prefix.size(), prefix) == 0;) {
        it = lines->erase(it);
      }
    }
  }

  void CheckEntry(int number, const std::string& section, bool inKnownSection,
                  const std::string& key, const std::string& value) {
    const std::string shownKey = GbkToUtf8(key);
    if (section.empty()) {
      Trap(number, "{key} stands before any section header: nothing reads it.",
           {{"key", shownKey}});
      return;
    }
    if (!inKnownSection) return;  // the header itself is reported
    const KnownKey* known = FindKey(section, key);
    if (!known) {
      const std::string suggestion = Suggest(key, KeysOf(section));
      if (!suggestion.empty()) {
        Trap(number,
             "key {key} in [{section}] is not {right}: keys count case and every letter, so it is "
             "not read. Write {right}.",
             {{"key", shownKey}, {"section", section}, {"right", suggestion}});
        return;
      }
      for (const char* other : kKnownSections) {
        if (FindKey(other, key)) {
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

  void CheckValue(int number, const KnownKey& k, const std::string& value) {
    const std::string name = k.key;
    const std::string shown = name + "=" + GbkToUtf8(value);
    bool saturated = false;
    const int32_t read = ReadLeadingInt(value, &saturated);
    if (saturated && k.kind != KeyKind::Text && k.kind != KeyKind::FaceName &&
        k.kind != KeyKind::Condition && k.kind != KeyKind::FontFile) {
      Trap(number,
           "{entry} is beyond what a 32-bit number holds (-2147483648 to 2147483647): the library "
           "reads it as {read}.",
           {{"entry", shown}, {"read", read}});
      return;
    }
    const bool scale = name == "HeightScaleFactor" || name == "WidthScaleFactor" ||
                       name == "ScaleFactor";
    if (scale && IsPlainInteger(value) && read < 1) {
      Trap(number,
           "{entry}: the library multiplies every size by this factor, and {read} gives sizes of 0 "
           "or turns their sign, which GDI reads as another kind of height. 100 keeps the sizes as "
           "they are (10 for ScaleFactor).",
           {{"entry", shown}, {"read", read}});
      return;
    }
    switch (k.kind) {
      case KeyKind::Switch:
        if (!IsPlainInteger(value) || (read != 0 && read != 1)) {
          Trap(number,
               read == 1
                   ? MessageId("{entry} leaves the switch on only by chance: a switch is on only "
                               "when its value is exactly 1 (this value reads as {read}). Write "
                               "{key}=1 or {key}=0.")
                   : MessageId(
                         "{entry} leaves the switch off: a switch is on only when its value is "
                         "exactly 1 (this value reads as {read}). Write {key}=1 or {key}=0."),
               {{"entry", shown}, {"read", read}, {"key", name}});
        }
        break;
      case KeyKind::Mode:
        if (!IsPlainInteger(value) || read < 0 || read > 3) {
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
        if (read < 1) {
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

  void CheckFaceName(int number, const std::string& gbk) {
    const std::u16string meant = GbkToWide(gbk.data(), gbk.size());
    const std::u16string wide = ShiftJisToWide(gbk.data(), gbk.size());
    if (meant != wide) {
      Trap(number,
           "FONTNAME {face} is not ASCII: the wide font hooks read its bytes as Shift-JIS and "
           "request {requested} (so do the narrow ones on a Japanese-locale system). Use the "
           "font's ASCII family name, e.g. SimHei or \"WenQuanYi Micro Hei\".",
           {{"face", Quote(GbkToUtf8(gbk))}, {"requested", Quote(WideToUtf8(wide))}});
    }
    const ModeHooks hooks = HooksOfMode(Int("GLOBAL", "MODE", 0));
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

  void CheckConditionFace(int number, const std::string& key, const std::string& gbk) {
    const std::u16string meant = GbkToWide(gbk.data(), gbk.size());
    const std::string shiftJis = GbkToCodePage(gbk.c_str(), kCodePageShiftJis);
    const std::u16string compared = ShiftJisToWide(shiftJis.data(), shiftJis.size());
    if (meant != compared) {
      Trap(number,
           "condition {key} {face} has characters Shift-JIS lacks: the hooks compare the game's "
           "face with {compared}, which no real face name equals.",
           {{"key", key},
            {"face", Quote(GbkToUtf8(gbk))},
            {"compared", Quote(WideToUtf8(compared))}});
    }
  }

  void CheckFontFile(int number, const std::string& gbk) {
    if (gbk.empty()) return;
    const std::string shown = Quote(GbkToUtf8(gbk));
    const FontFileKind kind = folder_.kind ? folder_.kind(gbk) : FontFileKind::File;
    if (kind == FontFileKind::Folder) {
      Trap(number,
           "FONTFILENAME {file} is a folder, not a font file: the console will show \"Fail to Load "
           "Font!\".",
           {{"file", shown}});
    } else if (kind == FontFileKind::Unchecked) {
      Note(number,
           "FONTFILENAME {file} is a path this checker cannot look at from here: make sure the "
           "file is there on the player's system.",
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
    if (std::any_of(gbk.begin(), gbk.end(), [](char c) { return c & 0x80; })) {
      Note(number,
           "FONTFILENAME is not ASCII: the system reads the name in the game's code page "
           "(Shift-JIS on a Japanese-locale system). An ASCII file name is safer.");
    }
  }

  void CheckWholeFile() {
    const auto& sections = settings_.Sections();
    if (sections.find("GLOBAL") == sections.end()) {
      Trap(0, "there is no [GLOBAL] section: every switch is off and TypeFerry changes nothing.");
    }
    const bool fontsHooked = HooksOfMode(Int("GLOBAL", "MODE", 0)).any();
    if (fontsHooked && On("FONT", "CHANGEFONT") &&
        settings_.GetString("FONT", "FONTNAME", "").empty()) {
      Trap(LineOf("FONT/CHANGEFONT"),
           "CHANGEFONT=1 without a FONTNAME: every changed font asks for an empty face name and "
           "the system picks any font.");
    }
    if (fontsHooked && settings_.GetString("FONT", "FONTFILENAME", "").empty()) {
      Note(0,
           "no FONT/FONTFILENAME: the console shows \"Fail to Load Font!\" at start-up; that is "
           "harmless when FONTNAME is installed on the system.");
    }
    if (!fontsHooked && sections.find("FONT") != sections.end()) {
      Note(0, "[FONT] is not used: GLOBAL/MODE is not 1, 2 or 3.");
    }
    if (fontsHooked && Int("FONT", "ConditCHANGEFONT", 0) != 1 &&
        sections.count("ConditCHANGEFONT") && !sections.at("ConditCHANGEFONT").empty()) {
      Note(0,
           "[ConditCHANGEFONT] is not used: FONT/ConditCHANGEFONT is not 1, so every font is "
           "changed.");
    }
    const int32_t scale = Int("FONT", "ScaleFactor", 10);
    if (HooksOfMode(Int("GLOBAL", "MODE", 0)).recordNarrow && scale >= 50) {
      Note(LineOf("FONT/ScaleFactor"),
           "ScaleFactor counts in tenths: {scale} makes CreateFontIndirect fonts {times} times as "
           "tall.",
           {{"scale", scale}, {"times", scale / 10}});
    }
    CheckTaggedTitleLength();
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
  void CheckTaggedTitleLength() {
    const std::string known = settings_.GetString("WINDOW", "WINDOWNAME", "");
    const std::string label = settings_.GetString("STARTMESSAGE", "MODELTYPE", kBuiltInModelLabel);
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
    Trap(
        line,
        wideToo
            ? MessageId("the tagged title (WINDOWNAME, a space, MODELTYPE and the credit) is "
                        "{narrow} bytes in the narrow calls (code page 932) and {wide} characters "
                        "in the wide ones: with {limit} or more, CreateWindowExA and "
                        "CreateWindowExW pass every window name on unchanged (SetWindowText still "
                        "tags the known title). Shorten WINDOWNAME, MODELTYPE or CREDIT.")
            : MessageId("the tagged title (WINDOWNAME, a space, MODELTYPE and the credit) is "
                        "{narrow} bytes in the narrow calls (code page 932): with {limit} or more, "
                        "CreateWindowExA passes every window name on unchanged (SetWindowText "
                        "still tags the known title). Shorten WINDOWNAME, MODELTYPE or CREDIT."),
        {{"narrow", narrow}, {"wide", wide}, {"limit", kCreationBufferChars}});
  }

  // How many of the common Chinese characters the font file lacks: in the
  // face FONTNAME asks for when the file has it, else in each of its faces.
  void CheckFontCoverage() {
    const std::string file = settings_.GetString("FONT", "FONTFILENAME", "");
    if (!folder_.fontCoverage || file.empty() || (folder_.exists && !folder_.exists(file)) ||
        (folder_.kind && folder_.kind(file) != FontFileKind::File)) {
      return;
    }
    const int line = LineOf("FONT/FONTFILENAME");
    const std::string shown = "FONTFILENAME " + Quote(GbkToUtf8(file));
    const std::vector<char32_t> levelOne = Gb2312LevelOne();
    const std::string face = GbkToUtf8(settings_.GetString("FONT", "FONTNAME", ""));
    fontfile::FontCoverage coverage = folder_.fontCoverage(file, face, levelOne);
    if (coverage.status == fontfile::CoverageStatus::NoSuchFace) {
      coverage = folder_.fontCoverage(file, "", levelOne);
    }
    if (coverage.status == fontfile::CoverageStatus::NotAFont) {
      Trap(line,
           "{file} is not a font file the system can open (TrueType or OpenType: .ttf, .otf, "
           ".ttc): the library cannot add it, and no face of it is drawn.",
           {{"file", shown}});
    }
    if (coverage.status != fontfile::CoverageStatus::Ok) return;
    for (const fontfile::FaceCoverage& f : coverage.selected) {
      const std::string where =
          Say(language_, "{file} (face {face})", {{"file", shown}, {"face", Quote(f.face.family)}});
      if (f.lacking.empty()) {
        Note(line,
             "{where} has all {total} characters of GB2312 level 1, the common Chinese characters.",
             {{"where", where}, {"total", levelOne.size()}});
        continue;
      }
      std::string examples;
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

  // The tunnel decodes the game's bytes with the table beside the game; the
  // fonts must then stay Shift-JIS for GDI.
  void CheckTunnel() {
    if (!On("TEXT", "TUNNEL")) return;
    if (On("FONT", "CHANGECHARSET") && HooksOfMode(Int("GLOBAL", "MODE", 0)).any()) {
      Trap(LineOf("FONT/CHANGECHARSET"),
           "CHANGECHARSET=1 with TUNNEL=1: the changed fonts get character set 134, so GDI reads "
           "the game's Shift-JIS bytes as GBK, and the tunnel codes and the Japanese text come out "
           "as other characters. Write CHANGECHARSET=0: the tunnel draws Chinese without it.");
    }
    const std::string table = TableName();
    const std::string shown = Quote(GbkToUtf8(table));
    const int line = LineOf("TEXT/TABLE") ? LineOf("TEXT/TABLE") : LineOf("TEXT/TUNNEL");
    // The library's own rule: a table outside the game folder is refused.
    if (!TableInsideFolder()) {
      Trap(line,
           "TUNNEL=1 with TABLE={table}, which leaves the game folder (a drive, a leading "
           "separator, \"..\" or an empty name): the library refuses it and passes every text call "
           "through unchanged. Give a name inside the game folder, such as typeferry-text.tbl.",
           {{"table", GbkToUtf8(table)}});
      return;
    }
    if (!folder_.read || !folder_.exists) return;
    if (!folder_.exists(table)) {
      Trap(line,
           "TUNNEL=1, but the table {table} is not in the game folder: the library says so on its "
           "console and passes every text call through unchanged, so the tunnel codes show as "
           "other characters. Write it with typeferry-text encode and put it beside the game.",
           {{"table", shown}});
      return;
    }
    std::string bytes;
    if (!folder_.read(table, &bytes)) return;  // a drive path seen from Linux, say
    const text::TableReadResult read = text::ReadTable(bytes);
    if (!read.ok()) {
      Trap(line,
           "the table {table} cannot be used, {error}: the library says so on its console and "
           "passes every text call through unchanged.",
           {{"table", shown}, {"error", texttool::DescribeTableError(read, language_)}});
      return;
    }
    tableCodes_ = static_cast<int>(read.entries.size());
  }

  std::string TableName() const { return text::TableSetting(settings_); }
  bool TableInsideFolder() const {
    const std::string name = TableName();
    return text::ResolveTablePath(u"game", GbkToWide(name.data(), name.size())).ok;
  }

  int LineOf(const std::string& slot) const {
    const auto found = keyLines_.find(slot);
    return found == keyLines_.end() ? 0 : found->second;
  }

  void DescribeSwitches() {
    auto on = [&](const char* english, const MessageArgs& args = {}) {
      report_.switchesOn.push_back(Say(language_, english, args));
    };
    auto off = [&](const char* key) { report_.switchesOff.push_back(key); };
    if (On("GLOBAL", "DEBUG")) {
      on(MessageId("DEBUG=1: opens the diagnostic console at start-up (output code page 932)."));
    } else {
      off("DEBUG");
    }
    const int32_t mode = Int("GLOBAL", "MODE", 0);
    if (HooksOfMode(mode).any()) {
      on(MessageId(
             "MODE={mode}: registers FONT/FONTFILENAME for the game, then hooks {functions}."),
         {{"mode", mode}, {"functions", HookedFunctionsText(mode, language_)}});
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
    if (On("TEXT", "TUNNEL") && !TableInsideFolder()) {
      on(MessageId("TUNNEL=1: but the table {table} lies outside the game folder, so every text "
                   "call passes through unchanged."),
         {{"table", Quote(GbkToUtf8(TableName()))}});
    } else if (On("TEXT", "TUNNEL")) {
      const std::string codes =
          tableCodes_ < 0 ? ""
                          : SayPlural(language_, " ({count} code)", " ({count} codes)",
                                      static_cast<unsigned>(tableCodes_), {{"count", tableCodes_}});
      on(MessageId(
             "TUNNEL=1: hooks the narrow text calls at start-up and draws the tunnel codes of the "
             "table {table}{codes} as their characters (read once, when the game starts)."),
         {{"table", Quote(GbkToUtf8(TableName()))}, {"codes", codes}});
    }
    const int32_t interval = Int("TIMER", "TIMESPLIT", 10);
    if (On("GLOBAL", "TIMER") && interval < 1) {
      on(MessageId(
             "TIMER=1: but TIMESPLIT is {interval}, so the play-time counter is not started."),
         {{"interval", interval}});
    } else if (On("GLOBAL", "TIMER")) {
      on(MessageId("TIMER=1: writes the play time to runtime.txt every {interval} seconds."),
         {{"interval", interval}});
    } else {
      off("TIMER");
    }
  }

  void DescribeFontSwitches(const ModeHooks& hooks) {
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
      const std::string face = settings_.GetString("FONT", "FONTNAME", "");
      on(MessageId("CHANGEFONT=1: the face becomes {face}."), {{"face", Quote(GbkToUtf8(face))}});
    }
    if (On("FONT", "CHANGECHARSET"))
      on(MessageId("CHANGECHARSET=1: the character set becomes 134 (GB2312, Simplified Chinese)."));
    if (hooks.parameterHooks) {
      const int32_t h = Int("FONT", "HeightScaleFactor", 100);
      const int32_t w = Int("FONT", "WidthScaleFactor", 100);
      if (h != 100 || w != 100) {
        on(MessageId("CreateFont sizes: height x {height}%, width x {width}%."),
           {{"height", h}, {"width", w}});
      }
      const std::string weight = settings_.GetString("FONT", "cWeight", "");
      if (!weight.empty() || LineOf("FONT/cWeight")) {
        on(MessageId("CreateFont weight: always {weight}."),
           {{"weight", Int("FONT", "cWeight", 0)}});
      }
      if (LineOf("FONT/rotate")) {
        on(MessageId("CreateFont escapement: always {rotate} tenths of a degree."),
           {{"rotate", Int("FONT", "rotate", 0)}});
      }
    }
    if (hooks.recordNarrow || hooks.recordWide) {
      const int32_t s = Int("FONT", "ScaleFactor", 10);
      if (s != 10) {
        on(MessageId("CreateFontIndirect sizes: height and width x {scale}/10."), {{"scale", s}});
      }
    }
  }

  std::string DescribeConditions() const {
    static const std::pair<const char*, const char*> kNumbers[] = {
        {"CHEIGHT", MessageId("height {value}")},
        {"CHEIGHT2", MessageId("or height {value}")},
        {"CHEIGHT3", MessageId("or height {value}")},
        {"CWEIGHT", MessageId("weight {value}")},
        {"CWIDTH", MessageId("width {value}")},
        {"NCHEIGHT", MessageId("height not {value}")},
        {"NCWEIGHT", MessageId("weight not {value}")},
        {"NCWIDTH", MessageId("width not {value}")}};
    std::string parts;
    auto add = [&](const char* english, const MessageArgs& args) {
      if (!parts.empty()) parts += SayIn(language_, "clauses", ", ");
      parts += Say(language_, english, args);
    };
    for (const auto& n : kNumbers) {
      const int32_t v = Int("ConditCHANGEFONT", n.first, -1);
      if (v != -1) add(n.second, {{"value", v}});
    }
    const std::string face = settings_.GetString("ConditCHANGEFONT", "FONTNAME", "-1");
    if (face != "-1") add(MessageId("face {face}"), {{"face", Quote(GbkToUtf8(face))}});
    const std::string notFace = settings_.GetString("ConditCHANGEFONT", "NFONTNAME", "-1");
    add(MessageId("face not {face}"), {{"face", Quote(GbkToUtf8(notFace))}});
    return parts;
  }

  const std::string& bytes_;
  const GameFolder& folder_;
  const Language language_;
  IniSettings settings_;
  CheckReport report_;
  std::map<std::string, int> headerLines_;
  std::map<std::string, int> keyLines_;
  std::map<std::string, int> firstKeyLines_;
  bool invalidUtf8Reported_ = false;
  int tableCodes_ = -1;  // the table's codes once read
};

std::string WithLine(const CheckFinding& f, Language language) {
  return f.line > 0 ? Say(language, "line {line}: {text}", {{"line", f.line}, {"text", f.text}})
                    : f.text;
}

}  // namespace

std::string GbkToUtf8(const std::string& gbk) { return CodePageToUtf8(gbk, kCodePageGbk); }

CheckReport CheckHookIni(const std::string& fileBytes, const GameFolder& folder,
                         Language language) {
  return Checker(fileBytes, folder, language).Run();
}

CheckReport CheckHookIni(const std::string& fileBytes, const FontFileProbe& fontFileExists,
                         Language language) {
  GameFolder folder;
  folder.exists = fontFileExists;
  return CheckHookIni(fileBytes, folder, language);
}

std::vector<char32_t> Gb2312LevelOne() {
  // Rows 16-55 are GBK bytes B0-D7 with A1-FE; the last row ends at F9.
  std::string bytes;
  for (int lead = 0xB0; lead <= 0xD7; ++lead) {
    for (int trail = 0xA1; trail <= (lead == 0xD7 ? 0xF9 : 0xFE); ++trail) {
      bytes.push_back(static_cast<char>(lead));
      bytes.push_back(static_cast<char>(trail));
    }
  }
  std::vector<char32_t> characters;
  for (char16_t unit : GbkToWide(bytes.data(), bytes.size())) characters.push_back(unit);
  return characters;
}

std::vector<HookIniKey> KnownHookIniKeys() {
  std::vector<HookIniKey> keys;
  for (const KnownKey& k : kKnownKeys) keys.push_back({k.section, k.key});
  return keys;
}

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
    for (const std::string& s : report.switchesOff) keys += (keys.empty() ? "" : " ") + s;
    out += say("Off: {keys}", {{"keys", keys}}) + "\n";
  }
  if (!report.notes.empty()) {
    out += "\n" + say("Notes:") + "\n";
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
