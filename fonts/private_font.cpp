/*
 * Reads the patch's font file name from section FONT and builds the console lines that report its
 * registration. Those lines report success for the name as given or for the retry in the game's
 * folder. On failure they say whether no name was set or the file did not register, and add the
 * retry's path.
 */
#include "fonts/private_font.h"

#include "encoding/code_pages.h"
#include "settings/hook_ini_schema.h"
#include "settings/ini_settings.h"

std::string PrivateFontFileName(const IniSettings& settings) {
  return ReadText(settings, HookIniRow("FONT", "FONTFILENAME"));
}

bool TriesGameFolder(const std::string& fileName) {
  // ':' and the separators are ASCII below GBK's trail bytes: no character
  // of a Chinese name is mistaken for them.
  return !fileName.empty() && fileName.find(':') == std::string::npos && fileName[0] != '\\' &&
         fileName[0] != '/';
}

std::string PrivateFontLogLines(const std::string& fileName, int fontsAdded,
                                const GameFolderTry* inGameFolder) {
  // Converted once from GBK to UTF-8, so every line below shows the same readable name.
  const std::string shown = CodePageToUtf8(fileName, kCodePageGbk);
  const std::string loaded = "Load Font " + shown + ": Sucessful!\n";
  // Success as given wins even when a folder try also exists; a folder success repeats the usual
  // line, then adds where the file was found.
  if (fontsAdded != 0) return loaded;
  if (inGameFolder && inGameFolder->fontsAdded != 0) {
    return loaded + " Found in the game's folder: " + inGameFolder->path + "\n";
  }
  if (fileName.empty()) return "Fail to Load Font!\n No font file: FONT/FONTFILENAME is not set.\n";
  std::string lines = "Fail to Load Font!\n The font file " + shown +
                      " could not be registered: it was not found, or it is not a font.\n";
  if (inGameFolder) lines += " Tried in the game's folder too: " + inGameFolder->path + "\n";
  return lines;
}
