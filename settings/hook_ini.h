#pragma once
// hook.ini, the one settings file: its name, the load that the library entry
// and every hook use, and the one switch rule.

#include <string>

class IniSettings;

extern const char kHookIniFileName[];  // "hook.ini", beside the game's executable

// Loads hook.ini into `settings`; false when it could not be read. While this
// runs on a thread, a missing file's message box is up there, and that box
// makes windows and fonts that come back into the hooks: a load entered again
// on the same thread meanwhile returns false at once, without a second box.
bool LoadHookIni(IniSettings* settings);

// True while this thread is inside LoadHookIni. Every hook passes such a call
// through untouched: it belongs to the box, not to the game.
bool InsideHookIniLoad();

// A switch is on only when its value reads as exactly 1.
bool SwitchOn(const IniSettings& settings, const std::string& section, const std::string& key);
