#pragma once
// The language of the user, as the system tells it: under Windows the user's
// interface language, elsewhere LC_ALL, LC_MESSAGES or LANG.

#include "tools/language/tool_language.h"

Language UserLanguage();
