#pragma once

#include <windows.h>

namespace game {

// Starts a thread that watches this process's message boxes: each box that
// appears is reported as `messagebox [CAPTION] TEXT` and closed with OK, so a
// missing hook.ini cannot block a test. Returns once the thread is watching,
// before the library can show anything when it is loaded with LoadLibraryW.
void StartMessageBoxWatcher();

// From now on the watcher, once it has reported a box, signals `seen` and
// leaves the box up until `release` is signalled (then closes it as usual),
// so a command can act while a box is up.
void HoldBoxes(HANDLE seen, HANDLE release);

}  // namespace game
