// typeferry-patch [--undo] GAME.exe: adds TYPEFERRY.dll to the game's import
// table, keeping the original beside it, or puts the original back.

#include <cstdio>
#include <optional>
#include <string>

#include "tools/patch/patch_plan.h"
#include "tools/tool_io.h"

namespace {

const char kUsage[] =
    "usage: typeferry-patch GAME.exe\n"
    "       typeferry-patch --undo GAME.exe\n"
    "  Adds TYPEFERRY.dll to the import table of GAME.exe, so the game loads it before its\n"
    "  own code in every process started from that file (the locale relaunch too). The\n"
    "  original stays beside it as GAME.exe.typeferry-backup, created once and never\n"
    "  overwritten; --undo copies it back. Patching a patched game changes nothing.\n"
    "exit code: 0 done or nothing to do, 2 wrong usage, 3 refused (nothing changed),\n"
    "           4 a file could not be read or written (the game is unchanged)\n";

void Line(FILE* stream, const std::string& text) { toolio::WriteText(stream, text + "\n"); }

int Fail(int code, const std::string& text) {
  Line(stderr, "typeferry-patch: " + text);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  toolio::PrepareOutput();
  const std::vector<std::string> args = toolio::CommandArguments(argc, argv);
  const bool undo = !args.empty() && args[0] == "--undo";
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    std::fputs(kUsage, stdout);
    return kPatchDone;
  }
  if (args.size() != (undo ? 2u : 1u) || args.back().empty() || args.back()[0] == '-') {
    std::fputs(kUsage, stderr);
    return kPatchUsage;
  }
  const std::string game = args.back();
  const std::string backupPath = BackupPathFor(game);

  std::string gameBytes;
  switch (toolio::ReadWholeFile(game, &gameBytes)) {
    case toolio::FileRead::Ok:
      break;
    case toolio::FileRead::Missing:
      return Fail(kPatchRefused, "there is no " + game + ". Nothing was changed.");
    case toolio::FileRead::Failed:
      return Fail(kPatchIoFailed, "cannot read " + game + ". Nothing was changed.");
  }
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
  if (!undo &&
      toolio::ReadWholeFile(LibraryPathBeside(game), &libraryBytes) == toolio::FileRead::Ok) {
    library = std::move(libraryBytes);
  }
  const FilePlan plan =
      undo ? PlanUndo(game, gameBytes, backup) : PlanPatch(game, gameBytes, backup, library);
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
