#pragma once
// The project's version as every tool prints it for --version
// ("typeferry-text 1.0.0"): one line, exit code 0. TYPEFERRY_VERSION comes
// from the VERSION file at the top, through CMake (tf_version).

#include <string>
#include <vector>

#ifndef TYPEFERRY_VERSION
#error "TYPEFERRY_VERSION is set by CMake: link tf_version"
#endif

// Whether the arguments (without the program's name) ask for the version:
// --version alone, as --help is.
inline bool AsksForVersion(const std::vector<std::string>& args) {
  return args.size() == 1 && args[0] == "--version";
}

inline std::string VersionLine(const std::string& tool) {
  return tool + " " + TYPEFERRY_VERSION + "\n";
}
