#pragma once
// What the checker command needs from the operating system. Paths and
// arguments are UTF-8 text on every platform.

#include <string>
#include <vector>

std::vector<std::string> CommandArguments(int argc, char** argv);
bool ReadFileBytes(const std::string& path, std::string* bytes);
bool FileExists(const std::string& path);
// Prepares standard output for UTF-8 text.
void PrepareOutput();
