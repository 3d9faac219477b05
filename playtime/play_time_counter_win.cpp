#include <windows.h>

#include <system_error>

#include "playtime/play_time_counter.h"

namespace {

// The counter thread runs this library's code until the process ends. Were
// the library unloaded under it, the thread would run unmapped code; and the
// detach step cannot wait for it instead, since it runs under the loader lock
// that an ending thread needs too. So the library stays loaded from the
// moment the thread exists: a FreeLibrary by the game then leaves it mapped.
class ProcessCounter : public PlayTimeCounter {
 protected:
  std::thread LaunchThread() override {
    HMODULE self = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                            reinterpret_cast<LPCWSTR>(&ProcessPlayTimeCounter), &self)) {
      throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                              "library not pinned");
    }
    return PlayTimeCounter::LaunchThread();
  }
};

}  // namespace

// MoveFileEx replaces an existing file in one step (a rename on the same
// volume); a read-only runtime.txt is refused and left as it is.
bool ReplaceFileWith(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

PlayTimeCounter& ProcessPlayTimeCounter() {
  static PlayTimeCounter& counter = *new ProcessCounter;
  return counter;
}
