#pragma once
// Every key of hook.ini the library reads, one row each: where it stands,
// what kind of value it takes, what an absent key gives, the values the
// library acts on, and whether it is read once at start-up or at every call.
// The features read their keys through these rows, and the checker checks a
// file against them, so a new key is one row here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class IniSettings;

// What the library does with a key's value.
enum class KeyKind {
  Switch,     // on only at exactly 1
  Mode,       // GLOBAL/MODE: hooks fonts at 1, 2 or 3
  Number,     // read as a number
  Interval,   // TIMER/TIMESPLIT: a number, or the counter is not started
  FaceName,   // FONT/FONTNAME: passed to the font hooks
  Condition,  // ConditCHANGEFONT/FONTNAME and NFONTNAME: compared in Shift-JIS
  FontFile,   // FONT/FONTFILENAME
  Text,
};

// Whether the key's value is text rather than a number.
constexpr bool HoldsText(KeyKind kind) {
  return kind == KeyKind::FaceName || kind == KeyKind::Condition || kind == KeyKind::FontFile ||
         kind == KeyKind::Text;
}

enum class KeyRead {
  AtStartUp,  // once, when the library is loaded: an edit needs a restart
  Live,       // at every call of a hook: an edit shows at the next one
};

struct HookIniKey {
  const char* section;
  const char* key;
  KeyKind kind;
  KeyRead read;
  // An absent key: the number or text below, or (without a default) the
  // caller's own value stands.
  bool hasDefault = true;
  int32_t number = 0;        // of the number kinds
  const char* text = "";     // of the text kinds
  // The values the library acts on; outside them the key does nothing or
  // the wrong thing.
  int32_t least = INT32_MIN;
  int32_t most = INT32_MAX;
};

namespace hookini {

constexpr HookIniKey Switch(const char* section, const char* key, KeyRead read) {
  return {section, key, KeyKind::Switch, read, true, 0, "", 0, 1};
}
constexpr HookIniKey Number(const char* section, const char* key, KeyRead read,
                            int32_t number, int32_t least = INT32_MIN) {
  return {section, key, KeyKind::Number, read, true, number, "", least, INT32_MAX};
}
constexpr HookIniKey Text(const char* section, const char* key, KeyKind kind, KeyRead read,
                          const char* text) {
  return {section, key, kind, read, true, 0, text, INT32_MIN, INT32_MAX};
}
constexpr HookIniKey WithoutDefault(HookIniKey k) {
  k.hasDefault = false;
  return k;
}

constexpr KeyRead kStartUp = KeyRead::AtStartUp;
constexpr KeyRead kLive = KeyRead::Live;

}  // namespace hookini

