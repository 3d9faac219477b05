#pragma once
// The font file that comes with the patch: which file, and the line logged
// after registering it.

#include <string>

class IniSettings;

// FONT/FONTFILENAME as the settings hold it (GBK, no folder added), or empty.
std::string PrivateFontFileName(const IniSettings& settings);

// The line for `fontsAdded` fonts registered from `fileName` (0: failure).
std::string PrivateFontLogLine(const std::string& fileName, int fontsAdded);
