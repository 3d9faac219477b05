#pragma once
// What the record hooks (CreateFontIndirectA / CreateFontIndirectW) pass to
// the system for one logical-font record, without Windows. Records keep the
// system's layout so the hooks copy them whole.

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "fonts/font_conditions.h"
#include "fonts/font_log.h"
#include "settings/hook_ini_schema.h"
#include "settings/ini_settings.h"

constexpr size_t kFaceFieldSize = kRecordFaceLimit + 1;  // units, with the terminating zero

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
  // With `changed`: the font gets kTunnelCharSet (see BasicFontDecision).
  bool readsForGame = false;
};

using LogFontDecisionA = BasicLogFontDecision<char>;
using LogFontDecisionW = BasicLogFontDecision<char16_t>;

// `settings` is the hook's table as loaded for this call; `readConditions`
// fills the match test's own table, only when FONT/ConditCHANGEFONT is 1.
// The caller's record is only read, and only up to its face field's end.
// `ansiCodePage`: the game's, which its narrow face is written in (the log shows it).
LogFontDecisionA RewriteLogFont(const LogFontA& record, const IniSettings& settings,
                                const SettingsSource& readConditions, unsigned ansiCodePage);
LogFontDecisionW RewriteLogFont(const LogFontW& record, const IniSettings& settings,
                                const SettingsSource& readConditions);

// A record hook's lasting settings table: every call loads hook.ini into it
// (each section the file names replaces the table's), so sections the file
// no longer names keep their last values. The lock keeps the hook's
// overlapping calls apart from the load to the last read. Each record hook
// has one of its own (font_hooks_win.cpp); the two need not exclude each other.
struct RecordHookTable {
  std::mutex lock;
  IniSettings table;
  HookIniSnapshot merged;  // the snapshot last loaded into `table`
  FontSettings font;       // section FONT of `table`, read out when it was loaded
};

// One call of a record hook short of the creation: under the table's lock,
// read the settings once, load them into the lasting table (a snapshot
// already loaded is not loaded again: that would change nothing), and decide;
// the match test reads the same snapshot (an empty table when it is missing).
LogFontDecisionA DecideCreateFontIndirect(RecordHookTable* table, const LogFontA& record,
                                          const SettingsSource& read, unsigned ansiCodePage);
LogFontDecisionW DecideCreateFontIndirect(RecordHookTable* table, const LogFontW& record,
                                          const SettingsSource& read);
