// libFuzzer target: arbitrary bytes as one settings line and as a whole file.
// Besides crashes and sanitizer reports it checks what must hold for any input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/ini_settings.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool HasBlankEnd(const std::string& text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  return !text.empty() && (blank(text.front()) || blank(text.back()));
}

void CheckLine(const std::string& line) {
  const IniLine parsed = IniSettings::ParseLine(line);
  switch (parsed.kind) {
    case IniLineKind::Section:
      Require(parsed.name.find(']') == std::string::npos);
      break;
    case IniLineKind::Entry:
      Require(!parsed.key.empty() && !HasBlankEnd(parsed.key));
      Require(parsed.key.find('=') == std::string::npos);
      Require(parsed.key.find('#') == std::string::npos);
      Require(parsed.value.find('#') == std::string::npos);
      break;
    case IniLineKind::Ignored:
      break;
  }
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckLine(bytes);

  IniSettings once;
  once.LoadFromText(bytes);
  for (const auto& section : once.Sections()) {
    for (const auto& entry : section.second) Require(!entry.first.empty());
  }

  // Loading the same file again into the same table changes nothing.
  IniSettings twice = once;
  twice.LoadFromText(bytes);
  Require(twice.Sections() == once.Sections());

  // The same file saved with CR LF line ends reads the same.
  if (bytes.find('\r') == std::string::npos) {
    IniSettings crlf;
    crlf.LoadFromText(WithCrLf(bytes));
    Require(crlf.Sections() == once.Sections());
  }
  return 0;
}
