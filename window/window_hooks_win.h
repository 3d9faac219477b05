#pragma once
// The four window-title hooks with their saved entries.

#include <windows.h>

// The only way a hook reaches the system function it replaces: its address
// until the hook is attached, then a trampoline running it unchanged.
extern decltype(&SetWindowTextA) TrueSetWindowTextA;
extern decltype(&SetWindowTextW) TrueSetWindowTextW;
extern decltype(&CreateWindowExA) TrueCreateWindowExA;
extern decltype(&CreateWindowExW) TrueCreateWindowExW;

// Where a narrow title that the hooks below pass on as the game gave it goes
// next, once the system has it: null, or what start-up names (the tunnel,
// which shows a title's tunnel codes as their characters). A title the hooks
// tag is never handed on.
extern void (*NarrowTitleLeftAlone)(HWND window, LPCSTR title);

BOOL WINAPI HookSetWindowTextA(HWND hWnd, LPCSTR lpString);
BOOL WINAPI HookSetWindowTextW(HWND hWnd, LPCWSTR lpString);
HWND WINAPI HookCreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                                DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
HWND WINAPI HookCreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName,
                                DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
