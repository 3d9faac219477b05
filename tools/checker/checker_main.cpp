// typeferry-check [PATH]: reports what a hook.ini switches on and the traps in
// it. Exit code 0 when clean, 1 when traps were found, 2 when the file cannot
// be read or the command line is wrong.

#include <cstdio>
#include <string>

#include "settings/code_pages.h"
#include "tools/checker/checker_io.h"
#include "tools/checker/hook_ini_check.h"

namespace {

const char kUsage[] =
    "usage: typeferry-check [PATH]\n"
    "  PATH  the hook.ini to check (default: hook.ini in the current folder);\n"
    "        FONTFILENAME is looked for beside it, in the game folder.\n"
    "exit code: 0 clean, 1 traps found, 2 file not readable\n";

void Write(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool IsAbsolute(const std::string& path) {
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
         (path.size() > 1 && path[1] == ':');
}

}  // namespace

int main(int argc, char** argv) {
  PrepareOutput();
  const std::vector<std::string> args = CommandArguments(argc, argv);
  if (args.size() > 1 || (args.size() == 1 && (args[0] == "-h" || args[0] == "--help"))) {
    Write(kUsage);
    return args.size() == 1 ? 0 : 2;
  }
  const std::string path = args.empty() ? "hook.ini" : args[0];
  std::string bytes;
  if (!ReadFileBytes(path, &bytes)) {
    Write("typeferry-check: cannot read " + path + "\n");
    return 2;
  }
  const std::string folder = FolderOf(path);
  auto fontFileExists = [&folder](const std::string& gbkName) {
    std::string name = GbkToUtf8(gbkName);
#ifndef _WIN32
    // A Windows drive path cannot be looked at from here: leave it be.
    if (name.size() > 1 && name[1] == ':') return true;
    for (char& c : name) {
      if (c == '\\') c = '/';
    }
#endif
    return FileExists(IsAbsolute(name) ? name : folder + name);
  };
  const CheckReport report = CheckHookIni(bytes, fontFileExists);
  Write(FormatReport(report, path));
  return report.traps.empty() ? 0 : 1;
}
