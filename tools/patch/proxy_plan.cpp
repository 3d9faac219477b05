#include "tools/patch/proxy_plan.h"

#include <algorithm>

#include "tools/patch/file_exports.h"
#include "tools/patch/import_patch.h"
#include "tools/patch/patch_plan.h"
#include "tools/patch/pe_headers.h"

// None of these is a KnownDLL of Windows (those are always taken from the
// system folder), so the system loads each from the game's folder first.
// winmm.dll comes before version.dll: under Wine, user32.dll imports
// version.dll, so with its override a version.dll proxy comes into every
// program of the folder, and has to wait for user32 and gdi32 before it can
// attach (see the README, "Proxies").
const std::vector<std::string> kProxyNames = {"winmm", "version", "dinput8",  "d3d9",
                                              "ddraw", "dsound",  "xinput1_3"};

namespace {

const char kOwnExport[] = "?stratmessage@@YAXXZ";

// Every line typeferry-patch --proxy writes.
namespace text {

std::string Dll(const std::string& name) { return name + ".dll"; }

std::string AllNames() {
  std::string all;
  for (const std::string& name : kProxyNames) all += (all.empty() ? "" : ", ") + Dll(name);
  return all;
}

std::string WineOverride(const std::string& name) {
  return "Under Wine (Proton, Steam Deck) set WINEDLLOVERRIDES=" + name +
         "=n,b, or Wine loads its own " + Dll(name) + " instead.";
}

std::string Copied(const std::string& name, const std::string& game) {
  return "Copied the proxy " + Dll(name) + " beside " + game +
         ": the game loads TypeFerry from its own folder, its file unchanged.";
}

std::string Replaced(const std::string& name, const std::string& game) {
  return "Replaced the proxy " + Dll(name) + " beside " + game +
         " with this build of it: the game loads TypeFerry from its own folder, its file "
         "unchanged.";
}

std::string AlreadyThere(const std::string& name, const std::string& game) {
  return game + " has this proxy " + Dll(name) + " beside it already: nothing to do.";
}

std::string NotImported(const std::string& name, const std::string& game) {
  return "warning: " + game + " does not import " + Dll(name) +
         ": the proxy takes effect only if the game loads " + Dll(name) + " itself as it runs.";
}

std::string Removed(const std::string& name, const std::string& game) {
  return "Removed the proxy " + Dll(name) + " from beside " + game + ".";
}

std::string NoneToRemove(const std::string& game) {
  return "There is no TypeFerry proxy beside " + game + ": nothing to do.";
}

std::string NotAProgram(const std::string& game, const std::string& why) {
  return game + " " + why + ".";
}

std::string IsDll(const std::string& game) {
  return game + " is a DLL, not a program: name the game's .exe, whose imports decide the proxy.";
}

std::string ImportsNone(const std::string& game, const std::vector<std::string>& imports) {
  std::string list;
  for (const std::string& library : imports) list += (list.empty() ? "" : ", ") + library;
  return game + " imports none of " + AllNames() + " (it imports " +
         (list.empty() ? std::string("nothing") : list) +
         "): load TypeFerry with typeferry-patch without --proxy, or with typeferry-launch.";
}

std::string NoProxyFile(const std::string& path) {
  return "There is no " + path + ": name the folder of TypeFerry's proxies with --from DIR.";
}

std::string NotAProxy(const std::string& path) {
  return path + " is not one of TypeFerry's proxies.";
}

std::string OtherArchitecture(const std::string& game, bool game64, const std::string& folder) {
  return game + " is a " + (game64 ? "64" : "32") + "-bit program and the proxies in " + folder +
         " are " + (game64 ? "32" : "64") + "-bit: take those of dist/" +
         (game64 ? "x64" : "x86") + " (its typeferry-patch.exe, or --from with its proxy folder).";
}

std::string Foreign(const std::string& name, const std::string& game, const std::string& next) {
  return "There is a " + Dll(name) + " beside " + game +
         " that is not TypeFerry's (another mod's?): it is left as it is. Move it away" +
         (next.empty() ? std::string() : ", or take the next name the game imports: --proxy " + next) +
         ".";
}

std::string ForeignLeft(const std::string& name, const std::string& game) {
  return "The " + Dll(name) + " beside " + game + " is not TypeFerry's: it is left as it is.";
}

std::string Lacking(const std::string& name, const std::vector<std::string>& functions) {
  std::string list;
  for (const std::string& f : functions) list += (list.empty() ? "" : ", ") + f;
  return "from " + Dll(name) + ": " + list;
}

std::string ProxiesLack(const std::string& game, const std::vector<std::string>& lacks) {
  std::string list;
  for (const std::string& l : lacks) list += (list.empty() ? "" : "; ") + l;
  return game + " imports functions that TypeFerry's proxies do not have (" + list +
         "), so the game would not start with them: load TypeFerry with typeferry-patch "
         "without --proxy, or with typeferry-launch.";
}

std::string NothingChanged(const std::string& line) { return line + " Nothing was changed."; }

}  // namespace text

std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string NameOnly(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

ProxyPlan Refusal(const std::string& line, int exitCode = kPatchRefused) {
  ProxyPlan plan;
  plan.exitCode = exitCode;
  plan.error = true;
  plan.lines = {text::NothingChanged(line)};
  return plan;
}

bool IsOurs(const std::string& bytes) {
  const proxy::ExportTable table = ReadFileExports(bytes);
  return std::any_of(table.exports.begin(), table.exports.end(),
                     [](const proxy::Export& e) { return e.name == kOwnExport; });
}

// What the game imports from `name` that the proxy does not export.
std::vector<std::string> Lacking(const std::string& game, const std::string& name,
                                 const std::string& proxyBytes) {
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
      lacking.push_back("ordinal " + std::to_string(ordinal));
    }
  }
  return lacking;
}

