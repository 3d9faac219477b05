#include <windows.h>

// Refuses to be loaded: LoadLibrary fails, as an injection that goes wrong.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) { return reason != DLL_PROCESS_ATTACH; }
