#pragma once
// The four window-title hooks with their saved entries.

#include <windows.h>

// The only way a hook reaches the system function it replaces: its address
// until the hook is attached, then a trampoline running it unchanged.
extern decltype(&SetWindowTextA) TrueSetWindowTextA;
extern decltype(&SetWindowTextW) TrueSetWindowTextW;
extern decltype(&CreateWindowExA) TrueCreateWindowExA;
extern decltype(&CreateWindowExW) TrueCreateWindowExW;

BOOL WINAPI HookSetWindowTextA(HWND hWnd, LPCSTR lpString);
BOOL WINAPI HookSetWindowTextW(HWND hWnd, LPCWSTR lpString);
HWND WINAPI HookCreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                                DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
HWND WINAPI HookCreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName,
                                DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
