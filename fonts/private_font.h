#pragma once
// The font file that comes with the patch: which file, where else it is
// looked for, and the lines logged after registering it.

#include <string>

class IniSettings;

// FONT/FONTFILENAME as the settings hold it (GBK, no folder added), or empty.
std::string PrivateFontFileName(const IniSettings& settings);

// Whether a name that did not register as given is tried again in the game's
// folder: one that names a file (not empty), no drive (no ':') and does not
// start at a root ('\' or '/'). A game started from a shortcut or a launcher
// with another current folder still finds the file beside it.
bool TriesGameFolder(const std::string& fileName);

// The second try, in the game's folder: the full path (UTF-8) and how many
// fonts it added.
struct GameFolderTry {
  std::string path;
  int fontsAdded = 0;
};

// The console lines (UTF-8) for `fontsAdded` fonts registered from
// `fileName` (GBK) as given, then the game folder's try when there was one.
// On failure, "Fail to Load Font!" names no file, so a second line says what
// happened; a third names the game folder's path where that was tried too.
// A file found there is named on its own line after the usual one.
std::string PrivateFontLogLines(const std::string& fileName, int fontsAdded,
                                const GameFolderTry* inGameFolder = nullptr);
