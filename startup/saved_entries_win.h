#pragma once
// The saved entries: the only way a hook reaches the system function it
// replaces. Each holds the system function's address until its hook is
// attached, then the address of a trampoline running the unchanged function.

#include <windows.h>

extern decltype(&CreateFontA) TrueCreateFontA;
extern decltype(&CreateFontW) TrueCreateFontW;
extern decltype(&CreateFontIndirectA) TrueCreateFontIndirectA;
extern decltype(&CreateFontIndirectW) TrueCreateFontIndirectW;
extern decltype(&SetWindowTextA) TrueSetWindowTextA;
extern decltype(&SetWindowTextW) TrueSetWindowTextW;
extern decltype(&CreateWindowExA) TrueCreateWindowExA;
extern decltype(&CreateWindowExW) TrueCreateWindowExW;
