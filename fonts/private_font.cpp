#include "fonts/private_font.h"

#include "settings/ini_settings.h"

std::string PrivateFontFileName(const IniSettings& settings) {
  return settings.GetString("FONT", "FONTFILENAME", "");
}

std::string PrivateFontLogLine(const std::string& fileName, int fontsAdded) {
  if (fontsAdded == 0) return "Fail to Load Font!\n";
  return "Load Font " + fileName + ": Sucessful!\n";
}
