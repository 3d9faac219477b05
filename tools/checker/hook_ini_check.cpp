/*
 * Runs the hook.ini check. A Checker keeps references to the file bytes and the game folder
 * probes, loads the settings in its constructor, and Run drives the line walk, the whole-file
 * rules and the description of switches. Findings collect as traps and notes in a report that Run
 * returns by move. A file that looks like UTF-16 stops at a single trap. The free functions wrap
 * Checker for callers and supply helpers used by the coverage and report code.
 */
#include "tools/checker/hook_ini_check.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fonts/font_modes.h"
#include "encoding/code_pages.h"
#include "settings/hook_ini_schema.h"
#include "tools/checker/hook_ini_checker.h"

namespace checker {

// parameterHooks is true when either CreateFont variant is hooked, because both read the face from
// the same parameter.
ModeHooks HooksOfMode(int32_t mode) {
  ModeHooks h;
  h.parameterHooks = HookedUnderMode(mode, HookedFunction::CreateFontA) ||
                     HookedUnderMode(mode, HookedFunction::CreateFontW);
  h.recordNarrow = HookedUnderMode(mode, HookedFunction::CreateFontIndirectA);
  h.recordWide = HookedUnderMode(mode, HookedFunction::CreateFontIndirectW);
  return h;
}

std::string Quote(const std::string& utf8) { return "\"" + utf8 + "\""; }

Checker::Checker(const std::string& bytes, const GameFolder& folder, Language language)
    : bytes_(bytes), folder_(folder), language_(language) {
  settings_.LoadFromText(bytes);
}

CheckReport Checker::Run() {
  // An empty sign means the bytes do not look like UTF-16.
  const std::string utf16 = Utf16Sign(bytes_);
  if (!utf16.empty()) {
    // Nothing else in it is read: one trap says all there is.
    Trap(1,
         "the file is saved as UTF-16 ({what}): the library reads UTF-8 or GBK bytes and finds no "
         "setting in it. Save the file as UTF-8.",
         {{"what", utf16}});
    // report_ is moved out, so each Checker is meant to run once.
    return std::move(report_);
  }
  WalkLines();
  CheckWholeFile();
  DescribeSwitches();
  // In file order; what concerns the whole file comes last.
  auto byLine = [](const CheckFinding& a, const CheckFinding& b) {
    return (a.line == 0 ? INT32_MAX : a.line) < (b.line == 0 ? INT32_MAX : b.line);
  };
  std::stable_sort(report_.traps.begin(), report_.traps.end(), byLine);
  std::stable_sort(report_.notes.begin(), report_.notes.end(), byLine);
  return std::move(report_);
}

void Checker::Trap(int line, const char* english, const MessageArgs& args) {
  report_.traps.push_back({line, Say(language_, english, args)});
}

void Checker::Note(int line, const char* english, const MessageArgs& args) {
  report_.notes.push_back({line, Say(language_, english, args)});
}

int32_t Checker::Number(const char* section, const char* key) const {
  return ReadNumber(settings_, HookIniRow(section, key));
}

std::string Checker::Text(const char* section, const char* key) const {
  return ReadText(settings_, HookIniRow(section, key));
}

bool Checker::On(const char* section, const char* key) const {
  return ReadSwitch(settings_, HookIniRow(section, key));
}

// slot is "SECTION/KEY", and keyLines_ holds the line of its last value. A key that was never
// given, or that was dropped by a repeated header, gives 0.
int Checker::LineOf(const std::string& slot) const {
  const auto found = keyLines_.find(slot);
  return found == keyLines_.end() ? 0 : found->second;
}

}  // namespace checker

std::string GbkToUtf8(const std::string& gbk) { return CodePageToUtf8(gbk, kCodePageGbk); }

CheckReport CheckHookIni(const std::string& fileBytes, const GameFolder& folder,
                         Language language) {
  return checker::Checker(fileBytes, folder, language).Run();
}

// Only exists is set, so kind, read and fontCoverage stay empty and are never asked.
CheckReport CheckHookIni(const std::string& fileBytes, const FontFileProbe& fontFileExists,
                         Language language) {
  GameFolder folder;
  folder.exists = fontFileExists;
  return CheckHookIni(fileBytes, folder, language);
}

// Lead bytes B0 to D7 give 40 rows. 39 of them are full rows of 94 (A1-FE), and the last has 89
// (A1-F9): 39*94+89 = 3755 characters.
std::vector<char32_t> Gb2312LevelOne() {
  // Rows 16-55 are GBK bytes B0-D7 with A1-FE; the last row ends at F9.
  std::string bytes;
  for (int lead = 0xB0; lead <= 0xD7; ++lead) {
    for (int trail = 0xA1; trail <= (lead == 0xD7 ? 0xF9 : 0xFE); ++trail) {
      bytes.push_back(static_cast<char>(lead));
      bytes.push_back(static_cast<char>(trail));
    }
  }
  std::vector<char32_t> characters;
  // GB2312 characters lie in the Basic Multilingual Plane, so each UTF-16 unit is one character.
  for (char16_t unit : GbkToWide(bytes.data(), bytes.size())) characters.push_back(unit);
  return characters;
}

std::vector<HookIniKey> KnownHookIniKeys() {
  // Copies the static key table into a vector the caller owns.
  return std::vector<HookIniKey>(std::begin(kHookIniKeys), std::end(kHookIniKeys));
}

