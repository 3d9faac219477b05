/*
 * Reads INI-style text into a table of sections, each mapping keys to values, with all names and
 * values held as GBK bytes. LoadFromText splits the bytes into lines and converts a line from
 * UTF-8 only when it holds a non-ASCII byte. It then hands each line to LoadLine, which classifies
 * it through ParseLineView and either switches the current section or stores an entry there. A
 * later load on the same table replaces only the sections it names. A failed read is reported
 * through a notifier kept in an atomic, which SetMissingFileNotifier swaps.
 */
#include "settings/ini_settings.h"

#include <atomic>
#include <climits>
#include <cstdio>

#include "encoding/code_pages.h"
#include "encoding/platform.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Starts as the platform's message display; atomic so a notifier swapped on one thread is seen
// whole by a load on another.
std::atomic<MissingFileNotifier> g_notifier{&ShowMissingFileMessage};

// The classification of one line, as views into it; only a value with a
// carriage return needs a copy of its own (kept in `valueWithoutCr`).
struct LineView {
  IniLineKind kind = IniLineKind::Ignored;
  // These are views into the parsed line or into valueWithoutCr, so they are usable only while
  // both live.
  std::string_view name, key, value;
  std::string valueWithoutCr;
};

// Only spaces and tabs are cut and inner blanks stay; a text of blanks only gives an empty view.
std::string_view TrimBlanksView(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  size_t end = text.size();
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// A line holding both a '[' and a ']' anywhere is a header, checked before comments are cut, so
// "[A] # x" names A. Otherwise the text before the first '#' needs an '=' and a nonblank key:
// "MODE = 1 # x" gives key MODE, value 1. Everything else stays Ignored.
void ParseLineView(std::string_view line, LineView* out) {
  out->kind = IniLineKind::Ignored;
  if (line.empty() || line[0] == '#') return;

  const size_t open = line.find('[');
  const size_t close = line.find(']');
  if (open != std::string_view::npos && close != std::string_view::npos) {
    out->kind = IniLineKind::Section;
    // A "]" before the "[" names the section with the empty name.
    out->name = close > open ? line.substr(open + 1, close - open - 1) : std::string_view();
    return;
  }

  const std::string_view entry = line.substr(0, line.find('#'));
  const size_t equals = entry.find('=');
  if (equals == std::string_view::npos) return;

  const std::string_view key = TrimBlanksView(entry.substr(0, equals));
  if (key.empty()) return;
  std::string_view value = TrimBlanksView(entry.substr(equals + 1));
  // Trimmed first: blanks before a carriage return stay in the value.
  const size_t cr = value.find('\r');
  if (cr != std::string_view::npos) {
    // Only the first carriage return is removed, so 1, CR, B=2 becomes 1B=2; the copy is kept in
    // `out`, which `value` then points into.
    out->valueWithoutCr.assign(value.data(), cr);
    out->valueWithoutCr.append(value.substr(cr + 1));
    value = out->valueWithoutCr;
  }
  out->kind = IniLineKind::Entry;
  out->key = key;
  out->value = value;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string TrimBlanks(const std::string& text) { return std::string(TrimBlanksView(text)); }

// Copies each view into owned strings, since they point into `gbkLine` or the local LineView.
IniLine IniSettings::ParseLine(const std::string& gbkLine) {
  LineView view;
  ParseLineView(gbkLine, &view);
  IniLine line;
  line.kind = view.kind;
  line.name = std::string(view.name);
  line.key = std::string(view.key);
  line.value = std::string(view.value);
  return line;
}

// `current` lasts across the lines of one load; pointers into a std::map stay valid as other
// sections are added, so it can be kept between calls.
void IniSettings::LoadLine(std::string_view gbkLine, Section** current) {
  LineView line;
  ParseLineView(gbkLine, &line);
  if (line.kind == IniLineKind::Section) {
    auto found = sections_.find(line.name);
    if (found == sections_.end()) {
      found = sections_.emplace(std::string(line.name), Section()).first;
    } else {
      // Emptied in place rather than erased: a repeated header keeps only the entries after it,
      // and the pointer to the section stays valid.
      found->second.clear();
    }
    *current = &found->second;
  } else if (line.kind == IniLineKind::Entry) {
    // Only the section with the empty name can be missing here.
    if (!*current) *current = &sections_[std::string()];
    const auto found = (*current)->find(line.key);
    if (found == (*current)->end()) {
      (*current)->emplace(std::string(line.key), std::string(line.value));
    } else {
      found->second.assign(line.value.data(), line.value.size());
    }
  }
}

void IniSettings::LoadFromText(const std::string& bytes) {
  // The section entries go to; none until the first header or entry.
  Section* current = nullptr;
  const std::string_view text(bytes);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool hasLineEnd = end != std::string_view::npos;
    if (!hasLineEnd) end = text.size();
    size_t lineEnd = end;
    // The carriage return of a CR LF belongs to the line end.
    if (hasLineEnd && lineEnd > start && text[lineEnd - 1] == '\r') --lineEnd;
    std::string_view line = text.substr(start, lineEnd - start);
    // A NUL byte ends the usable text of its line.
    line = line.substr(0, line.find('\0'));
    if (IsAscii(line)) {
      LoadLine(line, &current);  // ASCII reads the same in UTF-8 and GBK
    } else {
      // The copy supplies a NUL-terminated string; the converted temporary lives until LoadLine
      // returns, and LoadLine copies whatever it stores.
      LoadLine(Utf8ToGbk(std::string(line).c_str()), &current);
    }
    // With no line end, `end` is the text size, so `start` passes it and the loop stops; an empty
    // text runs no line.
    start = end + 1;
  }
}

void IniSettings::MergeFrom(const IniSettings& other) {
  // Each named section is replaced whole; sections only this table has are kept.
  for (const auto& section : other.sections_) sections_[section.first] = section.second;
}

bool IniSettings::LoadFromPath(const std::string& fullPath) {
  std::string bytes;
  // On failure the table is left as it was.
  if (!ReadWholeFile(fullPath, &bytes)) {
    ReportMissingFile(fullPath);
    return false;
  }
  LoadFromText(bytes);
  return true;
}

bool IniSettings::Load(const std::string& fileName) {
  return LoadFromPath(SettingsPath(ExecutablePath(), fileName, kPathSeparator));
}

std::string IniSettings::GetString(std::string_view section, std::string_view key,
                                   const std::string& defaultValue) const {
  const auto s = sections_.find(section);
  if (s == sections_.end()) return defaultValue;
  const auto k = s->second.find(key);
  if (k == s->second.end()) return defaultValue;
  return k->second;
}

int32_t IniSettings::GetInt(std::string_view section, std::string_view key,
                            int32_t defaultValue) const {
  const auto s = sections_.find(section);
  if (s == sections_.end()) return defaultValue;
  const auto k = s->second.find(key);
  if (k == s->second.end()) return defaultValue;
  // Only the leading number counts: "700x" gives 700, and a value with no digits gives 0, not the
  // default.
  return ReadLeadingInt(k->second);
}

int32_t ReadLeadingInt(std::string_view text) {
  bool saturated;
  return ReadLeadingInt(text, &saturated);
}

// "-2147483649" passes the negative limit of 2147483648 at its last digit, so the limit is kept,
// the flag is set and INT32_MIN is returned; "  +12x" gives 12.
int32_t ReadLeadingInt(std::string_view text, bool* saturated) {
  *saturated = false;
  size_t i = 0;
  // White space as the C library's number reading skips it.
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t magnitude = 0;
  const int64_t limit = negative ? -int64_t{INT32_MIN} : int64_t{INT32_MAX};
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > limit) {
      magnitude = limit;  // saturate, keep reading digits
      *saturated = true;
    }
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

std::string SettingsPath(const std::string& executablePath, const std::string& fileName,
                         char separator) {
  // "/opt/game/bin/game" is cut at its last slash, giving "/opt/game/bin/hook.ini" for hook.ini.
  const size_t cut = executablePath.rfind(separator);
  const std::string folder =
      cut == std::string::npos ? std::string() : executablePath.substr(0, cut);
  return folder + separator + fileName;
}

void ReportMissingFile(const std::string& fullPath) { g_notifier.load()(fullPath + " not found!"); }

MissingFileNotifier SetMissingFileNotifier(MissingFileNotifier notifier) {
  return g_notifier.exchange(notifier);
}
