#include "settings/hook_ini.h"

#include <atomic>
#include <mutex>

#include "encoding/platform.h"

const char kHookIniFileName[] = "hook.ini";

namespace {

thread_local bool t_reading = false;
std::atomic<long> g_fileReads{0};

// A file whose last write is this close to the moment it was read may have
// been written again within the same timestamp tick after the read, which
// no status query could then tell. The coarsest write time a game folder may
// have is FAT's, 2 seconds; NTFS and ext4 are far finer. So a snapshot is
// trusted only once its file's last write lies more than 2 seconds before
// the read: until then every call reads the file again.
constexpr int64_t kRacyMarginSeconds = 2;

struct Cached {
  std::string path;
  FileStamp stamp;
  int64_t readAt = 0;  // file clock when the read began
  HookIniSnapshot settings;
};

std::mutex g_cacheLock;
Cached g_cache;

// The snapshot of `path` when the file still has the status it had when it
// was read, and that read was safely after the file's last write.
HookIniSnapshot Reusable(const std::string& path, const FileStamp& now) {
  std::lock_guard<std::mutex> hold(g_cacheLock);
  const Cached& c = g_cache;
  if (!c.settings || c.path != path || !(c.stamp == now)) return nullptr;
  if (now.lastWrite >= c.readAt - kRacyMarginSeconds * kFileClockTicksPerSecond) return nullptr;
  return c.settings;
}

void Remember(const std::string& path, const FileStamp& stamp, int64_t readAt,
              HookIniSnapshot settings) {
  std::lock_guard<std::mutex> hold(g_cacheLock);
  g_cache = Cached{path, stamp, readAt, std::move(settings)};
}

}  // namespace

HookIniSnapshot ReadSettingsFile(const std::string& fullPath) {
  if (t_reading) return nullptr;
  const int64_t readAt = FileClockNow();
  FileStamp stamp;
  // The status comes before the read: a write between the two leaves a
  // stamp older than the bytes, which the next call sees as a change.
  const bool stamped = StampFile(fullPath, &stamp);
  if (stamped) {
    if (HookIniSnapshot reused = Reusable(fullPath, stamp)) return reused;
  }
  struct Flag {
    Flag() { t_reading = true; }
    ~Flag() { t_reading = false; }
  } reading;
  auto settings = std::make_shared<IniSettings>();
  ++g_fileReads;
  if (!settings->LoadFromPath(fullPath)) {
    Remember(std::string(), FileStamp(), 0, nullptr);
    return nullptr;
  }
  if (stamped) Remember(fullPath, stamp, readAt, settings);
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
  return settings.GetInt(section, key, 0) == 1;
}

long HookIniFileReads() { return g_fileReads.load(); }
