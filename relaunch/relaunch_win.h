#pragma once
// Relaunch of the game through the outside locale loader.

#include <windows.h>

enum class RelaunchResult { Started, LoaderMissing, FunctionMissing, LoaderFailed };

// Fills the process-wide locale profile with the Japanese values.
void SetJapaneseLocaleProfile();

// Calls the loader's LeCreateProcess; does not end the process. Started only
// when the loader reports 0 (it has started the new process).
RelaunchResult RelaunchUnderLocale(PROCESS_INFORMATION* processInformation);
