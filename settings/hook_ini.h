#pragma once
// hook.ini, the one settings file: its name, the reader that the library
// entry and every hook use, and the one switch rule.
//
// An edit to the file applies at the next call, yet an unchanged file is not
// read again: the reader keeps the parsed file with the file's status and
// hands the same snapshot out until that status changes.

#include <memory>
#include <string>

#include "settings/ini_settings.h"

extern const char kHookIniFileName[];  // "hook.ini", beside the game's executable

// A parsed hook.ini. Never changed once made, so threads share it freely.
using HookIniSnapshot = std::shared_ptr<const IniSettings>;

// The current hook.ini beside the executable; null when it cannot be read,
// after the missing-file box (shown at every such read, as the loader does).
// While a read runs on a thread, the box may be up there, and it makes
// windows and fonts that come back into the hooks: a read entered again on
// the same thread meanwhile returns null at once, without a second box.
HookIniSnapshot ReadHookIni();
// The same for any path (tests, tools).
HookIniSnapshot ReadSettingsFile(const std::string& fullPath);

// The table a hook decides on: the snapshot, or an empty table (every key
// gives its default) when the file is missing.
const IniSettings& SettingsOf(const HookIniSnapshot& snapshot);

// Loads hook.ini into `table` as IniSettings::Load would (every section the
// file names replaced); false when it could not be read.
bool LoadHookIni(IniSettings* table);

// True while this thread is inside a read of hook.ini. Every hook passes such
// a call through untouched: it belongs to the missing-file box, not the game.
bool InsideHookIniLoad();

// A switch is on only when its value reads as exactly 1.
bool SwitchOn(const IniSettings& settings, std::string_view section, std::string_view key);

// How many times the file itself was read and parsed (tests, benchmarks).
long HookIniFileReads();
