// typeferry-check [PATH]: reports what a hook.ini switches on and the traps in
// it. Exit code 0 when clean, 1 when traps were found, 2 when the file cannot
// be read or the command line is wrong.
// typeferry-check [PATH] --explain HEIGHT WIDTH WEIGHT FACE: what each font
// hook would pass to the system for that request.
// --lang NAME anywhere on the line: the language of the lines, else the
// user's.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "encoding/code_pages.h"
#include "tools/checker/explain.h"
#include "tools/checker/hook_ini_check.h"
#include "tools/font_coverage.h"
#include "tools/language/tool_language.h"
#include "tools/language/user_language.h"
#include "tools/tool_io.h"
#include "tools/tool_version.h"

namespace {

// Accepts only a whole base-10 number that fits in int32_t: strtol must reach the end of the text,
// so "12px" fails, while leading blanks and a sign pass. Where long is 64 bits, 3000000000 parses
// and the range test refuses it; where long is 32 bits, ERANGE does.
bool ParseNumber(const std::string& text, int32_t* value) {
  // strtol sets errno only on failure, so it is cleared first to keep an earlier error from
  // rejecting a good number.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // For an empty text strtol stops at once and end points at the terminator, so only the empty
  // test refuses it.
  if (text.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

void Write(const std::string& text) { toolio::WriteText(stdout, text); }
void WriteError(const std::string& text) { toolio::WriteText(stderr, text); }

// Keeps everything up to and including the last slash or backslash: "game/hook.ini" gives "game/"
// and a bare "hook.ini" gives "", so folder + name lands beside the settings file.
std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// A leading separator or a colon in second place counts, so "/fonts/a.ttf", "\a.ttf" and "C:a.ttf"
// are all kept as they are.
bool IsAbsolute(const std::string& path) {
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
         (path.size() > 1 && path[1] == ':');
}

std::string CheckerUsage(Language language) {
  return Say(language,
             "usage: typeferry-check [PATH]\n"
             "       typeferry-check [PATH] --explain HEIGHT WIDTH WEIGHT FACE\n"
             "  PATH       the hook.ini to check (default: hook.ini in the current folder);\n"
             "             FONTFILENAME is looked for beside it, in the game folder.\n"
             "  --explain  what each font hook passes to the system for a request of that\n"
             "             height, width, weight and face (a Japanese game: charset 128,\n"
             "             narrow calls in code page 932)\n"
             "  --lang     en, zh (zh-CN) or zh-TW: the language of these lines (default: the\n"
             "             user's)\n"
             "exit code: 0 clean, 1 traps found, 2 file not readable or wrong usage\n");
}

}  // namespace

int main(int argc, char** argv) {
  toolio::PrepareOutput();
  std::vector<std::string> args = toolio::CommandArguments(argc, argv);
  if (AsksForVersion(args)) {
    Write(VersionLine("typeferry-check"));
    return 0;
  }
  Language language = UserLanguage();
  std::string languageError;
  if (!TakeLanguageOption(&args, &language, &languageError)) {
    WriteError("typeferry-check: " + languageError + "\n");
    return 2;
  }
  bool explain = false;
  ExplainRequest request;
  // --explain must end the line with exactly four words after it: for the args hook.ini --explain
  // 16 0 400 SimHei, i is 1 and 6 - 1 = 5; height, width and weight must parse, and the face is
  // kept as typed.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--explain") continue;
    if (args.size() - i != 5 || !ParseNumber(args[i + 1], &request.height) ||
        !ParseNumber(args[i + 2], &request.width) || !ParseNumber(args[i + 3], &request.weight)) {
      WriteError(CheckerUsage(language));
      return 2;
    }
    request.faceUtf8 = args[i + 4];
    explain = true;
    // Dropping --explain and its words leaves at most the path for the check below.
    args.resize(i);
    break;
  }
  // A lone -h or --help prints the usage to standard output and exits 0; any second word prints it
  // to standard error and exits 2.
  if (args.size() > 1 || (args.size() == 1 && (args[0] == "-h" || args[0] == "--help"))) {
    const bool help = args.size() == 1;
    (help ? Write : WriteError)(CheckerUsage(language));
    return help ? 0 : 2;
  }
  const std::string path = args.empty() ? "hook.ini" : args[0];
  std::string bytes;
  if (toolio::ReadWholeFile(path, &bytes) != toolio::FileRead::Ok) {
    WriteError(Say(language, "typeferry-check: cannot read {path}", {{"path", path}}) + "\n");
    return 2;
  }
  if (explain) {
    Write(Say(language, "Explained under {path}", {{"path", path}}) + "\n" +
          ExplainFontRequest(bytes, request, language));
    return 0;
  }
  const std::string folder = FolderOf(path);
  // A file the settings name, relative to the game folder; empty for a
  // Windows drive path, which cannot be looked at from here.
  auto pathOf = [&folder](const std::string& gbkName) {
    // Names in the settings are GBK bytes; they become UTF-8, the form the toolio paths take.
    std::string name = GbkToUtf8(gbkName);
#ifndef _WIN32
    // Away from Windows a drive path cannot be looked at, so it yields the empty path that means
    // unchecked; backslashes become slashes so relative Windows names still resolve.
    if (name.size() > 1 && name[1] == ':') return std::string();
    for (char& c : name) {
      if (c == '\\') c = '/';
    }
#endif
    return IsAbsolute(name) ? name : folder + name;
  };
  GameFolder game;
  game.exists = [&pathOf](const std::string& gbkName) {
    const std::string path = pathOf(gbkName);
    // An empty path counts as present, so a name that cannot be looked at is never reported
    // missing.
    return path.empty() || toolio::FileExists(path);
  };
  game.kind = [&pathOf](const std::string& gbkName) {
    const std::string path = pathOf(gbkName);
    if (path.empty()) return FontFileKind::Unchecked;
    if (toolio::FileExists(path)) return FontFileKind::File;
    // The path is not a regular file: a Missing read means it is absent, and any other read result
    // is taken as a folder.
    std::string ignored;
    return toolio::ReadWholeFile(path, &ignored) == toolio::FileRead::Missing
               ? FontFileKind::Missing
               : FontFileKind::Folder;
  };
  game.read = [&pathOf](const std::string& gbkName, std::string* fileBytes) {
    const std::string path = pathOf(gbkName);
    return !path.empty() && toolio::ReadWholeFile(path, fileBytes) == toolio::FileRead::Ok;
  };
  game.fontCoverage = [&pathOf](const std::string& gbkName, const std::string& face,
                                const std::vector<char32_t>& wanted) {
    const std::string path = pathOf(gbkName);
    if (path.empty()) return fontfile::FontCoverage{fontfile::CoverageStatus::CannotRead, {}, {}};
    return fontfile::CheckFontCoverage(path, face, wanted);
  };
  const CheckReport report = CheckHookIni(bytes, game, language);
  Write(FormatReport(report, path, language));
  // Only traps set the exit code to 1.
  return report.traps.empty() ? 0 : 1;
}