// In the order the reference pages give them; a section's first row places it.
inline constexpr HookIniKey kHookIniKeys[] = {
    hookini::Switch("GLOBAL", "DEBUG", hookini::kStartUp),
    {"GLOBAL", "MODE", KeyKind::Mode, hookini::kStartUp, true, 0, "", 0, 3},
    hookini::Switch("GLOBAL", "CHANGEWINDOW", hookini::kStartUp),
    hookini::Switch("GLOBAL", "LE", hookini::kStartUp),
    hookini::Switch("GLOBAL", "TIMER", hookini::kStartUp),
    {"TIMER", "TIMESPLIT", KeyKind::Interval, hookini::kStartUp, true, 10, "", 1, INT32_MAX},
    hookini::Switch("FONT", "PRINTINFO", hookini::kLive),
    hookini::Switch("FONT", "ConditCHANGEFONT", hookini::kLive),
    hookini::Switch("FONT", "CHANGEFONT", hookini::kLive),
    hookini::Text("FONT", "FONTNAME", KeyKind::FaceName, hookini::kLive, ""),
    hookini::Switch("FONT", "CHANGECHARSET", hookini::kLive),
    hookini::Number("FONT", "HeightScaleFactor", hookini::kLive, 100, 1),
    hookini::Number("FONT", "WidthScaleFactor", hookini::kLive, 100, 1),
    hookini::WithoutDefault(hookini::Number("FONT", "cWeight", hookini::kLive, 0)),
    hookini::WithoutDefault(hookini::Number("FONT", "rotate", hookini::kLive, 0)),
    hookini::Number("FONT", "ScaleFactor", hookini::kLive, 10, 1),
    hookini::Text("FONT", "FONTFILENAME", KeyKind::FontFile, hookini::kStartUp, ""),
    hookini::Number("ConditCHANGEFONT", "CHEIGHT", hookini::kLive, -1),
    hookini::Number("ConditCHANGEFONT", "CHEIGHT2", hookini::kLive, -1),
    hookini::Number("ConditCHANGEFONT", "CHEIGHT3", hookini::kLive, -1),
    hookini::Number("ConditCHANGEFONT", "CWEIGHT", hookini::kLive, -1),
    hookini::Number("ConditCHANGEFONT", "CWIDTH", hookini::kLive, -1),
    hookini::Text("ConditCHANGEFONT", "FONTNAME", KeyKind::Condition, hookini::kLive, "-1"),
    hookini::Number("ConditCHANGEFONT", "NCHEIGHT", hookini::kLive, -1),
    hookini::Number("ConditCHANGEFONT", "NCWEIGHT", hookini::kLive, -1),
    hookini::Number("ConditCHANGEFONT", "NCWIDTH", hookini::kLive, -1),
    hookini::Text("ConditCHANGEFONT", "NFONTNAME", KeyKind::Condition, hookini::kLive, "-1"),
    hookini::Text("WINDOW", "WINDOWNAME", KeyKind::Text, hookini::kLive, ""),
    // Absent: the built-in credit marks; set, even empty, the group's own.
    hookini::WithoutDefault(
        hookini::Text("WINDOW", "CREDIT", KeyKind::Text, hookini::kLive, "")),
    // The translation model named in the title.
    hookini::Text("STARTMESSAGE", "MODELTYPE", KeyKind::Text, hookini::kLive, "FerryMT"),
    hookini::Switch("TEXT", "TUNNEL", hookini::kStartUp),
    // Empty gives the default name as well.
    hookini::Text("TEXT", "TABLE", KeyKind::Text, hookini::kStartUp, "typeferry-text.tbl"),
};

// Longest FONTNAME the font hooks can pass on: CreateFontA/W replace the face
// in 50-unit buffers, the record hooks in the 32-unit lfFaceName.
constexpr size_t kParameterFaceLimit = 49;
constexpr size_t kRecordFaceLimit = 31;

namespace hookini {
// Reached only for a name the table lacks. Not a constant expression, so such
// a lookup in a constant does not compile; elsewhere it stops the program at
// its first read, in the reader's own tests.
[[noreturn]] void NoSuchKey(std::string_view section, std::string_view key);
}  // namespace hookini

// The row of a key the library reads.
constexpr const HookIniKey& HookIniRow(std::string_view section, std::string_view key) {
  for (const HookIniKey& k : kHookIniKeys) {
    if (section == k.section && key == k.key) return k;
  }
  hookini::NoSuchKey(section, key);
}

// The row of a key found at run time (the checker); null when none.
const HookIniKey* FindHookIniKey(std::string_view section, std::string_view key);

// The key's value as the library reads it, the row's default when absent.
int32_t ReadNumber(const IniSettings& settings, const HookIniKey& k);
bool ReadSwitch(const IniSettings& settings, const HookIniKey& k);  // exactly 1
std::string ReadText(const IniSettings& settings, const HookIniKey& k);
// For the keys without a default: nothing when the key is absent.
std::optional<int32_t> ReadNumberIfSet(const IniSettings& settings, const HookIniKey& k);
std::optional<std::string> ReadTextIfSet(const IniSettings& settings, const HookIniKey& k);
