#pragma once
// Every message of typeferry-check, in English and Simplified Chinese
// (checker_messages.cpp). No platform code here.

#include <string>

#include "tools/language/tool_language.h"

enum class CheckText {
  // Traps and notes, one for each mistake the checker knows.
  NotUtf8,
  ByteOrderMark,
  EntryReadAsHeaderGbk,
  EntryReadAsHeaderBrackets,
  SectionRepeated,
  HeaderCaseOrBlanks,
  HeaderTypo,
  SectionNotRead,
  EntryBeforeHeader,
  KeyTypo,
  KeyWrongSection,
  KeyNotRead,
  KeyRepeated,
  SwitchOff,
  SwitchOnByChance,
  ModeValue,
  ModeValueHooksNothing,
  IntervalBelowOne,
  NotWholeNumber,
  FaceNotAscii,
  FaceTooLongForCreateFont,
  FaceTooLongForIndirect,
  ConditionFaceNotShiftJis,
  FontFileMissing,
  FontFileNotAscii,
  NoGlobalSection,
  ChangeFontWithoutName,
  NoFontFile,
  FontSectionUnused,
  ConditionsUnused,
  ScaleFactorInTenths,
  TaggedTitleTooLongNarrow,
  TaggedTitleTooLongBoth,
  RelaunchLosesLauncher,
  // What each switch that is on does.
  OnDebug,
  OnMode,
  NotIndirectW,
  OnChangeWindow,
  OnLe,
  OnTimerNotStarted,
  OnTimer,
  OnPrintInfo,
  OnConditions,
  ConditionHeight,
  ConditionOrHeight,
  ConditionWeight,
  ConditionWidth,
  ConditionHeightNot,
  ConditionWeightNot,
  ConditionWidthNot,
  ConditionFace,
  ConditionFaceNot,
  ConditionSeparator,
  OnChangeFont,
  OnChangeCharset,
  OnParameterSizes,
  OnParameterWeight,
  OnParameterEscapement,
  OnRecordSizes,
  // The report around them.
  ReportChecked,
  ReportSwitchedOn,
  ReportNothingOn,
  ReportOff,
  ReportNotes,
  ReportNoTraps,
  ReportTraps,
  AtLine,
  // --explain
  ExplainedUnder,
  ExplainRequest,
  ExplainFunction,
  ExplainModeSeparator,
  ExplainNotHooked,
  ExplainMatched,
  ExplainNotMatched,
  ExplainNoCondition,
  ExplainValues,
  ExplainFace,
  ExplainConsole,
  // The command.
  Usage,
  CannotRead,
  Count
};

std::string Say(Language language, CheckText id, const MessageArgs& args = {});
MessageTable CheckerMessages();
