#include "text/tunnel_state_win.h"

#include <windows.h>

#include <atomic>
#include <string>

#include "core/log.h"
#include "encoding/code_pages.h"
#include "encoding/platform.h"
#include "text/tunnel_settings.h"

namespace text {
namespace {

constexpr DWORD kWatchMilliseconds = 500;

std::atomic<const TunnelDecoder*> g_decoder{nullptr};

struct TableWatch {
  std::wstring path;
  std::string shownPath;  // UTF-8, for the console
  TableStamp stamp;       // at the last read
  int64_t readAt = 0;
  std::string bytes;      // of the table in use, empty when there is none
  std::string lastLine;
};

int64_t Ticks(const FILETIME& t) {
  return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

TableStamp Stamp(const std::wstring& path) {
  TableStamp stamp;
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info)) return stamp;
  stamp.exists = true;
  stamp.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  stamp.lastWrite = Ticks(info.ftLastWriteTime);
  stamp.created = Ticks(info.ftCreationTime);
  return stamp;
}

bool ReadAll(const std::wstring& path, std::string* bytes) {
  // Shared for writing and deleting: a translator's editor may save meanwhile.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes->clear();
  char chunk[65536];
  DWORD n = 0;
  while (ReadFile(file, chunk, sizeof chunk, &n, nullptr) && n > 0) bytes->append(chunk, n);
  CloseHandle(file);
  return true;
}

void Say(TableWatch& watch, const std::string& line) {
  if (line == watch.lastLine) return;
  watch.lastLine = line;
  LogLine(line);
}

// Reads the table and puts what it holds in use: its decoder, or none. The
// console line comes first, so a game that sees its calls change finds the
// line already written.
void Read(TableWatch& watch) {
  watch.readAt = FileClockNow();
  watch.stamp = Stamp(watch.path);  // before the read: a write meanwhile shows as a change
  std::string bytes;
  if (!watch.stamp.exists || !ReadAll(watch.path, &bytes)) {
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
    if (TableNeedsRead(watch.stamp, watch.readAt, Stamp(watch.path), kFileClockTicksPerSecond)) {
      Read(watch);
    }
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
  watch->path.assign(path.path.begin(), path.path.end());
  watch->shownPath = WideToUtf8(path.path);
  Read(*watch);
  HANDLE thread = CreateThread(nullptr, 0, WatchTable, watch, 0, nullptr);
  if (thread) CloseHandle(thread);
}

}  // namespace text
