#pragma once
// What typeferry-patch needs from the operating system. Paths and arguments
// are UTF-8 text on every platform.

#include <string>
#include <vector>

std::vector<std::string> CommandArguments(int argc, char** argv);

enum class FileRead { Ok, Missing, Failed };
FileRead ReadWholeFile(const std::string& path, std::string* bytes);
// Writes a file that must not exist yet.
bool CreateNewFile(const std::string& path, const std::string& bytes);
// Replaces a file at once: the bytes go to a file beside it, which is then
// renamed over it, so a failure leaves the old file whole.
bool ReplaceFileBytes(const std::string& path, const std::string& bytes);
bool RemoveFile(const std::string& path);
// Prepares standard output and error for UTF-8 text.
void PrepareOutput();
