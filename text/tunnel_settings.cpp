/*
 * Reads the TEXT section's TUNNEL and TABLE keys, turns the TABLE setting into a path inside the
 * game's folder, and builds the console lines about the table. ResolveTablePath splits the setting
 * at either separator. It skips empty names and ".", refuses a leading separator, any colon, or a
 * name made only of dots and blanks, and joins what is left to the folder with '\'. For example,
 * "C:\G" with "data//t.txt" gives "C:\G\data\t.txt".
 */
#include "text/tunnel_settings.h"

#include <vector>

#include "settings/hook_ini_schema.h"
#include "settings/ini_settings.h"

namespace text {

namespace {
const char kPassThrough[] = " The text calls pass through unchanged.";
}  // namespace

bool TunnelRequested(const IniSettings& settings) {
  return ReadSwitch(settings, HookIniRow("TEXT", "TUNNEL"));
}

std::string TableSetting(const IniSettings& settings) {
  constexpr const HookIniKey& table = HookIniRow("TEXT", "TABLE");
  const std::string name = ReadText(settings, table);
  // An unset or empty value falls back to the key's own text, the default file name.
  return name.empty() ? table.text : name;
}

TablePath ResolveTablePath(const std::u16string& gameFolder, const std::u16string& setting) {
  TablePath result;
  if (setting.empty() || setting[0] == u'\\' || setting[0] == u'/') return result;
  std::vector<std::u16string> names(1);
  for (char16_t c : setting) {
    if (c == u':') return result;  // a drive, or a stream of a file
    if (c == u'\\' || c == u'/') {
      names.emplace_back();
    } else {
      names.back().push_back(c);
    }
  }
  result.path = gameFolder;
  for (const std::u16string& name : names) {
    if (name.empty() || name == u".") continue;
    // Windows drops a name's trailing dots and blanks: "..", "..." and ". ."
    // all lead up a folder.
    if (name.find_last_not_of(u". ") == std::u16string::npos) return TablePath();
    result.path += u'\\';
    result.path += name;
  }
  // Ok only if at least one name was appended: "./" leaves the path equal to the game's folder and
  // is refused.
  result.ok = result.path.size() > gameFolder.size();
  return result;
}

std::string TableLoadedLine(const std::string& path, size_t codes, bool changed) {
  return "Tunnel table " + path + (changed ? " changed: " : ": ") + std::to_string(codes) +
         " codes.";
}

std::string TableMissingLine(const std::string& path) {
  return "Tunnel table " + path + ": not found." + kPassThrough;
}

std::string TableBadLine(const std::string& path, const TableReadResult& result) {
  return "Tunnel table " + path + ", " + DescribeTableError(result) + "." + kPassThrough;
}

std::string TableOutsideLine(const std::string& setting) {
  return "Tunnel table TEXT/TABLE=" + setting +
         ": not a file in the game's folder or a folder below it." + kPassThrough;
}

}  // namespace text
