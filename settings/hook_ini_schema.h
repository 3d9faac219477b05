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
// A number of a kind of its own, acted on only from `least` to `most`.
constexpr HookIniKey Bounded(const char* section, const char* key, KeyKind kind, KeyRead read,
                             int32_t number, int32_t least, int32_t most) {
  return {section, key, kind, read, true, number, "", least, most};
}
constexpr HookIniKey WithoutDefault(HookIniKey k) {
  k.hasDefault = false;
  return k;
}

constexpr KeyRead kStartUp = KeyRead::AtStartUp;
constexpr KeyRead kLive = KeyRead::Live;

// In the order the reference pages give them; a section's first row places it.
inline constexpr HookIniKey kKeys[] = {
    Switch("GLOBAL", "DEBUG", kStartUp),
    Bounded("GLOBAL", "MODE", KeyKind::Mode, kStartUp, 0, 0, 3),
    Switch("GLOBAL", "CHANGEWINDOW", kStartUp),
    Switch("GLOBAL", "LE", kStartUp),
    Switch("GLOBAL", "TIMER", kStartUp),
    // Below 1 the counter is not started.
    Bounded("TIMER", "TIMESPLIT", KeyKind::Interval, kStartUp, 10, 1, INT32_MAX),
    Switch("FONT", "PRINTINFO", kLive),
    Switch("FONT", "ConditCHANGEFONT", kLive),
    Switch("FONT", "CHANGEFONT", kLive),
    Text("FONT", "FONTNAME", KeyKind::FaceName, kLive, ""),
    Switch("FONT", "CHANGECHARSET", kLive),
    Number("FONT", "HeightScaleFactor", kLive, 100, 1),
    Number("FONT", "WidthScaleFactor", kLive, 100, 1),
    WithoutDefault(Number("FONT", "cWeight", kLive, 0)),
    WithoutDefault(Number("FONT", "rotate", kLive, 0)),
    Number("FONT", "ScaleFactor", kLive, 10, 1),
    // The file is added once, as the font hooks are attached.
    Text("FONT", "FONTFILENAME", KeyKind::FontFile, kStartUp, ""),
    // At -1 (NFONTNAME aside) a condition is off.
    Number("ConditCHANGEFONT", "CHEIGHT", kLive, -1),
    Number("ConditCHANGEFONT", "CHEIGHT2", kLive, -1),
    Number("ConditCHANGEFONT", "CHEIGHT3", kLive, -1),
    Number("ConditCHANGEFONT", "CWEIGHT", kLive, -1),
    Number("ConditCHANGEFONT", "CWIDTH", kLive, -1),
    Text("ConditCHANGEFONT", "FONTNAME", KeyKind::Condition, kLive, "-1"),
    Number("ConditCHANGEFONT", "NCHEIGHT", kLive, -1),
    Number("ConditCHANGEFONT", "NCWEIGHT", kLive, -1),
    Number("ConditCHANGEFONT", "NCWIDTH", kLive, -1),
    Text("ConditCHANGEFONT", "NFONTNAME", KeyKind::Condition, kLive, "-1"),
    Text("WINDOW", "WINDOWNAME", KeyKind::Text, kLive, ""),
    // Absent: the built-in credit marks; set, even empty, the group's own.
    WithoutDefault(Text("WINDOW", "CREDIT", KeyKind::Text, kLive, "")),
    // The translation model named in the title.
    Text("STARTMESSAGE", "MODELTYPE", KeyKind::Text, kLive, "FerryMT"),
    Switch("TEXT", "TUNNEL", kStartUp),
    // Empty gives the default name as well.
    Text("TEXT", "TABLE", KeyKind::Text, kStartUp, "typeferry-text.tbl"),
};

}  // namespace hookini

inline constexpr const auto& kHookIniKeys = hookini::kKeys;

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
