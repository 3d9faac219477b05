#include "settings/hook_ini.h"

#include "settings/ini_settings.h"

const char kHookIniFileName[] = "hook.ini";

namespace {
thread_local bool t_loading = false;
}

bool LoadHookIni(IniSettings* settings) {
  if (t_loading) return false;
  struct Flag {
    Flag() { t_loading = true; }
    ~Flag() { t_loading = false; }
  } loading;
  return settings->Load(kHookIniFileName);
}

bool InsideHookIniLoad() { return t_loading; }

bool SwitchOn(const IniSettings& settings, const std::string& section, const std::string& key) {
  return settings.GetInt(section, key, 0) == 1;
}
