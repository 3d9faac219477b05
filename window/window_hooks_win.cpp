#include "window/window_hooks_win.h"

#include "startup/saved_entries_win.h"

// Pass-through hooks: the title decisions are not wired in yet.

BOOL WINAPI HookSetWindowTextA(HWND hWnd, LPCSTR lpString) {
  return TrueSetWindowTextA(hWnd, lpString);
}

BOOL WINAPI HookSetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  return TrueSetWindowTextW(hWnd, lpString);
}

HWND WINAPI HookCreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                                DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  return TrueCreateWindowExA(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight,
                             hWndParent, hMenu, hInstance, lpParam);
}

HWND WINAPI HookCreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName,
                                DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  return TrueCreateWindowExW(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight,
                             hWndParent, hMenu, hInstance, lpParam);
}
