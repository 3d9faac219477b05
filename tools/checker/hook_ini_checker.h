#pragma once
// The checker's own state while it reads one hook.ini, shared by its parts:
// the line checks (hook_ini_lines.cpp), the rules across keys and files
// (hook_ini_rules.cpp) and the report (hook_ini_report.cpp). Not for use
// outside tools/checker: CheckHookIni (hook_ini_check.h) is the entry.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "settings/hook_ini_schema.h"
#include "settings/ini_settings.h"
#include "tools/checker/hook_ini_check.h"
#include "tools/language/tool_language.h"

namespace checker {

// Which font hooks a MODE value attaches.
struct ModeHooks {
  bool parameterHooks = false;  // CreateFontA, CreateFontW
  bool recordNarrow = false;    // CreateFontIndirectA
  bool recordWide = false;      // CreateFontIndirectW
  bool any() const { return parameterHooks || recordNarrow || recordWide; }
};
ModeHooks HooksOfMode(int32_t mode);

std::string Quote(const std::string& utf8);

// The start of a UTF-16 file: its byte order mark, or NUL in every second
// byte. Empty when the file does not look like UTF-16.
std::string Utf16Sign(const std::string& bytes);

class Checker {
 public:
  Checker(const std::string& bytes, const GameFolder& folder, Language language);
  CheckReport Run();

 private:
  void Trap(int line, const char* english, const MessageArgs& args = {});
  void Note(int line, const char* english, const MessageArgs& args = {});

  // The key's value as the library reads it, its default when absent.
  int32_t Number(const char* section, const char* key) const;
  std::string Text(const char* section, const char* key) const;
  // The library's own switch rule: on only at exactly 1.
  bool On(const char* section, const char* key) const;
  // The line the last value of "SECTION/KEY" stands on; 0 when none.
  int LineOf(const std::string& slot) const;

  // Line checks.
  void WalkLines();
  void CheckTitleText(int number, const std::string& raw, const std::string& section,
                      const IniLine& line);
  void CheckUnclosedHeader(int number, const std::string& raw);
  void CheckEncoding(int number, const std::string& raw);
  void CheckByteOrderMark(const std::string& raw, const IniLine& line);
  void CheckHeader(int number, const std::string& raw, const std::string& gbk,
                   const std::string& name);
  void ForgetEntriesOf(const std::string& section);
  void CheckEntry(int number, const std::string& section, bool inKnownSection,
                  const std::string& key, const std::string& value);
  void CheckValue(int number, const HookIniKey& k, const std::string& value);
  void CheckFaceName(int number, const std::string& gbk);
  void CheckConditionFace(int number, const std::string& key, const std::string& gbk);
  void CheckFontFile(int number, const std::string& gbk);

  // Rules across keys, and the files the keys name.
  void CheckWholeFile();
  void CheckTaggedTitleLength();
  void CheckFontCoverage();
  void CheckFaceCodePages(int line, const std::string& where, const fontfile::FaceCodePages& pages);
  void CheckTunnel();
  std::string TableName() const;
  bool TableInsideFolder() const;

  // What is switched on.
  void DescribeSwitches();
  void DescribeFontSwitches(const ModeHooks& hooks);
  std::string DescribeConditions() const;

  const std::string& bytes_;
  const GameFolder& folder_;
  const Language language_;
  IniSettings settings_;
  CheckReport report_;
  std::map<std::string, int> headerLines_;
  std::map<std::string, int> keyLines_;
  std::map<std::string, int> firstKeyLines_;
  bool invalidUtf8Reported_ = false;
  int tableCodes_ = -1;  // the table's codes once read
};

}  // namespace checker
