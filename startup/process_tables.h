#pragma once
// The entry's process-wide settings table, empty from load until attach fills
// it, destroyed at unload. The record font hooks' two tables live beside their
// locks in fonts/log_font.h.

#include "settings/ini_settings.h"

// Filled by the entry on attach; read for GLOBAL/TIMER on attach and detach.
extern IniSettings StartupSettings;
