#include "fonts/private_font.h"

#include "settings/code_pages.h"
#include "settings/ini_settings.h"

std::string PrivateFontFileName(const IniSettings& settings) {
  return settings.GetString("FONT", "FONTFILENAME", "");
}

std::string PrivateFontLogLines(const std::string& fileName, int fontsAdded) {
  const std::string shown = CodePageToUtf8(fileName, kCodePageGbk);
  if (fontsAdded != 0) return "Load Font " + shown + ": Sucessful!\n";
  if (fileName.empty()) return "Fail to Load Font!\n No font file: FONT/FONTFILENAME is not set.\n";
  return "Fail to Load Font!\n The font file " + shown +
         " could not be registered: it was not found, or it is not a font.\n";
}
