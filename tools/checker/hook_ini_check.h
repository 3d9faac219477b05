#pragma once
// The translator's check of a hook.ini: what it switches on and the traps in
// it, read with the product's own settings reader. No platform code here.

#include <functional>
#include <string>
#include <vector>

#include "settings/hook_ini_schema.h"
#include "tools/font_coverage.h"
#include "tools/language/tool_language.h"

struct CheckFinding {
  int line = 0;      // 1-based line of the file; 0 when it concerns the whole file
  std::string text;  // plain language, UTF-8, in the report's language
};

struct CheckReport {
  std::vector<std::string> switchesOn;  // what each switch that is on does, UTF-8
  std::vector<std::string> switchesOff; // GLOBAL switches left off
  std::vector<CheckFinding> traps;      // mistakes: the file does not do what it seems to
  std::vector<CheckFinding> notes;      // worth knowing, not wrong
};

// Answers whether FONT/FONTFILENAME (GBK bytes, as the settings hold them)
// names an existing file relative to the game folder.
using FontFileProbe = std::function<bool(const std::string& gbkName)>;

// What a FONTFILENAME names, as far as the checker can see.
enum class FontFileKind { File, Folder, Missing, Unchecked };

// What the checker may look at in the game folder, by the names the settings
// hold (GBK bytes). What is left empty is not looked at.
struct GameFolder {
  FontFileProbe exists;
  // A file, a folder, nothing, or a path that cannot be looked at from here
  // (a drive path seen from Linux). Unset: only `exists` is asked.
  std::function<FontFileKind(const std::string& gbkName)> kind;
  // The file's bytes; false when it is missing or cannot be read.
  std::function<bool(const std::string& gbkName, std::string* bytes)> read;
  // The characters of `wanted` the faces of a font file lack (fontfile::
  // CheckFontCoverage); `face` is a face name, empty for every face.
  std::function<fontfile::FontCoverage(const std::string& gbkName, const std::string& faceUtf8,
                                       const std::vector<char32_t>& wanted)>
      fontCoverage;
};

CheckReport CheckHookIni(const std::string& fileBytes, const GameFolder& folder,
                         Language language = Language::English);
// Only whether the font file exists: no table or font file is read.
CheckReport CheckHookIni(const std::string& fileBytes, const FontFileProbe& fontFileExists,
                         Language language = Language::English);

// GB2312's level-1 characters (rows 16-55: the 3,755 common ones), in code
// order.
std::vector<char32_t> Gb2312LevelOne();

// The report as the command prints it, ending with a line end.
std::string FormatReport(const CheckReport& report, const std::string& displayPath,
                         Language language = Language::English);

// Every section and key the library reads, as the checker knows them.
std::vector<HookIniKey> KnownHookIniKeys();

// GBK settings text as UTF-8, for showing it.
std::string GbkToUtf8(const std::string& gbk);
