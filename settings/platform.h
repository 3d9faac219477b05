#pragma once
// The few things the settings reader needs from the operating system.

#include <string>

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// Full path of the running executable (Windows: GetModuleFileNameA, 1024 bytes).
std::string ExecutablePath();

// Reads a whole file as bytes, without any sharing restriction. False when it
// cannot be opened.
bool ReadWholeFile(const std::string& path, std::string* bytes);

// The default missing-file notifier: a message box on Windows.
void ShowMissingFileMessage(const std::string& gbkMessage);
