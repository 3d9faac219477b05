/*
 * Defines the three process-wide settings tables, each empty until filled.
 */
#include "startup/process_tables.h"

IniSettings StartupSettings;
IniSettings IndirectFontSettingsA;
IniSettings IndirectFontSettingsW;
