#pragma once
// The font file that comes with the patch: which file, and the lines logged
// after registering it.

#include <string>

class IniSettings;

// FONT/FONTFILENAME as the settings hold it (GBK, no folder added), or empty.
std::string PrivateFontFileName(const IniSettings& settings);

// The console lines (UTF-8) for `fontsAdded` fonts registered from
// `fileName` (GBK). On failure, "Fail to Load Font!" names no file, so a
// second line says what happened.
std::string PrivateFontLogLines(const std::string& fileName, int fontsAdded);
