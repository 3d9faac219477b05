#include "text/tunnel_state_win.h"

#include <windows.h>

#include <atomic>
#include <string>

#include "core/log.h"
#include "encoding/code_pages.h"
#include "settings/watched_file.h"
#include "text/tunnel_settings.h"

namespace text {
namespace {

constexpr DWORD kWatchMilliseconds = 500;

std::atomic<const TunnelDecoder*> g_decoder{nullptr};

struct TableWatch {
  std::u16string path;
  std::string shownPath;  // UTF-8, for the console
  FileVersion version;    // of the last read
  std::string bytes;      // of the table in use, empty when there is none
  std::string lastLine;
};

void Say(TableWatch& watch, const std::string& line) {
  if (line == watch.lastLine) return;
  watch.lastLine = line;
  LogLine(line);
}

// Reads the table and puts what it holds in use: its decoder, or none. The
// console line comes first, so a game that sees its calls change finds the
// line already written.
void Read(TableWatch& watch) {
  std::string bytes;
  if (!ReadWatchedFile(watch.path, &bytes, &watch.version)) {
    Say(watch, TableMissingLine(watch.shownPath));
    g_decoder.store(nullptr);
    watch.bytes.clear();
    return;
  }
  if (!watch.bytes.empty() && bytes == watch.bytes) return;  // saved again as it was
  const TableReadResult table = ReadTable(bytes);
  if (!table.ok()) {
    Say(watch, TableBadLine(watch.shownPath, table));
    g_decoder.store(nullptr);
    watch.bytes.clear();
    return;
  }
  const bool changed = !watch.lastLine.empty();
  // The decoder it replaces stays: a text call may be decoding with it.
  const TunnelDecoder* decoder = new TunnelDecoder(table.entries, encoding::ProbeShiftJis);
  Say(watch, TableLoadedLine(watch.shownPath, table.entries.size(), changed));
  g_decoder.store(decoder);
  watch.bytes = bytes;
}

DWORD WINAPI WatchTable(LPVOID parameter) {
  TableWatch& watch = *static_cast<TableWatch*>(parameter);
  for (;;) {
    Sleep(kWatchMilliseconds);
    if (NeedsRead(watch.version, StatusOf(watch.path))) Read(watch);
  }
}

std::u16string GameFolder() {
  std::wstring path(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
  path.resize(n < path.size() ? n : 0);
  const size_t cut = path.rfind(L'\\');
  path.resize(cut == std::wstring::npos ? 0 : cut);
  return std::u16string(path.begin(), path.end());
}

}  // namespace

const TunnelDecoder* CurrentDecoder() { return g_decoder.load(std::memory_order_acquire); }

void StartTunnelTable(const IniSettings& settings) {
  const std::string setting = TableSetting(settings);  // GBK, as hook.ini's values are
  const TablePath path = ResolveTablePath(GameFolder(), GbkToWide(setting.data(), setting.size()));
  if (!path.ok) {
    LogLine(TableOutsideLine(CodePageToUtf8(setting, kCodePageGbk)));
    return;
  }
  auto* watch = new TableWatch();  // the thread's, as long as the process lives
  watch->path = path.path;
  watch->shownPath = WideToUtf8(path.path);
  Read(*watch);
  HANDLE thread = CreateThread(nullptr, 0, WatchTable, watch, 0, nullptr);
  if (thread) CloseHandle(thread);
}

}  // namespace text