bool Imports(const std::vector<std::string>& libraries, const std::string& name) {
  return std::any_of(libraries.begin(), libraries.end(), [&](const std::string& library) {
    return SameLibraryName(library, text::Dll(name));
  });
}

ProxyPlan PlanUndo(const ProxyRequest& request, const FileBytes& read) {
  const std::string game = NameOnly(request.game);
  ProxyPlan plan;
  const std::vector<std::string> names =
      request.forcedName.empty() ? kProxyNames : std::vector<std::string>{request.forcedName};
  for (const std::string& name : names) {
    const std::string path = JoinPath(FolderOf(request.game), text::Dll(name));
    const std::optional<std::string> bytes = read(path);
    if (!bytes) continue;
    if (!IsOurs(*bytes)) {
      if (!request.forcedName.empty()) return Refusal(text::ForeignLeft(name, game));
      continue;
    }
    plan.remove.push_back(path);
    plan.lines.push_back(text::Removed(name, game));
  }
  if (plan.remove.empty()) plan.lines = {text::NoneToRemove(game)};
  return plan;
}

}  // namespace

bool IsProxyName(const std::string& name, std::string* canonical) {
  for (const std::string& known : kProxyNames) {
    if (SameLibraryName(name, known) || SameLibraryName(name, text::Dll(known))) {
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
  const pe::HeaderReading headers = pe::ReadHeaders(gameBytes);
  if (!headers.error.empty()) return Refusal(text::NotAProgram(request.game, headers.error));
  if (request.undo) return PlanUndo(request, read);
  if (headers.headers.characteristics & pe::kFileIsDll) return Refusal(text::IsDll(request.game));
  const bool game64 = headers.headers.pe32Plus;
  const ImportList imports = ReadImportedLibraries(gameBytes);
  if (!imports.error.empty()) return Refusal(text::NotAProgram(request.game, imports.error));

  std::vector<std::string> candidates;
  for (const std::string& name : kProxyNames) {
    if (name == request.forcedName || (request.forcedName.empty() && Imports(imports.libraries, name))) {
      candidates.push_back(name);
    }
  }
  if (candidates.empty()) return Refusal(text::ImportsNone(game, imports.libraries));

  std::vector<std::string> lacks;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const std::string& name = candidates[i];
    const std::string proxyPath = JoinPath(request.proxyFolder, text::Dll(name));
    const std::optional<std::string> proxyBytes = read(proxyPath);
    if (!proxyBytes) return Refusal(text::NoProxyFile(proxyPath));
    const pe::HeaderReading proxyHeaders = pe::ReadHeaders(*proxyBytes);
    if (!proxyHeaders.error.empty() || !IsOurs(*proxyBytes)) {
      return Refusal(text::NotAProxy(proxyPath));
    }
    if (proxyHeaders.headers.pe32Plus != game64) {
      return Refusal(text::OtherArchitecture(game, game64, request.proxyFolder));
    }
    const std::vector<std::string> lacking = Lacking(gameBytes, name, *proxyBytes);
    if (!lacking.empty()) {
      lacks.push_back(text::Lacking(name, lacking));
      continue;
    }
    ProxyPlan plan;
    const std::string beside = JoinPath(FolderOf(request.game), text::Dll(name));
    const std::optional<std::string> there = read(beside);
    if (there && !IsOurs(*there)) {
      return Refusal(text::Foreign(name, game, i + 1 < candidates.size() ? candidates[i + 1] : ""));
    }
    if (there && *there == *proxyBytes) {
      plan.lines.push_back(text::AlreadyThere(name, game));
    } else {
      plan.copyTo = beside;
      plan.copyBytes = *proxyBytes;
      plan.replaces = there.has_value();
      plan.lines.push_back(there ? text::Replaced(name, game) : text::Copied(name, game));
    }
    plan.lines.push_back(text::WineOverride(name));
    if (!Imports(imports.libraries, name)) plan.warnings.push_back(text::NotImported(name, game));
    return plan;
  }
  return Refusal(text::ProxiesLack(game, lacks));
}
