// typeferry-text encode|decode|check: the tunnel encoder (text_command.h).

#include "tools/language/user_language.h"
#include "tools/text/text_command.h"
#include "tools/tool_io.h"
#include "tools/tool_version.h"

int main(int argc, char** argv) {
  // Prepares the streams before anything is written, so every later WriteText goes out as UTF-8
  // with bare newline endings.
  toolio::PrepareOutput();
  const std::vector<std::string> args = toolio::CommandArguments(argc, argv);
  // A version request is answered before any command runs, and exits 0.
  if (AsksForVersion(args)) {
    toolio::WriteText(stdout, VersionLine("typeferry-text"));
    return 0;
  }
  const texttool::CommandOutput result = texttool::RunTextCommand(args, UserLanguage());
  if (!result.out.empty()) toolio::WriteText(stdout, result.out);
  if (!result.err.empty()) toolio::WriteText(stderr, result.err);
  return result.exitCode;
}
