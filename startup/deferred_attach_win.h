#pragma once
// The attach step put off until the loader has attached every DLL of the
// start: for a proxy that the loader attaches before user32 and gdi32 (see
// proxy::AttachesBeforeUser32).

// Runs `attach` once, on the first thread that starts to run after the
// loader's work (the game's main thread, before the game's code). False when
// that cannot be arranged; the caller then attaches at once.
bool AttachAtFirstThreadStart(void (*attach)());
