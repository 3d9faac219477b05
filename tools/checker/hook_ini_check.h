#pragma once
// The translator's check of a hook.ini: what it switches on and the traps in
// it, read with the product's own settings reader. No platform code here.

#include <functional>
#include <string>
#include <vector>

struct CheckFinding {
  int line = 0;      // 1-based line of the file; 0 when it concerns the whole file
  std::string text;  // plain language, UTF-8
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

CheckReport CheckHookIni(const std::string& fileBytes, const FontFileProbe& fontFileExists);

// The report as the command prints it, ending with a line end.
std::string FormatReport(const CheckReport& report, const std::string& displayPath);

// GBK settings text as UTF-8, for showing it.
std::string GbkToUtf8(const std::string& gbk);
