#pragma once
// Whether one font request is to be rewritten, by section ConditCHANGEFONT
// of hook.ini. A key at -1 (every key's default) switches its test off;
// NFONTNAME has no such exemption.

#include <cstdint>
#include <functional>
#include <string>

#include "fonts/font_log.h"
#include "fonts/font_settings.h"
#include "settings/hook_ini.h"

// What the match test said about a request, if it was asked.
enum class ConditionVerdict { NotAsked, Matched, NotMatched };

// The character set CHANGECHARSET sets: GB2312.
constexpr uint32_t kGbkCharSet = 134;
// The character set a changed font gets under the tunnel: DEFAULT_CHARSET.
// The system's font mapper then weighs the face name, whatever code pages the
// face's file declares; under the game's SHIFTJIS_CHARSET it would pass over
// a Chinese face that does not declare code page 932. The text hooks read the
// game's bytes for such a font themselves (core/changed_fonts.h).
constexpr uint32_t kTunnelCharSet = 1;

// The test proper. Appends the converted condition face (no line end) to
// `log`. A request without a face (null) is tested as the empty name, the
// face the system itself uses then.
bool MatchesFontConditions(const FontConditions& conditions, int32_t height, int32_t width,
                           int32_t weight, const char* face, FontLog* log);
bool MatchesFontConditions(const FontConditions& conditions, int32_t height, int32_t width,
                           int32_t weight, const char16_t* face, FontLog* log);

// The settings one match test reads: the hooks read hook.ini (ReadHookIni),
// tests and tools hand in a table of their own. Null reads as empty.
using SettingsSource = std::function<HookIniSnapshot()>;

// The match step of both font decisions: NotAsked unless [FONT]
// ConditCHANGEFONT is 1 (`font.conditional`); otherwise tests the request
// and, when it fails, appends "FONT NOT CHANGE!" and a blank line to `log`.
ConditionVerdict CheckFontConditions(const FontSettings& font, const FontConditions& conditions,
                                     int32_t height, int32_t width, int32_t weight,
                                     const char* face, FontLog* log);
ConditionVerdict CheckFontConditions(const FontSettings& font, const FontConditions& conditions,
                                     int32_t height, int32_t width, int32_t weight,
                                     const char16_t* face, FontLog* log);

// The conditions a decision on a table reads: `readConditions` is called only
// when `font.conditional`, the way the match test loads its own table.
FontConditions ConditionsFor(const FontSettings& font, const SettingsSource& readConditions);
