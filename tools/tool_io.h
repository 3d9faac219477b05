#pragma once
// What the translator's commands need from the operating system. Paths,
// arguments and output are UTF-8 text on every platform.

#include <cstdio>
#include <string>
#include <vector>

namespace toolio {

std::vector<std::string> CommandArguments(int argc, char** argv);

enum class FileRead { Ok, Missing, Failed };
FileRead ReadWholeFile(const std::string& path, std::string* bytes);
bool FileExists(const std::string& path);
// Writes a file that must not exist yet.
bool CreateNewFile(const std::string& path, const std::string& bytes);
// Replaces a file at once: the bytes go to a file beside it, which is then
// renamed over it, so a failure leaves the old file whole.
bool ReplaceFileBytes(const std::string& path, const std::string& bytes);
// Its two steps, for a command that replaces several files together: each
// new file is first written beside its target (PATH.typeferry-new), then put
// in its place (a failure removes it); DropBeside removes one not put.
bool WriteBeside(const std::string& path, const std::string& bytes);
bool PutInPlace(const std::string& path);
void DropBeside(const std::string& path);
bool RemoveFile(const std::string& path);
// The folder of the running command itself (typeferry-patch finds its proxy/
// folder there).
std::string OwnFolder();

// Prepares standard output and error for UTF-8 text, lines ending in "\n"
// alone.
void PrepareOutput();
// Writes text to stdout or stderr at once: on a console as the characters
// it is, whatever the console's code page; elsewhere as UTF-8 bytes.
void WriteText(FILE* stream, const std::string& text);

}  // namespace toolio
