#include "core/game_modules_win.h"

#include <windows.h>

namespace {

std::wstring FolderOf(const std::wstring& path) {
  const size_t cut = path.rfind(L'\\');
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

// A folder in its long form: the game started by a short (8.3) path names
// its own folder so, while the loader names the DLLs it finds in full.
std::wstring LongForm(const std::wstring& folder) {
  std::wstring longer(32768, L'\0');
  const DWORD n = GetLongPathNameW(folder.c_str(), &longer[0], static_cast<DWORD>(longer.size()));
  if (n == 0 || n >= longer.size()) return folder;
  longer.resize(n);
  return longer;
}

bool SameFolder(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The executable's folder, without the last backslash.
const std::wstring& GameFolder() {
  static const std::wstring folder = [] {
    std::wstring path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    path.resize(n < path.size() ? n : 0);
    return LongForm(FolderOf(path));
  }();
  return folder;
}

}  // namespace

bool IsGameModule(const std::wstring& path) {
  const std::wstring& game = GameFolder();
  if (game.empty()) return false;
  const std::wstring folder = FolderOf(path);
  return SameFolder(folder, game) || SameFolder(LongForm(folder), game);
}

const hookkit::ImportedFunction kImportedMultiByteToWideChar{
    "MultiByteToWideChar", {"kernel32.dll", "kernelbase.dll", "api-ms-win-core-string-*"}};
