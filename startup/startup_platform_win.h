/*
 * Declares the Windows implementation of StartupPlatform. Each member overrides one request of the
 * start-up plan, so on Windows the plan's attach, detach and install steps reach the system
 * through these.
 */
#pragma once
// The start-up requests carried out on Windows.

#include "startup/startup_plan.h"

class WindowsStartupPlatform : public StartupPlatform {
 public:
  // Answers whether this is the first copy of the library in the process; on false, attach and
  // detach make no other request.
  bool ClaimProcess() override;
  void PinLibrary() override;
  bool SurveyRequested() override;
  void LoadSettings(IniSettings* table) override;
  bool AllocConsole() override;
  void AttachStdoutToConsole() override;
  void LoadPrivateFont() override;
  void TransactionBegin() override;
  void UpdateThread() override;
  void Attach(HookedFunction hook) override;
  void AttachSurveyHook(HookedFunction function) override;
  void HookSurveyImports() override;
  void TransactionCommit() override;
  void StartTunnelTable(const IniSettings& settings) override;
  void AttachTextHook(HookedFunction function) override;
  void HandUntaggedTitlesToTunnel() override;
  void HookTextImports() override;
  void Log(const char* text) override;
  void SetJapaneseLocaleProfile() override;
  unsigned AnsiCodePage() override;
  bool RelaunchUnderLocale() override;
  void ExitProcess(unsigned exitCode) override;
  void StartCounter(int32_t intervalSeconds) override;
  void StopCounter(bool processExit) override;
};
