#pragma once
// hook.ini as a section/key/value table of GBK byte strings.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// Removes spaces and tabs (and nothing else) from both ends.
std::string TrimBlanks(const std::string& text);

enum class IniLineKind { Ignored, Section, Entry };

struct IniLine {
  IniLineKind kind = IniLineKind::Ignored;
  std::string name;   // section name, for Section
  std::string key;    // for Entry
  std::string value;  // for Entry
};

class IniSettings {
 public:
  // Loads `fileName` from the folder of the running executable. Shows the
  // missing-file message and returns false when it cannot be opened.
  bool Load(const std::string& fileName);
  // The same from a full path (the path rule lives in SettingsPath()).
  bool LoadFromPath(const std::string& fullPath);
  // Fills the table from the bytes of a whole file.
  void LoadFromText(const std::string& fileBytes);
  // What loading the file `other` was read from would do here: every section
  // it holds replaces this table's section of that name.
  void MergeFrom(const IniSettings& other);

  // Names are looked up as they are given, without a copy: the hooks ask a
  // dozen of them at every call.
  std::string GetString(std::string_view section, std::string_view key,
                        const std::string& defaultValue) const;
  int32_t GetInt(std::string_view section, std::string_view key,
                 int32_t defaultValue) const;

  static IniLine ParseLine(const std::string& gbkLine);

  // Names in order of length, then of bytes: the same names are found as in
  // plain byte order, with far fewer byte comparisons for the dozen lookups a
  // hook makes at every call. No caller sees the order. Transparent, so a
  // name is looked up without a copy.
  struct NameOrder {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
  };
  using Section = std::map<std::string, std::string, NameOrder>;
  using Table = std::map<std::string, Section, NameOrder>;
  const Table& Sections() const { return sections_; }

 private:
  void LoadLine(std::string_view gbkLine, Section** current);

  Table sections_;
};

// Reads a value the way GetInt does: leading blanks, optional sign, digits,
// saturating at the 32-bit limits; no digits gives 0.
int32_t ReadLeadingInt(std::string_view text);
// The same, telling whether the digits went past those limits (the value
// given is then the limit, not what the file says).
int32_t ReadLeadingInt(std::string_view text, bool* saturated);

// The executable's path up to its last separator, the separator, then fileName.
std::string SettingsPath(const std::string& executablePath, const std::string& fileName,
                         char separator);

// Where a failed load reports "<path> not found!" (GBK text). The default shows
// the system's message box on Windows and writes to stderr elsewhere; tests
// replace it to observe the message.
using MissingFileNotifier = void (*)(const std::string& gbkMessage);
MissingFileNotifier SetMissingFileNotifier(MissingFileNotifier notifier);
// Says "<path> not found!" through the notifier.
void ReportMissingFile(const std::string& fullPath);
