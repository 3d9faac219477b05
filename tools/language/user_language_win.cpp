#include <windows.h>

#include "tools/language/user_language.h"

Language UserLanguage() { return LanguageFromWindowsLanguageId(GetUserDefaultUILanguage()); }
