#pragma once
// typeferry-text: the command line, the files it reads and the files it
// replaces. The conversions are text_codec's; what is printed is
// text_messages'.

#include <string>
#include <vector>

#include "tools/language/tool_language.h"

namespace texttool {

struct CommandOutput {
  int exitCode = 0;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

// Runs `typeferry-text ARGS...` (the arguments after the program's name), in
// `language` unless --lang says otherwise.
CommandOutput RunTextCommand(const std::vector<std::string>& args,
                             Language language = Language::English);

}  // namespace texttool
