/*
 * Keeps a process-wide map from font handle to the character set the game asked for, plus a deque
 * that records the order in which handles were added. All three calls share one mutex. An atomic
 * flag lets lookups and Forget return without locking until the first Remember.
 */
#include "core/changed_fonts.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace {

struct Registry {
  std::mutex lock;
  std::unordered_map<const void*, uint8_t> charsets;
  std::deque<const void*> order;  // oldest first; may name forgotten handles
};

// Never destroyed: text calls may still come while the process exits.
Registry& TheRegistry() {
  static Registry* registry = new Registry();
  return *registry;
}

std::atomic<bool> g_anyChanged{false};

}  // namespace

void RememberChangedFont(const void* font, uint8_t askedCharset) {
  if (!font) return;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  // insert_or_assign reports true only for a key new to the map, so giving a known handle a new
  // charset keeps its place and adds no deque entry.
  if (r.charsets.insert_or_assign(font, askedCharset).second) r.order.push_back(font);
  // With 4096 kept, the 4097th new handle makes the map 4097 long; one pass erases the front, the
  // oldest handle, leaving 4096.
  while (r.charsets.size() > kChangedFontsKept && !r.order.empty()) {
    r.charsets.erase(r.order.front());
    r.order.pop_front();
  }
  // The deque outgrows the map only by forgotten handles: drop them now and then.
  if (r.order.size() > 2 * kChangedFontsKept) {
    std::deque<const void*> kept;
    for (const void* f : r.order) {
      if (r.charsets.count(f)) kept.push_back(f);
    }
    r.order.swap(kept);
  }
  // Set while the lock is still held and the entry is already in place.
  g_anyChanged.store(true, std::memory_order_release);
}

void ForgetChangedFont(const void* font) {
  if (!font || !g_anyChanged.load(std::memory_order_acquire)) return;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  r.charsets.erase(font);
}

bool ChangedFontCharset(const void* font, uint8_t* askedCharset) {
  if (!font || !g_anyChanged.load(std::memory_order_acquire)) return false;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  const auto found = r.charsets.find(font);
  if (found == r.charsets.end()) return false;
  *askedCharset = found->second;
  return true;
}
