// typeferry-patch [--undo] GAME.exe: adds TYPEFERRY.dll to the game's import
// table, keeping the original beside it, or puts the original back.
// typeferry-patch [--undo] --proxy [NAME] [--from DIR] GAME.exe: puts one of
// TypeFerry's proxies beside the game instead, or takes it away again.

#include <cstdio>
#include <optional>
#include <string>

#include "tools/patch/patch_plan.h"
#include "tools/patch/proxy_plan.h"
#include "tools/tool_io.h"

namespace {

const char kUsage[] =
    "usage: typeferry-patch GAME.exe\n"
    "       typeferry-patch --undo GAME.exe\n"
    "       typeferry-patch --proxy [NAME] [--from DIR] GAME.exe\n"
    "       typeferry-patch --undo --proxy [NAME] GAME.exe\n"
    "  Adds TYPEFERRY.dll to the import table of GAME.exe, so the game loads it before its\n"
    "  own code in every process started from that file (the locale relaunch too). The\n"
    "  original stays beside it as GAME.exe.typeferry-backup, created once and never\n"
    "  overwritten; --undo copies it back. Patching a patched game changes nothing.\n"
    "  --proxy leaves GAME.exe as it is and copies one of TypeFerry's proxies beside it\n"
    "  instead: the first of winmm, version, dinput8, d3d9, ddraw, dsound, xinput1_3 that\n"
    "  the game imports (NAME chooses one), from the proxy folder beside typeferry-patch\n"
    "  or from DIR. With --undo, the proxies of TypeFerry beside the game are removed.\n"
    "exit code: 0 done or nothing to do, 2 wrong usage, 3 refused (nothing changed),\n"
    "           4 a file could not be read or written (the game is unchanged)\n";

void Line(FILE* stream, const std::string& text) { toolio::WriteText(stream, text + "\n"); }

int Fail(int code, const std::string& text) {
  Line(stderr, "typeferry-patch: " + text);
  return code;
}

struct Options {
  bool help = false;
  bool undo = false;
  bool proxy = false;
  std::string proxyName;  // canonical ("winmm"), or empty
  std::string from;
  std::string game;
};

// Options before the game, which comes last. --proxy takes the next word as
// NAME unless that word is the game.
bool ParseOptions(const std::vector<std::string>& args, Options* o, std::string* problem) {
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    o->help = true;
    return true;
  }
  if (args.empty()) return false;
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--undo" && !o->undo) {
      o->undo = true;
    } else if (a == "--proxy" && !o->proxy) {
      o->proxy = true;
      if (i + 2 < args.size() && args[i + 1][0] != '-') {
        if (!IsProxyName(args[i + 1], &o->proxyName)) {
          *problem = "--proxy NAME takes one of winmm, version, dinput8, d3d9, ddraw, dsound, "
                     "xinput1_3, not " + args[i + 1] + ".";
          return false;
        }
        ++i;
      }
    } else if (a == "--from" && o->from.empty() && i + 2 < args.size()) {
      o->from = args[++i];
    } else {
      return false;
    }
  }
  o->game = args.back();
  if (o->game.empty() || o->game[0] == '-') return false;
  return (o->proxy || o->from.empty()) && !(o->undo && !o->from.empty());
}

int RunProxy(const Options& o, const std::string& gameBytes) {
  ProxyRequest request;
  request.game = o.game;
  request.forcedName = o.proxyName;
  request.proxyFolder = o.from.empty() ? JoinPath(toolio::OwnFolder(), "proxy") : o.from;
  request.undo = o.undo;
  std::string unreadable;
  const ProxyPlan plan = PlanProxy(request, gameBytes, [&](const std::string& path) {
    std::string bytes;
    const toolio::FileRead result = toolio::ReadWholeFile(path, &bytes);
    if (result == toolio::FileRead::Failed && unreadable.empty()) unreadable = path;
    return result == toolio::FileRead::Ok ? std::optional<std::string>(std::move(bytes)) : std::nullopt;
  });
  if (!unreadable.empty()) {
    return Fail(kPatchIoFailed, "cannot read " + unreadable + ". Nothing was changed.");
  }
  if (!plan.copyTo.empty()) {
    const bool written = plan.replaces ? toolio::ReplaceFileBytes(plan.copyTo, plan.copyBytes)
                                       : toolio::CreateNewFile(plan.copyTo, plan.copyBytes);
    if (!written) {
      return Fail(kPatchIoFailed, "cannot write " + plan.copyTo +
                                      " (is the game running, or the folder read-only?). "
                                      "Nothing was changed.");
    }
  }
  for (const std::string& path : plan.remove) {
    if (!toolio::RemoveFile(path)) {
      return Fail(kPatchIoFailed, "cannot remove " + path + " (is the game running?).");
    }
  }
  for (const std::string& warning : plan.warnings) Line(stderr, "typeferry-patch: " + warning);
  for (const std::string& line : plan.lines) {
    if (plan.error) {
      Fail(plan.exitCode, line);
    } else {
      Line(stdout, line);
    }
  }
  return plan.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  toolio::PrepareOutput();
  Options o;
  std::string problem;
  if (!ParseOptions(toolio::CommandArguments(argc, argv), &o, &problem)) {
    if (!problem.empty()) Fail(kPatchUsage, problem);
    std::fputs(kUsage, stderr);
    return kPatchUsage;
  }
  if (o.help) {
    std::fputs(kUsage, stdout);
    return kPatchDone;
  }
  const std::string& game = o.game;

  std::string gameBytes;
  switch (toolio::ReadWholeFile(game, &gameBytes)) {
    case toolio::FileRead::Ok:
      break;
    case toolio::FileRead::Missing:
      return Fail(kPatchRefused, "there is no " + game + ". Nothing was changed.");
    case toolio::FileRead::Failed:
      return Fail(kPatchIoFailed, "cannot read " + game + ". Nothing was changed.");
  }
  if (o.proxy) return RunProxy(o, gameBytes);

  const std::string backupPath = BackupPathFor(game);
  std::optional<std::string> backup;
  std::string backupBytes;
  switch (toolio::ReadWholeFile(backupPath, &backupBytes)) {
    case toolio::FileRead::Ok:
      backup = std::move(backupBytes);
      break;
    case toolio::FileRead::Missing:
      break;
    case toolio::FileRead::Failed:
      return Fail(kPatchIoFailed, "cannot read " + backupPath + ". Nothing was changed.");
  }

  std::optional<std::string> library;
  std::string libraryBytes;
  if (!o.undo &&
      toolio::ReadWholeFile(LibraryPathBeside(game), &libraryBytes) == toolio::FileRead::Ok) {
    library = std::move(libraryBytes);
  }
  const FilePlan plan =
      o.undo ? PlanUndo(game, gameBytes, backup) : PlanPatch(game, gameBytes, backup, library);
  if (plan.writeBackup && !toolio::CreateNewFile(backupPath, gameBytes)) {
    return Fail(kPatchIoFailed, "cannot write the backup " + backupPath + ". Nothing was changed.");
  }
  if (plan.writeGame && !toolio::ReplaceFileBytes(game, plan.gameBytes)) {
    if (plan.writeBackup) toolio::RemoveFile(backupPath);
    return Fail(kPatchIoFailed, "cannot write " + game +
                                    " (is the game running, or the file read-only?). Nothing was "
                                    "changed.");
  }
  for (const std::string& warning : plan.warnings) Line(stderr, "typeferry-patch: " + warning);
  if (plan.error) return Fail(plan.exitCode, plan.message);
  Line(stdout, plan.message);
  return plan.exitCode;
}
