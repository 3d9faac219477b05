/*
 * Each saved entry starts out holding its system function. A call through it before the hook is
 * attached, or after attaching fails, therefore runs the unchanged function.
 */
#include "startup/saved_entries_win.h"

decltype(&CreateFontA) TrueCreateFontA = CreateFontA;
decltype(&CreateFontW) TrueCreateFontW = CreateFontW;
decltype(&CreateFontIndirectA) TrueCreateFontIndirectA = CreateFontIndirectA;
decltype(&CreateFontIndirectW) TrueCreateFontIndirectW = CreateFontIndirectW;
decltype(&SetWindowTextA) TrueSetWindowTextA = SetWindowTextA;
decltype(&SetWindowTextW) TrueSetWindowTextW = SetWindowTextW;
decltype(&CreateWindowExA) TrueCreateWindowExA = CreateWindowExA;
decltype(&CreateWindowExW) TrueCreateWindowExW = CreateWindowExW;
