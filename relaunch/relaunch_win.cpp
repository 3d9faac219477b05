#include "relaunch/relaunch_win.h"

// No relaunch yet: the loader call is not wired in.

void SetJapaneseLocaleProfile() {}

RelaunchResult RelaunchUnderLocale(PROCESS_INFORMATION*) { return RelaunchResult::LoaderMissing; }
