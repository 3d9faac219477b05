#pragma once
// The fonts the text tool's tests read, as scripts/install-deps.sh installs
// them. A missing one fails the test with the command that brings it: it is a
// broken install, not a reason to skip.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace installed_fonts {

inline constexpr char kWqy[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
inline constexpr char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline ::testing::AssertionResult Installed(const char* path) {
  if (access(path, R_OK) == 0) return ::testing::AssertionSuccess();
  const char* package = std::string(path) == kWqy ? "fonts-wqy-microhei" : "fonts-dejavu-core";
  return ::testing::AssertionFailure()
         << "missing " << path << ": install it with `apt-get install " << package
         << "` (or `bash scripts/install-deps.sh`)";
}

}  // namespace installed_fonts
