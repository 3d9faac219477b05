// The checks of one line at a time, in file order: encoding, headers, keys
// and each value against its row of the key table.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/code_pages.h"
#include "settings/hook_ini_schema.h"
#include "settings/ini_settings.h"
#include "text/tunnel_settings.h"
#include "tools/checker/hook_ini_checker.h"

namespace checker {

namespace {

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
  for (const HookIniKey& k : kHookIniKeys) {
    if (section == k.section) keys.push_back(k.key);
  }
  return keys;
}

// The sections in the table's order.
std::vector<std::string> KnownSections() {
  std::vector<std::string> sections;
  for (const HookIniKey& k : kHookIniKeys) {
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

}  // namespace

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
void Checker::CheckTitleText(int number, const std::string& raw, const std::string& section,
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
void Checker::CheckUnclosedHeader(int number, const std::string& raw) {
  const size_t start = raw.find_first_not_of(" \t");
  if (start == std::string::npos || raw[start] != '[' || raw.find(']') != std::string::npos) {
    return;
  }
  const size_t end = raw.find_last_not_of(" \t");
  const std::string shown = raw.substr(start, end - start + 1);
  Trap(number, CheckText::HeaderUnclosed, {{"line", Quote(shown)}, {"fixed", shown + "]"}});
}

void Checker::CheckEncoding(int number, const std::string& raw) {
  const size_t valid = ValidUtf8Prefix(raw);
  if (valid == raw.size()) return;
  if (!invalidUtf8Reported_) {
    Trap(number, CheckText::NotUtf8, {{"byte", valid + 1}});
  }
  invalidUtf8Reported_ = true;
}

void Checker::CheckByteOrderMark(const std::string& raw, const IniLine& line) {
  if (raw.compare(0, 3, "\xEF\xBB\xBF") != 0) return;
  const IniLine without = IniSettings::ParseLine(Utf8ToGbk(raw.c_str() + 3));
  if (without.kind != line.kind || without.name != line.name || without.key != line.key) {
    Trap(1, CheckText::ByteOrderMark);
  }
}

void Checker::CheckHeader(int number, const std::string& raw, const std::string& gbk,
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
      Suggest(name, KnownSections());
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
void Checker::ForgetEntriesOf(const std::string& section) {
  const std::string prefix = section + "/";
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
  if (section.empty()) {
    Trap(number, CheckText::EntryBeforeHeader, {{"key", shownKey}});
    return;
  }
  if (!inKnownSection) return;  // the header itself is reported
  const HookIniKey* known = FindHookIniKey(section, key);
  if (!known) {
    const std::string suggestion = Suggest(key, KeysOf(section));
    if (!suggestion.empty()) {
      Trap(number, CheckText::KeyTypo,
           {{"key", shownKey}, {"section", section}, {"right", suggestion}});
      return;
    }
    for (const std::string& other : KnownSections()) {
      if (FindHookIniKey(other, key)) {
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

void Checker::CheckValue(int number, const HookIniKey& k, const std::string& value) {
  const std::string name = k.key;
  const std::string shown = name + "=" + GbkToUtf8(value);
  bool saturated = false;
  const int32_t read = ReadLeadingInt(value, &saturated);
  if (saturated && !HoldsText(k.kind)) {
    Trap(number, CheckText::NumberBeyondRange, {{"entry", shown}, {"read", read}});
    return;
  }
  // A number with a least value (the scale factors): below it the hooks
  // make no font of the size asked.
  if (k.kind == KeyKind::Number && IsPlainInteger(value) && read < k.least) {
    Trap(number, CheckText::ScaleNotPositive, {{"entry", shown}, {"read", read}});
    return;
  }
  switch (k.kind) {
    case KeyKind::Switch:
      if (!IsPlainInteger(value) || read < k.least || read > k.most) {
        Trap(number, read == 1 ? CheckText::SwitchOnByChance : CheckText::SwitchOff,
             {{"entry", shown}, {"read", read}, {"key", name}});
      }
      break;
    case KeyKind::Mode:
      if (!IsPlainInteger(value) || read < k.least || read > k.most) {
        Trap(number,
             HooksOfMode(read).any() ? CheckText::ModeValue : CheckText::ModeValueHooksNothing,
             {{"entry", shown}, {"read", read}});
      }
      break;
    case KeyKind::Interval:
      if (read < k.least) {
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

void Checker::CheckFaceName(int number, const std::string& gbk) {
  const std::u16string meant = GbkToWide(gbk.data(), gbk.size());
  const std::u16string wide = ShiftJisToWide(gbk.data(), gbk.size());
  if (meant != wide) {
    Trap(number, CheckText::FaceNotAscii,
         {{"face", Quote(GbkToUtf8(gbk))}, {"requested", Quote(WideToUtf8(wide))}});
  }
  const ModeHooks hooks = HooksOfMode(Number("GLOBAL", "MODE"));
  const size_t longest = std::max(gbk.size(), wide.size());
  if (hooks.parameterHooks && longest > kParameterFaceLimit) {
    Trap(number, CheckText::FaceTooLongForCreateFont, {{"length", longest}});
  } else if ((hooks.recordNarrow || hooks.recordWide) && longest > kRecordFaceLimit) {
    Trap(number, CheckText::FaceTooLongForIndirect, {{"length", longest}});
  }
}

void Checker::CheckConditionFace(int number, const std::string& key, const std::string& gbk) {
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

void Checker::CheckFontFile(int number, const std::string& gbk) {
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

}  // namespace checker
