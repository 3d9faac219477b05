#pragma once

namespace game {

// Starts a thread that watches this process's message boxes: each box that
// appears is reported as `messagebox [CAPTION] TEXT` and closed with OK, so a
// missing hook.ini cannot block a test. Returns once the thread is watching,
// before the library can show anything when it is loaded with LoadLibraryW.
void StartMessageBoxWatcher();

}  // namespace game
