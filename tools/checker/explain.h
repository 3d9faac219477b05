#pragma once
// typeferry-check --explain: what each font hook would pass to the system for
// one request under a hook.ini, decided by the library's own font code.

#include <cstdint>
#include <string>

#include "tools/language/tool_language.h"

struct ExplainRequest {
  int32_t height = 0;
  int32_t width = 0;
  int32_t weight = 0;
  std::string faceUtf8;       // the face the game asks for
  unsigned gameCodePage = 932;  // how the game's narrow calls encode it
  uint32_t charSet = 128;     // what a Japanese game asks for
};

// The explanation as printed, UTF-8, ending with a line end.
std::string ExplainFontRequest(const std::string& hookIniBytes, const ExplainRequest& request,
                               Language language = Language::English);
