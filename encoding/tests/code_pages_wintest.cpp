// The conversion table against the system's own code pages (run under Wine).
// Prints one line per case; the exit code is the number of failures.

#include <cstdio>

#include "encoding/tests/conversion_cases.h"

int main() {
  int failures = 0;
  for (const ConversionCase& c : ConversionCases()) {
    const std::string problem = CheckConversionCase(c);
    if (problem.empty()) {
      std::printf("ok   %s\n", c.name);
    } else {
      std::printf("FAIL %s: %s\n", c.name, problem.c_str());
      ++failures;
    }
  }
  return failures;
}
