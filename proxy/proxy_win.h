#pragma once
// The proxy's Windows side: the export stubs, their slots, and the load of
// the system DLL the proxy stands in for.

#include <windows.h>

namespace proxy {

// For a proxy (the library built as version.dll, winmm.dll, ...): loads the
// system DLL of its name from the system folder, by full path (a search by
// name would find the proxy itself), and points every export's slot at that
// DLL's function. Runs first at process attach, on the thread that holds the
// loader lock, before anything can call an export. The library under its own
// name has no stub among its exports and loads nothing.
void ConnectProxyExports(HMODULE self);

// Whether user32.dll or gdi32.dll imports this proxy's name, as Wine's
// user32.dll imports version.dll: the loader then attaches the proxy before
// them, while nothing that draws, boxes or fonts can be used yet.
bool AttachesBeforeUser32(HMODULE self);

}  // namespace proxy
