#include "tools/checker/hook_ini_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "fonts/font_modes.h"
#include "settings/code_pages.h"
#include "settings/hook_ini.h"
#include "settings/ini_settings.h"
#include "text/tunnel_settings.h"
#include "text/tunnel_table.h"
#include "tools/checker/checker_messages.h"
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

// Length of the longest valid UTF-8 prefix; equals text.size() when valid.
size_t ValidUtf8Prefix(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t n = 0;
    unsigned minimum = 0;
    unsigned cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      n = 1, minimum = 0x80, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      n = 2, minimum = 0x800, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      n = 3, minimum = 0x10000, cp = b & 0x07;
    } else {
      return i;
    }
    if (i + n >= text.size()) return i;
    for (size_t k = 1; k <= n; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += n + 1;
  }
  return i;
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
  if (h.recordNarrow && !h.recordWide) text += Say(language, CheckText::NotIndirectW);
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
      Trap(1, CheckText::Utf16File, {{"what", utf16}});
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
  void Trap(int line, CheckText id, const MessageArgs& args = {}) {
    report_.traps.push_back({line, Say(language_, id, args)});
  }
  void Note(int line, CheckText id, const MessageArgs& args = {}) {
    report_.notes.push_back({line, Say(language_, id, args)});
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
    if (!titlePart || ValidUtf8Prefix(raw) != raw.size()) return;
    const std::string text = raw.compare(0, 3, "\xEF\xBB\xBF") == 0 ? raw.substr(3) : raw;
    if (GbkToUtf8(Utf8ToGbk(text.c_str())) == text) return;
    Trap(number, CheckText::TitleTextNotGbk,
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
    Trap(number, CheckText::HeaderUnclosed, {{"line", Quote(shown)}, {"fixed", shown + "]"}});
  }

  void CheckEncoding(int number, const std::string& raw) {
    const size_t valid = ValidUtf8Prefix(raw);
    if (valid == raw.size()) return;
    if (!invalidUtf8Reported_) {
      Trap(number, CheckText::NotUtf8, {{"byte", valid + 1}});
    }
    invalidUtf8Reported_ = true;
  }

  void CheckByteOrderMark(const std::string& raw, const IniLine& line) {
    if (raw.compare(0, 3, "\xEF\xBB\xBF") != 0) return;
    const IniLine without = IniSettings::ParseLine(Utf8ToGbk(raw.c_str() + 3));
    if (without.kind != line.kind || without.name != line.name || without.key != line.key) {
      Trap(1, CheckText::ByteOrderMark);
    }
  }

  void CheckHeader(int number, const std::string& raw, const std::string& gbk,
                   const std::string& name) {
    const size_t open = gbk.find('[');
    const bool equalsFirst = gbk.substr(0, open).find('=') != std::string::npos;
    const bool bracketsFromText =
        raw.find('[') == std::string::npos || raw.find(']') == std::string::npos;
    if (equalsFirst || bracketsFromText) {
      Trap(
          number,
          bracketsFromText ? CheckText::EntryReadAsHeaderGbk : CheckText::EntryReadAsHeaderBrackets,
          {{"section", GbkToUtf8(name)}});
      return;
    }
    const std::string shown = "[" + GbkToUtf8(name) + "]";
    if (IsKnownSection(name)) {
      const auto seen = headerLines_.emplace(name, number);
      if (!seen.second) {
        Trap(number, CheckText::SectionRepeated, {{"section", shown}, {"first", seen.first->second}});
        ForgetEntriesOf(name);
      }
      return;
    }
    const std::string suggestion =
        Suggest(name, std::vector<std::string>(std::begin(kKnownSections),
                                               std::end(kKnownSections)));
    if (!suggestion.empty()) {
      const bool onlyCaseOrBlanks = Loose(name) == Loose(suggestion);
      Trap(number, onlyCaseOrBlanks ? CheckText::HeaderCaseOrBlanks : CheckText::HeaderTypo,
           {{"header", shown}, {"right", suggestion}});
    } else {
      Note(number, CheckText::SectionNotRead, {{"header", shown}});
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
      Trap(number, CheckText::EntryBeforeHeader, {{"key", shownKey}});
      return;
    }
    if (!inKnownSection) return;  // the header itself is reported
    const KnownKey* known = FindKey(section, key);
    if (!known) {
      const std::string suggestion = Suggest(key, KeysOf(section));
      if (!suggestion.empty()) {
        Trap(number, CheckText::KeyTypo,
             {{"key", shownKey}, {"section", section}, {"right", suggestion}});
        return;
      }
      for (const char* other : kKnownSections) {
        if (FindKey(other, key)) {
          Trap(number, CheckText::KeyWrongSection,
               {{"key", shownKey}, {"right", other}, {"section", section}});
          return;
        }
      }
      Note(number, CheckText::KeyNotRead, {{"key", shownKey}, {"section", section}});
      return;
    }
    const std::string slot = section + "/" + key;
    // The last value counts (keyLines_); the report names the first.
    const auto first = firstKeyLines_.emplace(slot, number);
    if (!first.second) {
      Trap(number, CheckText::KeyRepeated,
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
      Trap(number, CheckText::NumberBeyondRange, {{"entry", shown}, {"read", read}});
      return;
    }
    const bool scale = name == "HeightScaleFactor" || name == "WidthScaleFactor" ||
                       name == "ScaleFactor";
    if (scale && IsPlainInteger(value) && read < 1) {
      Trap(number, CheckText::ScaleNotPositive, {{"entry", shown}, {"read", read}});
      return;
    }
    switch (k.kind) {
      case KeyKind::Switch:
        if (!IsPlainInteger(value) || (read != 0 && read != 1)) {
          Trap(number, read == 1 ? CheckText::SwitchOnByChance : CheckText::SwitchOff,
               {{"entry", shown}, {"read", read}, {"key", name}});
        }
        break;
      case KeyKind::Mode:
        if (!IsPlainInteger(value) || read < 0 || read > 3) {
          Trap(number,
               HooksOfMode(read).any() ? CheckText::ModeValue : CheckText::ModeValueHooksNothing,
               {{"entry", shown}, {"read", read}});
        }
        break;
      case KeyKind::Interval:
        if (read < 1) {
          Trap(number, CheckText::IntervalBelowOne, {{"entry", shown}, {"read", read}});
          break;
        }
        [[fallthrough]];
      case KeyKind::Number:
        if (!IsPlainInteger(value)) {
          Trap(number, CheckText::NotWholeNumber, {{"entry", shown}, {"read", read}});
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
      Trap(number, CheckText::FaceNotAscii,
           {{"face", Quote(GbkToUtf8(gbk))}, {"requested", Quote(WideToUtf8(wide))}});
    }
    const ModeHooks hooks = HooksOfMode(Int("GLOBAL", "MODE", 0));
    const size_t longest = std::max(gbk.size(), wide.size());
    if (hooks.parameterHooks && longest > kParameterFaceLimit) {
      Trap(number, CheckText::FaceTooLongForCreateFont, {{"length", longest}});
    } else if ((hooks.recordNarrow || hooks.recordWide) && longest > kRecordFaceLimit) {
      Trap(number, CheckText::FaceTooLongForIndirect, {{"length", longest}});
    }
  }

  void CheckConditionFace(int number, const std::string& key, const std::string& gbk) {
    const std::u16string meant = GbkToWide(gbk.data(), gbk.size());
    const std::string shiftJis = GbkToCodePage(gbk.c_str(), kCodePageShiftJis);
    const std::u16string compared = ShiftJisToWide(shiftJis.data(), shiftJis.size());
    if (meant != compared) {
      Trap(number, CheckText::ConditionFaceNotShiftJis,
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
      Trap(number, CheckText::FontFileIsFolder, {{"file", shown}});
    } else if (kind == FontFileKind::Unchecked) {
      Note(number, CheckText::FontFileUnchecked, {{"file", shown}});
    } else if (folder_.exists && !folder_.exists(gbk)) {
      Trap(number, CheckText::FontFileMissing, {{"file", shown}});
    }
    // The tunnel table's rule of what lies inside the game folder.
    if (!text::ResolveTablePath(u"game", GbkToWide(gbk.data(), gbk.size())).ok) {
      Note(number, CheckText::FontFileOutside, {{"file", shown}});
    }
    if (std::any_of(gbk.begin(), gbk.end(), [](char c) { return c & 0x80; })) {
      Note(number, CheckText::FontFileNotAscii);
    }
  }

  void CheckWholeFile() {
    const auto& sections = settings_.Sections();
    if (sections.find("GLOBAL") == sections.end()) {
      Trap(0, CheckText::NoGlobalSection);
    }
    const bool fontsHooked = HooksOfMode(Int("GLOBAL", "MODE", 0)).any();
    if (fontsHooked && On("FONT", "CHANGEFONT") &&
        settings_.GetString("FONT", "FONTNAME", "").empty()) {
      Trap(LineOf("FONT/CHANGEFONT"), CheckText::ChangeFontWithoutName);
    }
    if (fontsHooked && settings_.GetString("FONT", "FONTFILENAME", "").empty()) {
      Note(0, CheckText::NoFontFile);
    }
    if (!fontsHooked && sections.find("FONT") != sections.end()) {
      Note(0, CheckText::FontSectionUnused);
    }
    if (fontsHooked && Int("FONT", "ConditCHANGEFONT", 0) != 1 &&
        sections.count("ConditCHANGEFONT") && !sections.at("ConditCHANGEFONT").empty()) {
      Note(0, CheckText::ConditionsUnused);
    }
    const int32_t scale = Int("FONT", "ScaleFactor", 10);
    if (HooksOfMode(Int("GLOBAL", "MODE", 0)).recordNarrow && scale >= 50) {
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
    Trap(line, wideToo ? CheckText::TaggedTitleTooLongBoth : CheckText::TaggedTitleTooLongNarrow,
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
  void CheckTunnel() {
    if (!On("TEXT", "TUNNEL")) return;
    if (On("FONT", "CHANGECHARSET") && HooksOfMode(Int("GLOBAL", "MODE", 0)).any()) {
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
    auto on = [&](CheckText id, const MessageArgs& args = {}) {
      report_.switchesOn.push_back(Say(language_, id, args));
    };
    auto off = [&](const char* key) { report_.switchesOff.push_back(key); };
    if (On("GLOBAL", "DEBUG")) {
      on(CheckText::OnDebug);
    } else {
      off("DEBUG");
    }
    const int32_t mode = Int("GLOBAL", "MODE", 0);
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
    const int32_t interval = Int("TIMER", "TIMESPLIT", 10);
    if (On("GLOBAL", "TIMER") && interval < 1) {
      on(CheckText::OnTimerNotStarted, {{"interval", interval}});
    } else if (On("GLOBAL", "TIMER")) {
      on(CheckText::OnTimer, {{"interval", interval}});
    } else {
      off("TIMER");
    }
  }

  void DescribeFontSwitches(const ModeHooks& hooks) {
    auto on = [&](CheckText id, const MessageArgs& args = {}) {
      report_.switchesOn.push_back("  " + Say(language_, id, args));
    };
    if (On("FONT", "PRINTINFO")) on(CheckText::OnPrintInfo);
    if (On("FONT", "ConditCHANGEFONT")) {
      on(CheckText::OnConditions, {{"conditions", DescribeConditions()}});
    }
    if (On("FONT", "CHANGEFONT")) {
      const std::string face = settings_.GetString("FONT", "FONTNAME", "");
      on(CheckText::OnChangeFont, {{"face", Quote(GbkToUtf8(face))}});
    }
    if (On("FONT", "CHANGECHARSET")) on(CheckText::OnChangeCharset);
    if (hooks.parameterHooks) {
      const int32_t h = Int("FONT", "HeightScaleFactor", 100);
      const int32_t w = Int("FONT", "WidthScaleFactor", 100);
      if (h != 100 || w != 100) {
        on(CheckText::OnParameterSizes, {{"height", h}, {"width", w}});
      }
      const std::string weight = settings_.GetString("FONT", "cWeight", "");
      if (!weight.empty() || LineOf("FONT/cWeight")) {
        on(CheckText::OnParameterWeight, {{"weight", Int("FONT", "cWeight", 0)}});
      }
      if (LineOf("FONT/rotate")) {
        on(CheckText::OnParameterEscapement, {{"rotate", Int("FONT", "rotate", 0)}});
      }
    }
    if (hooks.recordNarrow || hooks.recordWide) {
      const int32_t s = Int("FONT", "ScaleFactor", 10);
      if (s != 10) {
        on(CheckText::OnRecordSizes, {{"scale", s}});
      }
    }
  }

  std::string DescribeConditions() const {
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
    for (const auto& n : kNumbers) {
      const int32_t v = Int("ConditCHANGEFONT", n.first, -1);
      if (v != -1) add(n.second, {{"value", v}});
    }
    const std::string face = settings_.GetString("ConditCHANGEFONT", "FONTNAME", "-1");
    if (face != "-1") add(CheckText::ConditionFace, {{"face", Quote(GbkToUtf8(face))}});
    const std::string notFace = settings_.GetString("ConditCHANGEFONT", "NFONTNAME", "-1");
    add(CheckText::ConditionFaceNot, {{"face", Quote(GbkToUtf8(notFace))}});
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
  return f.line > 0 ? Say(language, CheckText::AtLine, {{"line", f.line}, {"text", f.text}})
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
