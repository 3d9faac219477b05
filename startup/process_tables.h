#pragma once
// The process-wide settings tables, empty from load until filled, destroyed
// at unload.

#include "settings/ini_settings.h"

// Filled by the entry on attach; read for GLOBAL/TIMER on attach and detach.
extern IniSettings StartupSettings;
// Filled and read by the record font hooks, each under its own lock
// (IndirectFontLockA/W in fonts/log_font.h).
extern IniSettings IndirectFontSettingsA;
extern IniSettings IndirectFontSettingsW;
