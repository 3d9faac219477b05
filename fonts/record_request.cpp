/*
 * Decides how a logical-font record from CreateFontIndirectA or W is rewritten under section FONT.
 * Both entry pairs end in Rewrite. RewriteLogFont reads FONT from a table given per call, while
 * DecideCreateFontIndirect holds a RecordHookTable's lock, merges the newest snapshot into that
 * lasting table and reuses its cached FontSettings. Rewrite logs the request when printInfo is set
 * and runs the match test. On any verdict but NotMatched it changes a copy's face, character set
 * and size.
 */
#include "fonts/record_request.h"

#include <algorithm>

#include "encoding/code_pages.h"
#include "fonts/font_fields.h"
#include "settings/hook_ini.h"

namespace {

// One unit stays free for the terminating zero, so a replaced face always ends in zero inside the
// field.
constexpr size_t kRecordFaceMax = kFaceFieldSize - 1;

template <class Char>
void StoreFace(const std::basic_string<Char>& face, Char (&field)[kFaceFieldSize]) {
  // Zeroing the whole field first clears any tail of the caller's longer face; the face is already
  // cut to kRecordFaceMax, so the copy never reaches the last unit.
  std::fill(std::begin(field), std::end(field), Char(0));
  std::copy(face.begin(), face.end(), field);
}

// The game's narrow face is in its ANSI code page.
void LogRequest(const LogFontA& r, const std::string& face, unsigned ansiCodePage, FontLog* log) {
  AppendFormat(log, "CreateFontIndirectA info:\ncHeight: %d\ncWidth: %d\ncWeight: %d\npszFaceName: ",
               r.lfHeight, r.lfWidth, r.lfWeight);
  AppendText(log, face, ansiCodePage);
  AppendFormat(log, "\niOutPrecision: %d\n\n", r.lfOutPrecision);
}

void LogRequest(const LogFontW& r, const std::u16string& face, unsigned, FontLog* log) {
  AppendFormat(log, "CreateIndirectFontW info:\ncHeight: %d\ncWidth: %d\ncWeight: %d\npszFaceName: ",
               r.lfHeight, r.lfWidth, r.lfWeight);
  AppendWide(log, face);
  *log += "\n\n\n";
}

// Narrow: the GBK bytes as they are, then the stream line with the new face.
void ReplaceFace(const FontSettings& font, LogFontA* copy, FontLog* log) {
  // Cut before both storing and logging, so the log line shows exactly what the record gets.
  const std::string face = FitNarrowFace(font.faceName, kRecordFaceMax);
  StoreFace(face, copy->lfFaceName);
  *log += "Try to Change Font to";
  AppendText(log, face, kCodePageGbk);
  *log += "\n";
}

// Wide: the bytes read as Shift-JIS, silently.
void ReplaceFace(const FontSettings& font, LogFontW* copy, FontLog*) {
  StoreFace(FitWideFace(font.faceWide, kRecordFaceMax), copy->lfFaceName);
}

template <class Char>
BasicLogFontDecision<Char> Rewrite(const BasicLogFont<Char>& record, const FontSettings& font,
                                   const FontConditions& conditions, unsigned ansiCodePage) {
  BasicLogFontDecision<Char> decision;
  decision.record = record;
  FontLog* log = &decision.log;
  log->reserve(256);
  // The caller may fill all 32 units without a zero.
  const std::basic_string<Char> face = FaceFieldText(record.lfFaceName, kFaceFieldSize);
  if (font.printInfo) LogRequest(record, face, ansiCodePage, log);

  decision.condition = CheckFontConditions(font, conditions, record.lfHeight, record.lfWidth,
                                           record.lfWeight, face.c_str(), log);
  // Every verdict but NotMatched goes on to change the record, so NotAsked changes it too.
  if (decision.condition == ConditionVerdict::NotMatched) return decision;

  decision.changed = true;
  BasicLogFont<Char>& copy = decision.record;
  if (font.changeFace) ReplaceFace(font, &copy, log);
  // changeCharset takes precedence over tunnel, and only the tunnel branch sets readsForGame.
  if (font.changeCharset) {
    copy.lfCharSet = static_cast<uint8_t>(kGbkCharSet);
    *log += "Change Charset sucess!\n";
  } else if (font.tunnel) {
    copy.lfCharSet = static_cast<uint8_t>(kTunnelCharSet);
    decision.readsForGame = true;
  }
  // Both sizes scale from the caller's values in tenths: a scaleFactor of 15 turns a height of 13
  // into 19, and 12 turns -16 into -19, truncating toward zero.
  copy.lfHeight = ScaleFontValue(record.lfHeight, font.scaleFactor, 10);
  copy.lfWidth = ScaleFontValue(record.lfWidth, font.scaleFactor, 10);
  *log += "Change Font: Sucessful!\n\n";
  return decision;
}

template <class Char>
BasicLogFontDecision<Char> RewriteOnTable(const BasicLogFont<Char>& record,
                                          const IniSettings& settings,
                                          const SettingsSource& readConditions,
                                          unsigned ansiCodePage) {
  const FontSettings font = ReadFontSettings(settings);
  return Rewrite(record, font, ConditionsFor(font, readConditions), ansiCodePage);
}

template <class Char>
BasicLogFontDecision<Char> DecideLocked(RecordHookTable* hookTable, const BasicLogFont<Char>& record,
                                        const SettingsSource& read, unsigned ansiCodePage) {
  std::lock_guard<std::mutex> hold(hookTable->lock);
  // read is called under the lock, so the merge and the cached font settings come from one
  // snapshot even when calls overlap.
  const HookIniSnapshot latest = read();
  // An unchanged snapshot skips the reload; a null one leaves the table and its cached FONT as
  // they were, while the match test below still sees that null snapshot's view.
  if (latest && latest != hookTable->merged) {
    hookTable->table.MergeFrom(*latest);
    hookTable->merged = latest;
    hookTable->font = ReadFontSettings(hookTable->table);
  }
  return Rewrite(record, hookTable->font, FontViewOf(latest)->conditions, ansiCodePage);
}

}  // namespace

LogFontDecisionA RewriteLogFont(const LogFontA& record, const IniSettings& settings,
                                const SettingsSource& readConditions, unsigned ansiCodePage) {
  return RewriteOnTable(record, settings, readConditions, ansiCodePage);
}

LogFontDecisionW RewriteLogFont(const LogFontW& record, const IniSettings& settings,
                                const SettingsSource& readConditions) {
  return RewriteOnTable(record, settings, readConditions, 0);
}

LogFontDecisionA DecideCreateFontIndirect(RecordHookTable* table, const LogFontA& record,
                                          const SettingsSource& read, unsigned ansiCodePage) {
  return DecideLocked(table, record, read, ansiCodePage);
}

LogFontDecisionW DecideCreateFontIndirect(RecordHookTable* table, const LogFontW& record,
                                          const SettingsSource& read) {
  return DecideLocked(table, record, read, 0);
}
