/*
 * Looks up rows of the hook.ini key table and reads a key's value through its row, using the row's
 * section, key name and default. The IfSet readers look straight into the parsed sections, so an
 * absent key can be told apart from a set one.
 */
#include "settings/hook_ini_schema.h"

#include <cstdio>
#include <cstdlib>

#include "settings/hook_ini.h"
#include "settings/ini_settings.h"

// Uses %.*s because string_view data carries no terminating zero; the program then stops.
void hookini::NoSuchKey(std::string_view section, std::string_view key) {
  std::fprintf(stderr, "hook.ini has no key %.*s/%.*s in its table\n",
               static_cast<int>(section.size()), section.data(), static_cast<int>(key.size()),
               key.data());
  std::abort();
}

const HookIniKey* FindHookIniKey(std::string_view section, std::string_view key) {
  // Scans the table linearly and returns the first row whose section and key both match.
  for (const HookIniKey& k : kHookIniKeys) {
    if (section == k.section && key == k.key) return &k;
  }
  return nullptr;
}

int32_t ReadNumber(const IniSettings& settings, const HookIniKey& k) {
  return settings.GetInt(k.section, k.key, k.number);
}

// The row's number is not used: an absent key is off.
bool ReadSwitch(const IniSettings& settings, const HookIniKey& k) {
  return SwitchOn(settings, k.section, k.key);
}

std::string ReadText(const IniSettings& settings, const HookIniKey& k) {
  return settings.GetString(k.section, k.key, k.text);
}

namespace {
// Returns a pointer into the settings, valid only while they live. An empty value still counts as
// set.
const std::string* ValueOf(const IniSettings& settings, const HookIniKey& k) {
  const auto section = settings.Sections().find(std::string_view(k.section));
  if (section == settings.Sections().end()) return nullptr;
  const auto value = section->second.find(std::string_view(k.key));
  return value == section->second.end() ? nullptr : &value->second;
}
}  // namespace

std::optional<int32_t> ReadNumberIfSet(const IniSettings& settings, const HookIniKey& k) {
  const std::string* value = ValueOf(settings, k);
  if (!value) return std::nullopt;
  // A set value is converted by ReadLeadingInt; the row's default plays no part.
  return ReadLeadingInt(*value);
}

std::optional<std::string> ReadTextIfSet(const IniSettings& settings, const HookIniKey& k) {
  const std::string* value = ValueOf(settings, k);
  if (!value) return std::nullopt;
  return *value;
}
