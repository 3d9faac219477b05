#include "startup/process_tables.h"

IniSettings StartupSettings;
