// typeferry-patch [--undo] GAME.exe: adds TYPEFERRY.dll to the game's import
// table, keeping the original beside it, or puts the original back.
// typeferry-patch [--undo] --proxy [NAME] [--from DIR] GAME.exe: puts one of
// TypeFerry's proxies beside the game instead, or takes it away again.
// --lang NAME anywhere on the line: the language of the lines, else the
// user's.

#include <cstdio>
#include <optional>
#include <string>

#include "tools/language/user_language.h"
#include "tools/patch/patch_plan.h"
#include "tools/patch/proxy_plan.h"
#include "tools/tool_io.h"
#include "tools/tool_version.h"

namespace {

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
bool ParseOptions(const std::vector<std::string>& args, Language language, Options* o,
                  std::string* problem) {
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
          *problem = Say(language, "--proxy NAME takes one of {proxies}, not {name}.",
                         {{"proxies", ProxyNameList(language)}, {"name", args[i + 1]}});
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

// Why a file could not be written, in the user's language.
std::string Reason(const toolio::WriteResult& why, Language language) {
  switch (why.failure) {
    case toolio::WriteFailure::Folder:
      return Say(language, "it is a folder", {});
    case toolio::WriteFailure::ReadOnly:
      return SayIn(language, "game", "the file is read-only, and is left as it is");
    case toolio::WriteFailure::NoFolder:
      return Say(language, "the folder it goes in does not exist", {});
    case toolio::WriteFailure::None:
    case toolio::WriteFailure::System: break;
  }
  return Say(language, "the system says: {error}", {{"error", why.systemText}});
}

int RunProxy(const Options& o, const std::string& gameBytes, Language language) {
  ProxyRequest request;
  request.game = o.game;
  request.forcedName = o.proxyName;
  request.proxyFolder = o.from.empty() ? JoinPath(toolio::OwnFolder(), "proxy") : o.from;
  request.undo = o.undo;
  request.language = language;
  std::string unreadable;
  const ProxyPlan plan = PlanProxy(request, gameBytes, [&](const std::string& path) {
    std::string bytes;
    const toolio::FileRead result = toolio::ReadWholeFile(path, &bytes);
    if (result == toolio::FileRead::Failed && unreadable.empty()) unreadable = path;
    return result == toolio::FileRead::Ok ? std::optional<std::string>(std::move(bytes)) : std::nullopt;
  });
  if (!unreadable.empty()) {
    return Fail(kPatchIoFailed,
                Say(language, "cannot read {path}. Nothing was changed.", {{"path", unreadable}}));
  }
  if (!plan.copyTo.empty()) {
    const bool written = plan.replaces
                             ? toolio::ReplaceFileBytes(plan.copyTo, plan.copyBytes).ok()
                             : toolio::CreateNewFile(plan.copyTo, plan.copyBytes).ok();
    if (!written) {
      return Fail(kPatchIoFailed, Say(language,
                                      "cannot write {path} (is the game running, or the folder "
                                      "read-only?). Nothing was changed.",
                                      {{"path", plan.copyTo}}));
    }
  }
  for (const std::string& path : plan.remove) {
    if (!toolio::RemoveFile(path)) {
      return Fail(kPatchIoFailed,
                  Say(language, "cannot remove {path} (is the game running?).", {{"path", path}}));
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
  std::vector<std::string> args = toolio::CommandArguments(argc, argv);
  if (AsksForVersion(args)) {
    toolio::WriteText(stdout, VersionLine("typeferry-patch"));
    return 0;
  }
  Language language = UserLanguage();
  std::string languageError;
  if (!TakeLanguageOption(&args, &language, &languageError)) {
    return Fail(kPatchUsage, languageError);
  }
  auto say = [language](const char* english, const MessageArgs& values) {
    return Say(language, english, values);
  };
  Options o;
  std::string problem;
  if (!ParseOptions(args, language, &o, &problem)) {
    if (!problem.empty()) Fail(kPatchUsage, problem);
    toolio::WriteText(stderr, PatchUsage(language));
    return kPatchUsage;
  }
  if (o.help) {
    toolio::WriteText(stdout, PatchUsage(language));
    return kPatchDone;
  }
  const std::string& game = o.game;

  std::string gameBytes;
  switch (toolio::ReadWholeFile(game, &gameBytes)) {
    case toolio::FileRead::Ok:
      break;
    case toolio::FileRead::Missing:
      return Fail(kPatchRefused, say("there is no {game}. Nothing was changed.", {{"game", game}}));
    case toolio::FileRead::Failed:
      return Fail(kPatchIoFailed,
                  say("cannot read {path}. Nothing was changed.", {{"path", game}}));
  }
  if (o.proxy) return RunProxy(o, gameBytes, language);

  // A read-only game is refused, not replaced.
  if (toolio::CheckReplaceable(game).failure == toolio::WriteFailure::ReadOnly) {
    return Fail(kPatchRefused, say("{game} is read-only: it is left as it is (clear its read-only "
                                   "attribute to patch it). Nothing was changed.",
                                   {{"game", game}}));
  }
  const std::string backupPath = BackupPathFor(game);
  const std::string recordPath = RecordPathFor(game);
  std::optional<std::string> record;
  std::string recordBytes;
  switch (toolio::ReadWholeFile(recordPath, &recordBytes)) {
    case toolio::FileRead::Ok:
      record = std::move(recordBytes);
      break;
    case toolio::FileRead::Missing:
      break;
    case toolio::FileRead::Failed:
      return Fail(kPatchIoFailed,
                  say("cannot read {path}. Nothing was changed.", {{"path", recordPath}}));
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
      return Fail(kPatchIoFailed,
                  say("cannot read {path}. Nothing was changed.", {{"path", backupPath}}));
  }

  std::optional<std::string> library;
  std::string libraryBytes;
  if (!o.undo &&
      toolio::ReadWholeFile(LibraryPathBeside(game), &libraryBytes) == toolio::FileRead::Ok) {
    library = std::move(libraryBytes);
  }
  const FilePlan plan = o.undo ? PlanUndo(game, gameBytes, backup, record, language)
                               : PlanPatch(game, gameBytes, backup, library, language);
  // The backup and its record first, each written under a temporary name
  // and then renamed: a kill halfway leaves no partial file under either
  // name, and the game is replaced last.
  if (plan.writeBackup) {
    const toolio::WriteResult written = toolio::CreateNewFile(backupPath, gameBytes);
    if (!written) {
      return Fail(kPatchIoFailed,
                  say("cannot write the backup {path}: {reason}. Nothing was changed.",
                      {{"path", backupPath}, {"reason", Reason(written, language)}}));
    }
  }
  if (plan.writeRecord) {
    const toolio::WriteResult written = toolio::ReplaceFileBytes(recordPath, plan.recordBytes);
    if (!written) {
      if (plan.writeBackup) toolio::RemoveFile(backupPath);
      return Fail(kPatchIoFailed,
                  say("cannot write {path}: {reason}. Nothing was changed.",
                      {{"path", recordPath}, {"reason", Reason(written, language)}}));
    }
  }
  if (plan.writeGame) {
    const toolio::WriteResult written = toolio::ReplaceFileBytes(game, plan.gameBytes);
    if (!written) {
      if (plan.writeBackup) toolio::RemoveFile(backupPath);
      return Fail(kPatchIoFailed, say("cannot write {game}: {reason}. Nothing was changed.",
                                      {{"game", game}, {"reason", Reason(written, language)}}));
    }
  }
  for (const std::string& warning : plan.warnings) Line(stderr, "typeferry-patch: " + warning);
  if (plan.error) return Fail(plan.exitCode, plan.message);
  Line(stdout, plan.message);
  return plan.exitCode;
}
