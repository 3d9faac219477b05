#include "tools/patch/proxy_plan.h"

#include <algorithm>

#include "tools/language/tool_language.h"
#include "tools/patch/file_exports.h"
#include "tools/patch/import_patch.h"
#include "tools/patch/patch_plan.h"
#include "tools/patch/pe_headers.h"

using proxy::kProxyNames;

namespace {

// Every line typeferry-patch --proxy writes, in the language of the command.
namespace text {

std::string Dll(const std::string& name) { return name + ".dll"; }

std::string List(const std::vector<std::string>& items, const char* separator) {
  std::string list;
  for (const std::string& item : items) list += (list.empty() ? "" : separator) + item;
  return list;
}

std::string AllNames() {
  std::vector<std::string> dlls;
  for (const std::string& name : kProxyNames) dlls.push_back(Dll(name));
  return List(dlls, ", ");
}

// The values of a line about the proxy `name` beside `game`.
MessageArgs DllBeside(const std::string& name, const std::string& game) {
  return {{"dll", Dll(name)}, {"game", game}};
}

std::string WineOverride(Language language, const std::string& name) {
  return Say(language,
             "Under Wine (Proton, Steam Deck) set WINEDLLOVERRIDES={name}=n,b, or Wine loads its "
             "own {dll} instead.",
             {{"name", name}, {"dll", Dll(name)}});
}

std::string NotImported(Language language, const std::string& name, const std::string& game) {
  return Say(language,
             "warning: {game} does not import {dll}: the proxy takes effect only if the game loads "
             "{dll} itself as it runs.",
             {{"game", game}, {"dll", Dll(name)}, {"dll", Dll(name)}});
}

std::string ImportsNone(Language language, const std::string& game,
                        const std::vector<std::string>& imports) {
  return Say(language,
             "{game} imports none of {names} (it imports {imports}): load TypeFerry with "
             "typeferry-patch without --proxy, or with typeferry-launch.",
             {{"game", game},
              {"names", AllNames()},
              {"imports", imports.empty() ? Say(language, "nothing") : List(imports, ", ")}});
}

std::string OtherArchitecture(Language language, const std::string& game, bool game64,
                              const std::string& folder) {
  return Say(language,
             "{game} is a {bits}-bit program and the proxies in {folder} are {other}-bit: take "
             "those of dist/{arch} (its typeferry-patch.exe, or --from with its proxy folder).",
             {{"game", game},
              {"bits", game64 ? "64" : "32"},
              {"folder", folder},
              {"other", game64 ? "32" : "64"},
              {"arch", game64 ? "x64" : "x86"}});
}

std::string Foreign(Language language, const std::string& name, const std::string& game,
                    const std::string& next) {
  return Say(
      language,
      "There is a {dll} beside {game} that is not TypeFerry's (another mod's?): it is left as it "
      "is. Move it away{next}.",
      {{"dll", Dll(name)},
       {"game", game},
       {"next", next.empty()
                    ? std::string()
                    : Say(language, ", or take the next name the game imports: --proxy {name}",
                          {{"name", next}})}});
}

std::string Lacking(Language language, const std::string& name,
                    const std::vector<std::string>& functions) {
  return Say(language, "from {dll}: {functions}",
             {{"dll", Dll(name)}, {"functions", List(functions, ", ")}});
}

std::string ProxiesLack(Language language, const std::string& game,
                        const std::vector<std::string>& lacks) {
  return Say(language,
             "{game} imports functions that TypeFerry's proxies do not have ({list}), so the game "
             "would not start with them: load TypeFerry with typeferry-patch without --proxy, or "
             "with typeferry-launch.",
             {{"game", game}, {"list", List(lacks, "; ")}});
}

}  // namespace text

std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string NameOnly(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A refusal: one line to standard error, nothing changed.
ProxyPlan RefusedWith(const std::string& wholeLine) {
  ProxyPlan plan;
  plan.exitCode = kPatchRefused;
  plan.error = true;
  plan.lines = {wholeLine};
  return plan;
}

ProxyPlan Refusal(Language language, const std::string& line) {
  return RefusedWith(Say(language, "{line} Nothing was changed.", {{"line", line}}));
}

bool IsOurs(const std::string& bytes) {
  const proxy::ExportTable table = ReadFileExports(bytes);
  return std::any_of(table.exports.begin(), table.exports.end(),
                     [](const proxy::Export& e) { return e.name == kLibraryExport; });
}

// What the game imports from `name` that the proxy does not export.
std::vector<std::string> Lacking(const std::string& game, const std::string& name,
                                 const std::string& proxyBytes, Language language) {
  const ImportedFunctions wanted = ReadImportedFunctions(game, text::Dll(name));
  const proxy::ExportTable offered = ReadFileExports(proxyBytes);
  std::vector<std::string> lacking;
  for (const std::string& function : wanted.names) {
    if (std::none_of(offered.exports.begin(), offered.exports.end(),
                     [&](const proxy::Export& e) { return e.name == function; })) {
      lacking.push_back(function);
    }
  }
  for (uint32_t ordinal : wanted.ordinals) {
    if (std::none_of(offered.exports.begin(), offered.exports.end(),
                     [&](const proxy::Export& e) { return e.ordinal == ordinal; })) {
      lacking.push_back(Say(language, "ordinal {ordinal}", {{"ordinal", ordinal}}));
    }
  }
  return lacking;
}

bool Imports(const std::vector<std::string>& libraries, const std::string& name) {
  return std::any_of(libraries.begin(), libraries.end(), [&](const std::string& library) {
    return SameDllName(library, text::Dll(name));
  });
}

ProxyPlan PlanUndo(const ProxyRequest& request, const FileBytes& read) {
  const std::string game = NameOnly(request.game);
  const Language language = request.language;
  ProxyPlan plan;
  const std::vector<std::string> names =
      request.forcedName.empty() ? kProxyNames : std::vector<std::string>{request.forcedName};
  for (const std::string& name : names) {
    const std::string path = JoinPath(FolderOf(request.game), text::Dll(name));
    const std::optional<std::string> bytes = read(path);
    if (!bytes) continue;
    if (!IsOurs(*bytes)) {
      if (!request.forcedName.empty()) {
        return Refusal(
            language,
            Say(language, "The {dll} beside {game} is not TypeFerry's: it is left as it is.",
                text::DllBeside(name, game)));
      }
      continue;
    }
    plan.remove.push_back(path);
    plan.lines.push_back(
        Say(language, "Removed the proxy {dll} from beside {game}.", text::DllBeside(name, game)));
  }
  if (plan.remove.empty()) {
    plan.lines = {Say(language, "There is no TypeFerry proxy beside {game}: nothing to do.",
                      {{"game", game}})};
  }
  return plan;
}

}  // namespace

std::string ProxyNameList(Language language) {
  return text::List(kProxyNames, ListSeparator(language).c_str());
}

bool IsProxyName(const std::string& name, std::string* canonical) {
  for (const std::string& known : kProxyNames) {
    if (SameDllName(name, known) || SameDllName(name, text::Dll(known))) {
      *canonical = known;
      return true;
    }
  }
  return false;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char separator = folder.find('\\') != std::string::npos ? '\\' : '/';
  return folder.back() == separator ? folder + name : folder + separator + name;
}

ProxyPlan PlanProxy(const ProxyRequest& request, const std::string& gameBytes,
                    const FileBytes& read) {
  const std::string game = NameOnly(request.game);
  const Language language = request.language;
  auto notAProgram = [&](const Said& why) {
    return RefusedWith(Say(language, "{game} {reason}. Nothing was changed.",
                           {{"game", request.game}, {"reason", why.In(language)}}));
  };
  const pe::HeaderReading headers = pe::ReadHeaders(gameBytes);
  if (!headers.error.empty()) return notAProgram(headers.error);
  if (request.undo) return PlanUndo(request, read);
  if (headers.headers.characteristics & pe::kFileIsDll) {
    return Refusal(
        language,
        Say(language,
            "{game} is a DLL, not a program: name the game's .exe, whose imports decide the proxy.",
            {{"game", request.game}}));
  }
  const bool game64 = headers.headers.pe32Plus;
  const ImportList imports = ReadImportedLibraries(gameBytes);
  if (!imports.error.empty()) return notAProgram(imports.error);

  std::vector<std::string> candidates;
  for (const std::string& name : kProxyNames) {
    if (name == request.forcedName || (request.forcedName.empty() && Imports(imports.libraries, name))) {
      candidates.push_back(name);
    }
  }
  if (candidates.empty()) {
    return Refusal(language, text::ImportsNone(language, game, imports.libraries));
  }

  std::vector<std::string> lacks;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const std::string& name = candidates[i];
    const std::string proxyPath = JoinPath(request.proxyFolder, text::Dll(name));
    const std::optional<std::string> proxyBytes = read(proxyPath);
    if (!proxyBytes) {
      return Refusal(
          language,
          Say(language,
              "There is no {path}: name the folder of TypeFerry's proxies with --from DIR.",
              {{"path", proxyPath}}));
    }
    const pe::HeaderReading proxyHeaders = pe::ReadHeaders(*proxyBytes);
    if (!proxyHeaders.error.empty() || !IsOurs(*proxyBytes)) {
      return Refusal(language, Say(language, "{path} is not one of TypeFerry's proxies.",
                                   {{"path", proxyPath}}));
    }
    if (proxyHeaders.headers.pe32Plus != game64) {
      return Refusal(language,
                     text::OtherArchitecture(language, game, game64, request.proxyFolder));
    }
    const std::vector<std::string> lacking = Lacking(gameBytes, name, *proxyBytes, language);
    if (!lacking.empty()) {
      lacks.push_back(text::Lacking(language, name, lacking));
      continue;
    }
    ProxyPlan plan;
    const std::string beside = JoinPath(FolderOf(request.game), text::Dll(name));
    const std::optional<std::string> there = read(beside);
    if (there && !IsOurs(*there)) {
      return Refusal(language, text::Foreign(language, name, game,
                                             i + 1 < candidates.size() ? candidates[i + 1] : ""));
    }
    if (there && *there == *proxyBytes) {
      plan.lines.push_back(Say(language,
                               "{game} has this proxy {dll} beside it already: nothing to do.",
                               text::DllBeside(name, game)));
    } else {
      plan.copyTo = beside;
      plan.copyBytes = *proxyBytes;
      plan.replaces = there.has_value();
      plan.lines.push_back(
          there ? Say(language,
                      "Replaced the proxy {dll} beside {game} with this build of it: the game "
                      "loads TypeFerry from its own folder, its file unchanged.",
                      text::DllBeside(name, game))
                : Say(language,
                      "Copied the proxy {dll} beside {game}: the game loads TypeFerry from its own "
                      "folder, its file unchanged.",
                      text::DllBeside(name, game)));
    }
    plan.lines.push_back(text::WineOverride(language, name));
    if (!Imports(imports.libraries, name)) {
      plan.warnings.push_back(text::NotImported(language, name, game));
    }
    return plan;
  }
  return Refusal(language, text::ProxiesLack(language, game, lacks));
}
