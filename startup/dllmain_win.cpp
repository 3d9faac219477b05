#include <windows.h>

// The library's one export: no arguments, no result, no effect.
void stratmessage() {}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
