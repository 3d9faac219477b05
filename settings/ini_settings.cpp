#include "settings/ini_settings.h"

#include <atomic>
#include <climits>
#include <cstdio>

#include "settings/code_pages.h"
#include "settings/platform.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::atomic<MissingFileNotifier> g_notifier{&ShowMissingFileMessage};

}  // namespace

std::string TrimBlanks(const std::string& text) {
  size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  size_t end = text.size();
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

IniLine IniSettings::ParseLine(const std::string& line) {
  IniLine result;
  if (line.empty() || line[0] == '#') return result;

  const size_t open = line.find('[');
  const size_t close = line.find(']');
  if (open != std::string::npos && close != std::string::npos) {
    result.kind = IniLineKind::Section;
    // A "]" before the "[" names the section with the empty name.
    if (close > open) result.name = line.substr(open + 1, close - open - 1);
    return result;
  }

  const std::string entry = line.substr(0, line.find('#'));
  const size_t equals = entry.find('=');
  if (equals == std::string::npos) return result;

  std::string key = TrimBlanks(entry.substr(0, equals));
  if (key.empty()) return result;
  std::string value = TrimBlanks(entry.substr(equals + 1));
  const size_t cr = value.find('\r');
  if (cr != std::string::npos) value.erase(cr, 1);

  result.kind = IniLineKind::Entry;
  result.key = std::move(key);
  result.value = std::move(value);
  return result;
}

void IniSettings::LoadFromText(const std::string& bytes) {
  std::string current;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    const bool hasLineEnd = end != std::string::npos;
    if (!hasLineEnd) end = bytes.size();
    size_t lineEnd = end;
    if (hasLineEnd && lineEnd > start && bytes[lineEnd - 1] == '\r') --lineEnd;
    // Utf8ToGbk stops at a NUL byte, which so ends the usable text of the line.
    const std::string raw = bytes.substr(start, lineEnd - start);
    const IniLine line = ParseLine(Utf8ToGbk(raw.c_str()));
    if (line.kind == IniLineKind::Section) {
      current = line.name;
      sections_[current].clear();
    } else if (line.kind == IniLineKind::Entry) {
      sections_[current][line.key] = line.value;
    }
    start = end + 1;
  }
}

bool IniSettings::LoadFromPath(const std::string& fullPath) {
  std::string bytes;
  if (!ReadWholeFile(fullPath, &bytes)) {
    g_notifier.load()(fullPath + " not found!");
    return false;
  }
  LoadFromText(bytes);
  return true;
}

bool IniSettings::Load(const std::string& fileName) {
  return LoadFromPath(SettingsPath(ExecutablePath(), fileName, kPathSeparator));
}

std::string IniSettings::GetString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) const {
  const auto s = sections_.find(section);
  if (s == sections_.end()) return defaultValue;
  const auto k = s->second.find(key);
  if (k == s->second.end()) return defaultValue;
  return k->second;
}

int32_t IniSettings::GetInt(const std::string& section, const std::string& key,
                            int32_t defaultValue) const {
  const auto s = sections_.find(section);
  if (s == sections_.end()) return defaultValue;
  const auto k = s->second.find(key);
  if (k == s->second.end()) return defaultValue;
  return ReadLeadingInt(k->second);
}

int32_t ReadLeadingInt(const std::string& text) {
  size_t i = 0;
  // White space as the C library's number reading skips it.
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t magnitude = 0;
  const int64_t limit = negative ? -int64_t{INT32_MIN} : int64_t{INT32_MAX};
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > limit) magnitude = limit;  // saturate, keep reading digits
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

std::string SettingsPath(const std::string& executablePath, const std::string& fileName,
                         char separator) {
  const size_t cut = executablePath.rfind(separator);
  const std::string folder =
      cut == std::string::npos ? std::string() : executablePath.substr(0, cut);
  return folder + separator + fileName;
}

MissingFileNotifier SetMissingFileNotifier(MissingFileNotifier notifier) {
  return g_notifier.exchange(notifier);
}
