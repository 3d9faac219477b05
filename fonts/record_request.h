#pragma once
// What the record hooks (CreateFontIndirectA / CreateFontIndirectW) pass to
// the system for one logical-font record, without Windows. Records keep the
// system's layout so the hooks copy them whole.

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "fonts/font_conditions.h"
#include "fonts/font_log.h"
#include "settings/ini_settings.h"

constexpr size_t kFaceFieldSize = 32;  // units, with the terminating zero

template <class Char>
struct BasicLogFont {
  int32_t lfHeight;
  int32_t lfWidth;
  int32_t lfEscapement;
  int32_t lfOrientation;
  int32_t lfWeight;
  uint8_t lfItalic;
  uint8_t lfUnderline;
  uint8_t lfStrikeOut;
  uint8_t lfCharSet;
  uint8_t lfOutPrecision;
  uint8_t lfClipPrecision;
  uint8_t lfQuality;
  uint8_t lfPitchAndFamily;
  Char lfFaceName[kFaceFieldSize];
};

using LogFontA = BasicLogFont<char>;
using LogFontW = BasicLogFont<char16_t>;
static_assert(sizeof(LogFontA) == 60, "LOGFONTA layout");
static_assert(sizeof(LogFontW) == 92, "LOGFONTW layout");

template <class Char>
struct BasicLogFontDecision {
  // false: the no-change verdict; the caller's own record goes on.
  bool changed = false;
  ConditionVerdict condition = ConditionVerdict::NotAsked;
  BasicLogFont<Char> record;  // the rewritten copy, with `changed`
  FontLog log;
};

using LogFontDecisionA = BasicLogFontDecision<char>;
using LogFontDecisionW = BasicLogFontDecision<char16_t>;

// `settings` is the hook's table as loaded for this call; `loadConditions`
// fills the match test's own table, only when FONT/ConditCHANGEFONT is 1.
// The caller's record is only read, and only up to its face field's end.
LogFontDecisionA RewriteLogFont(const LogFontA& record, const IniSettings& settings,
                                const SettingsLoader& loadConditions);
LogFontDecisionW RewriteLogFont(const LogFontW& record, const IniSettings& settings,
                                const SettingsLoader& loadConditions);

// One call of a record hook short of the creation: under `lock`, load the
// hook's lasting `table` with `loadTable`, then decide. The lock keeps the
// hook's overlapping calls apart from the load to the last read; each record
// hook has a table and a lock of its own (font_hooks_win.cpp), and the two
// hooks need not exclude each other.
LogFontDecisionA DecideCreateFontIndirect(std::mutex* lock, IniSettings* table,
                                          const LogFontA& record, const SettingsLoader& loadTable,
                                          const SettingsLoader& loadConditions);
LogFontDecisionW DecideCreateFontIndirect(std::mutex* lock, IniSettings* table,
                                          const LogFontW& record, const SettingsLoader& loadTable,
                                          const SettingsLoader& loadConditions);
