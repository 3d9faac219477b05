#pragma once
// The names other programs know the library by, and how DLL names compare.
// The build reads kLibraryExport from here for the .def files of the library
// and its proxies (core/CMakeLists.txt); keep it on one line.

#include <string_view>

// The library's file, as the patcher writes it into a game's import table.
constexpr char kLibraryFileName[] = "TYPEFERRY.dll";

// Its one export, `void stratmessage()` under the decorated name a game built
// with MSVC imports; the patcher imports it by this name, a proxy exports it
// after the system DLL's own.
constexpr char kLibraryExport[] = "?stratmessage@@YAXXZ";

// DLL names as Windows compares them: without case. They are ASCII.
bool SameDllName(std::string_view a, std::string_view b);
