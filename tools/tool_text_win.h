#pragma once
// Text at the edge of the translator's tools on Windows: their own text is
// UTF-8, the system's is UTF-16, and the command line is read wide so that
// names outside the ANSI code page arrive whole.

#include <string>
#include <vector>

std::string Utf8(const std::wstring& text);
std::wstring WideFromUtf8(const std::string& text);

// The program's arguments after its own name, as UTF-8.
std::vector<std::string> CommandLineArguments();
