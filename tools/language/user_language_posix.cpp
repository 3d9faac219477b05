/*
 * Reads LC_ALL, LC_MESSAGES and LANG, each null when unset, and lets LanguageFromLocaleVariables
 * pick.
 */
#include <cstdlib>

#include "tools/language/user_language.h"

Language UserLanguage() {
  return LanguageFromLocaleVariables(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                     std::getenv("LANG"));
}
