// typeferry-text encode|decode|check: the tunnel encoder (text_command.h).

#include "tools/language/user_language.h"
#include "tools/text/text_command.h"
#include "tools/tool_io.h"

int main(int argc, char** argv) {
  toolio::PrepareOutput();
  const texttool::CommandOutput result =
      texttool::RunTextCommand(toolio::CommandArguments(argc, argv), UserLanguage());
  if (!result.out.empty()) toolio::WriteText(stdout, result.out);
  if (!result.err.empty()) toolio::WriteText(stderr, result.err);
  return result.exitCode;
}
