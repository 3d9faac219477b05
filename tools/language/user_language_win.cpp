#include <windows.h>

#include "tools/language/user_language.h"

// The user's interface language by its name (zh-TW, zh-HK...), which picks
// the catalog as a locale name does.
Language UserLanguage() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  if (!LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                        LOCALE_NAME_MAX_LENGTH, 0)) {
    return Language::English;
  }
  char narrow[LOCALE_NAME_MAX_LENGTH] = {};
  for (int i = 0; i < LOCALE_NAME_MAX_LENGTH - 1 && name[i]; ++i) {
    narrow[i] = name[i] < 0x80 ? static_cast<char>(name[i]) : '?';
  }
  return LanguageFromLocaleName(narrow);
}
