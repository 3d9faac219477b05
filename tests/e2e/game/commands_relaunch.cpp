// Commands for the locale relaunch: the game's own command line, and a check
// of the record the stand-in loader received against the time-zone registry
// key, read here with other calls than the library's.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game.h"

namespace {

// The record bytes of the last "record:" dump in the stand-in loader's log
// (rows "OFFSET: HH HH ..."); empty when there is none.
std::vector<uint8_t> LastRecordDump(const std::string& logName) {
  std::vector<uint8_t> record;
  FILE* f = _wfopen(game::Wide(logName).c_str(), L"rb");
  if (!f) return record;
  char line[512];
  bool inDump = false;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "record:", 7) == 0) {
      record.clear();
      inDump = true;
      continue;
    }
    unsigned offset = 0;
    int used = 0;
    if (!inDump || std::sscanf(line, "%u:%n", &offset, &used) != 1 || offset != record.size()) {
      inDump = false;
      continue;
    }
    unsigned byte = 0;
    int more = 0;
    for (const char* p = line + used; std::sscanf(p, " %2x%n", &byte, &more) == 1; p += more) {
      record.push_back(static_cast<uint8_t>(byte));
    }
  }
  std::fclose(f);
  return record;
}

// One registry value as bytes; false when it cannot be read.
bool QueryValue(HKEY key, const wchar_t* name, DWORD type, std::vector<uint8_t>* data) {
  DWORD actualType = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, &actualType, nullptr, &size) != ERROR_SUCCESS ||
      actualType != type) {
    return false;
  }
  data->assign(size, 0);
  return RegQueryValueExW(key, name, nullptr, &actualType, data->data(), &size) == ERROR_SUCCESS;
}

int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[offset + i];
  return static_cast<int32_t>(value);
}

// A UTF-16 REG_SZ value into a 64-byte name field: its units up to the first
// zero, the rest of the field zero.
void PutName(std::vector<uint8_t>& block, size_t offset, const std::vector<uint8_t>& value) {
  for (size_t i = 0; i + 1 < value.size() && i + 2 < 64; i += 2) {
    if (value[i] == 0 && value[i + 1] == 0) break;
    block[offset + i] = value[i];
    block[offset + i + 1] = value[i + 1];
  }
}

std::string NameOf(const std::vector<uint8_t>& value) {
  std::wstring text;
  for (size_t i = 0; i + 1 < value.size(); i += 2) {
    const wchar_t unit = static_cast<wchar_t>(value[i] | (value[i + 1] << 8));
    if (unit == 0) break;
    text += unit;
  }
  return game::Utf8(text);
}

}  // namespace

GAME_COMMAND(CmdCommandLine, "cmdline", "cmdline  (the process's command line, UTF-8)") {
  if (!args.empty()) return false;
  game::PrintF("cmdline: %s", game::Utf8(GetCommandLineW()).c_str());
  return true;
}

// Compares offsets 84 to 255 of the record with what the registry key holds:
// bias and standard bias from "TZI", the names from "Std" and "Dlt", dates and
// daylight bias zero. Prints the registry's values so a case shows they exist.
GAME_COMMAND(CmdZoneCheck, "zonecheck",
             "zonecheck LOGFILE ZONEKEY  (the loader record's zone against the registry)") {
  if (args.size() != 2) return false;
  const std::vector<uint8_t> record = LastRecordDump(args[0]);
  if (record.size() != 392) {
    game::PrintF("zonecheck: no 392-byte record in %s (%u bytes)", args[0].c_str(),
                 static_cast<unsigned>(record.size()));
    return true;
  }
  const std::wstring path =
      L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones\\" + game::Wide(args[1]);
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    game::PrintF("zonecheck: no registry key %s", args[1].c_str());
    return true;
  }
  std::vector<uint8_t> standardName, daylightName, tzi;
  const bool read = QueryValue(key, L"Std", REG_SZ, &standardName) &&
                    QueryValue(key, L"Dlt", REG_SZ, &daylightName) &&
                    QueryValue(key, L"TZI", REG_BINARY, &tzi) && tzi.size() == 44;
  RegCloseKey(key);
  if (!read) {
    game::Print("zonecheck: the registry key lacks Std, Dlt or a 44-byte TZI");
    return true;
  }
  std::vector<uint8_t> expected(record.begin(), record.end());
  std::fill(expected.begin() + 84, expected.begin() + 256, 0);
  std::copy(tzi.begin(), tzi.begin() + 4, expected.begin() + 84);
  PutName(expected, 88, standardName);
  std::copy(tzi.begin() + 4, tzi.begin() + 8, expected.begin() + 168);
  PutName(expected, 172, daylightName);
  game::PrintF("zonecheck: registry Std=%s Dlt=%s bias=%d standard bias=%d daylight bias=%d",
               NameOf(standardName).c_str(), NameOf(daylightName).c_str(), Int32At(tzi, 0),
               Int32At(tzi, 4), Int32At(tzi, 8));
  for (size_t i = 84; i < 256; ++i) {
    if (record[i] != expected[i]) {
      game::PrintF("zonecheck: offset %u differs: record %02X, registry gives %02X",
                   static_cast<unsigned>(i), record[i], expected[i]);
      return true;
    }
  }
  game::Print("zonecheck: offsets 84 to 255 match the registry");
  return true;
}
