#pragma once
// Every message of typeferry-patch, in English and Simplified Chinese
// (patch_messages.cpp). No platform code here.

#include <string>

#include "tools/language/tool_language.h"

enum class PatchText {
  // The command.
  Usage,
  NoSuchGame,
  CannotReadFile,
  CannotWriteBackup,
  CannotWriteGame,
  CannotWriteRecord,
  GameReadOnly,
  WriteFolder,
  WriteReadOnly,
  WriteNoFolder,
  WriteSystem,
  // Patch and undo.
  Refused,
  AlreadyImports,
  BackupDiffers,
  Patched,
  WarningSignature,
  WarningNoLibrary,
  WarningWrongLibrary,
  Wanted32,
  Wanted64,
  Bits32,
  Bits64,
  NoBackupToUndo,
  AlreadyBackup,
  NotPatchedAndDiffers,
  Restored,
  BackupNotOriginal,
  BackupNotOriginalNoRecord,
  // Why a file cannot be patched: each follows the file's name.
  NotWindowsNoMz,
  CutInMz,
  CutBeforePe,
  NotWindowsNoPe,
  CutInPe,
  OtherProcessor,
  CutInOptionalHeader,
  BadOptionalMagic,
  BadOptionalSize,
  BadOptionalDirectories,
  BadOptionalAlignment,
  CutInSectionTable,
  SectionTablePastHeaders,
  SectionPastEnd,
  ImportsOutsideSections,
  ImportNameOutsideSections,
  ImportNameUnended,
  ImportFunctionsOutside,
  ImportFunctionNameOutside,
  NoRoomBeforeSections,
  NoRoomAfterTable,
  IsDll,
  IsDotNet,
  NoImportTable,
  TooLarge,
  // typeferry-patch --proxy.
  ProxyNameUnknown,
  ProxyWineOverride,
  ProxyCopied,
  ProxyReplaced,
  ProxyAlreadyThere,
  ProxyNotImported,
  ProxyRemoved,
  ProxyNoneToRemove,
  ProxyIsDll,
  ProxyImportsNone,
  ProxyImportsNothing,
  ProxyNoFile,
  ProxyNotOurs,
  ProxyOtherArchitecture,
  ProxyForeign,
  ProxyForeignNext,
  ProxyForeignLeft,
  ProxyLackingFrom,
  ProxyLackingOrdinal,
  ProxiesLack,
  ProxyNothingChanged,
  ProxyCannotWrite,
  ProxyCannotRemove,
  Count
};

std::string Say(Language language, PatchText id, const MessageArgs& args = {});
// The message, put into words later in the language of the command.
Said Saying(PatchText id, MessageArgs args = {});
MessageTable PatchMessages();
