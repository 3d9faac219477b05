#pragma once
// Settings for the decision tests, from hook.ini text as a translator saves it.

#include <memory>
#include <string>

#include "fonts/font_conditions.h"
#include "settings/ini_settings.h"

inline IniSettings Settings(const std::string& ini) {
  IniSettings settings;
  settings.LoadFromText(ini);
  return settings;
}

// The match test reads the same text, like a second read of the same file.
inline SettingsSource SameText(const std::string& ini) {
  auto table = std::make_shared<IniSettings>(Settings(ini));
  return [table] { return HookIniSnapshot(table); };
}
