#pragma once
// The values of hook.ini the font decisions read, taken out of a table once.
// A hook decides many calls on the same snapshot of the file; a dozen table
// lookups and code page conversions at every call would cost more than all
// the rest of the decision. Reading them here gives the same values the
// lookups would.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "settings/hook_ini.h"
#include "settings/hook_ini_schema.h"

class IniSettings;

// Section ConditCHANGEFONT: a number at -1 (every key's default) switches
// its test off; NFONTNAME has no such exemption.
struct FontConditions {
  int32_t height = -1, height2 = -1, height3 = -1, weight = -1, width = -1;
  int32_t notHeight = -1, notWeight = -1, notWidth = -1;
  // FONTNAME and NFONTNAME, written in GBK for a Shift-JIS game: as code
  // page 932 bytes (narrow requests) and read as Shift-JIS (wide requests).
  std::string wanted = "-1", excluded = "-1";
  std::u16string wantedWide = u"-1", excludedWide = u"-1";
  std::string wantedLogText = "-1";      // `wanted` as UTF-8, for the log
  std::string wantedWideLogText = "-1";  // `wantedWide` as UTF-8
};

// Section FONT.
struct FontSettings {
  bool printInfo = false;      // PRINTINFO
  bool conditional = false;    // ConditCHANGEFONT: the match test decides
  bool changeFace = false;     // CHANGEFONT
  bool changeCharset = false;  // CHANGECHARSET
  bool tunnel = false;         // TEXT/TUNNEL: changed fonts get kTunnelCharSet
  std::string faceName;        // FONTNAME as written (GBK)
  std::string faceLogText;     // the same as UTF-8, for the log
  std::u16string faceWide;     // the same bytes read as Shift-JIS (wide hooks)
  std::string faceWideLogText; // `faceWide` as UTF-8
  // HeightScaleFactor and WidthScaleFactor, per cent; ScaleFactor, tenths
  // (record hooks).
  int32_t heightScale = HookIniRow("FONT", "HeightScaleFactor").number;
  int32_t widthScale = HookIniRow("FONT", "WidthScaleFactor").number;
  int32_t scaleFactor = HookIniRow("FONT", "ScaleFactor").number;
  std::optional<int32_t> weight;      // cWeight; absent keeps the caller's
  std::optional<int32_t> escapement;  // rotate; absent keeps the caller's
};

FontConditions ReadFontConditions(const IniSettings& table);
FontSettings ReadFontSettings(const IniSettings& table);

// Both sections of one snapshot.
struct FontView {
  FontSettings font;
  FontConditions conditions;
};

// The view of `snapshot` (of an empty table when it is null). The view of
// the last snapshot asked for is kept: an unchanged hook.ini is one snapshot,
// so its values are read out once.
std::shared_ptr<const FontView> FontViewOf(const HookIniSnapshot& snapshot);
