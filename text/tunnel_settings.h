#pragma once
// Section TEXT of hook.ini, the table file it names, and the console lines
// about that table (all of them here, UTF-8).

#include <string>

#include "text/tunnel_table.h"

class IniSettings;

namespace text {

// TEXT/TUNNEL=1: the decoding hooks are attached at start-up.
bool TunnelRequested(const IniSettings& settings);
// TEXT/TABLE as hook.ini holds it (GBK), or the default name when unset.
std::string TableSetting(const IniSettings& settings);

// The table is part of the patch, so it lies in the game's folder or below
// it: TABLE is a path relative to that folder ('\' or '/' between names). A
// drive, a leading separator, a "..", or an empty name leaves it and is
// refused. Works on UTF-16, where a trail byte cannot pass for a separator.
struct TablePath {
  bool ok = false;
  std::u16string path;  // the game's folder, '\', the name with '\' separators
};
TablePath ResolveTablePath(const std::u16string& gameFolder, const std::u16string& setting);

// Console lines, without their newline. `path` and `setting` are UTF-8.
std::string TableLoadedLine(const std::string& path, size_t codes, bool changed);
std::string TableMissingLine(const std::string& path);
std::string TableBadLine(const std::string& path, const TableReadResult& result);
std::string TableOutsideLine(const std::string& setting);

}  // namespace text
