/*
 * Reads hook.ini and keeps one parsed snapshot together with the file's version. The same snapshot
 * is returned while the file's current status shows no change; otherwise the file is read and
 * parsed again, and the cache is replaced. A per-thread flag makes a read entered again on the
 * same thread return null. An atomic counter records how many real reads took place.
 */
#include "settings/hook_ini.h"

#include <atomic>
#include <mutex>

#include "encoding/platform.h"
#include "settings/watched_file.h"

const char kHookIniFileName[] = "hook.ini";

namespace {

// The flag is per thread, so other threads can still read while one thread is inside a read.
thread_local bool t_reading = false;
std::atomic<long> g_fileReads{0};

// The cache holds a single entry: only the last path read is reused.
struct Cached {
  std::string path;
  FileVersion version;
  HookIniSnapshot settings;
};

std::mutex g_cacheLock;
Cached g_cache;

// The snapshot of `path` while the file needs no new read.
HookIniSnapshot Reusable(const std::string& path, const std::optional<FileStamp>& now) {
  std::lock_guard<std::mutex> hold(g_cacheLock);
  const Cached& c = g_cache;
  // Returns null, and so forces a read, when nothing is cached, the path differs, or NeedsRead
  // judges the stored version stale against the current status.
  if (!c.settings || c.path != path || NeedsRead(c.version, now)) return nullptr;
  return c.settings;
}

void Remember(const std::string& path, const FileVersion& version, HookIniSnapshot settings) {
  std::lock_guard<std::mutex> hold(g_cacheLock);
  g_cache = Cached{path, version, std::move(settings)};
}

}  // namespace

HookIniSnapshot ReadSettingsFile(const std::string& fullPath) {
  if (t_reading) return nullptr;
  // A missing file is read (and its box shown) at every call.
  const std::optional<FileStamp> now = StatusOf(fullPath);
  // When the file has no status, the cache is skipped and the read below fails and reports the
  // file missing.
  if (now) {
    if (HookIniSnapshot reused = Reusable(fullPath, now)) return reused;
  }
  // The destructor clears the flag on every way out of this function.
  struct Flag {
    Flag() { t_reading = true; }
    ~Flag() { t_reading = false; }
  } reading;
  ++g_fileReads;
  std::string bytes;
  FileVersion version;
  if (!ReadWatchedFile(fullPath, &bytes, &version)) {
    ReportMissingFile(fullPath);
    // Clears the cache so that a file which reappears is read afresh.
    Remember(std::string(), FileVersion(), nullptr);
    return nullptr;
  }
  auto settings = std::make_shared<IniSettings>();
  settings->LoadFromText(bytes);
  // Without a stamp there is nothing to compare against later, so such a file is read again at
  // every call.
  if (version.stamp) Remember(fullPath, version, settings);
  return settings;
}

HookIniSnapshot ReadHookIni() {
  if (t_reading) return nullptr;
  // The executable's path does not change while the process runs.
  static const std::string path =
      SettingsPath(ExecutablePath(), kHookIniFileName, kPathSeparator);
  return ReadSettingsFile(path);
}

const IniSettings& SettingsOf(const HookIniSnapshot& snapshot) {
  static const IniSettings kEmpty;
  // A static empty table keeps the returned reference valid after the call.
  return snapshot ? *snapshot : kEmpty;
}

bool LoadHookIni(IniSettings* table) {
  const HookIniSnapshot snapshot = ReadHookIni();
  if (!snapshot) return false;
  table->MergeFrom(*snapshot);
  return true;
}

bool InsideHookIniLoad() { return t_reading; }

bool SwitchOn(const IniSettings& settings, std::string_view section, std::string_view key) {
  // An absent key gives 0, which is off, and any value other than 1, including 2, is off as well.
  return settings.GetInt(section, key, 0) == 1;
}

long HookIniFileReads() { return g_fileReads.load(); }
