// The kit's Linux layer, for tests that hook functions of their own process:
// /proc/self/maps for queries, mmap and mprotect. Only the calling thread
// can be named to UpdateThread.
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "hookkit/os_layer.h"

namespace hookkit {
namespace {

// One line of /proc/self/maps: the half-open range [start, end) and its rwx letters turned into
// PROT_* bits.
struct Mapping {
  uint64_t start, end;
  int protection;
};

// Reads the maps afresh on each call, so every query sees the mappings as they are now. If the
// file cannot be opened the list is empty: ReadableBytes then reports 0 and MakeWritable falls
// back to read+execute. Lines that do not yield all three fields are skipped.
std::vector<Mapping> ReadMaps() {
  std::vector<Mapping> maps;
  FILE* file = std::fopen("/proc/self/maps", "r");
  if (!file) return maps;
  char line[512];
  while (std::fgets(line, sizeof line, file)) {
    unsigned long long start = 0, end = 0;
    char perms[8] = {};
    // %7s leaves room for the terminator in perms[8]; only the first three letters are used.
    if (std::sscanf(line, "%llx-%llx %7s", &start, &end, perms) != 3) continue;
    int protection = (perms[0] == 'r' ? PROT_READ : 0) | (perms[1] == 'w' ? PROT_WRITE : 0) |
                     (perms[2] == 'x' ? PROT_EXEC : 0);
    maps.push_back({start, end, protection});
  }
  std::fclose(file);
  return maps;
}

uint64_t PageSize() { return static_cast<uint64_t>(sysconf(_SC_PAGESIZE)); }

class PosixOs : public OsLayer {
 public:
  // The kernel lists mappings in ascending order, so one pass pushes `got` across adjacent
  // readable mappings and stops at the first gap or unreadable one. For example, r--
  // [0x1000,0x2000) followed by r-x [0x2000,0x3000), from 0x1800, gives got 0x3000, so n is
  // 0x1800, capped at `wanted`. An address outside every readable mapping gives 0.
  size_t ReadableBytes(uint64_t address, size_t wanted) override {
    uint64_t got = address;
    for (const Mapping& m : ReadMaps()) {
      if (m.start <= got && got < m.end && (m.protection & PROT_READ)) got = m.end;
    }
    const uint64_t n = got - address;
    return n < wanted ? static_cast<size_t>(n) : wanted;
  }

  // Candidates are 64 KiB aligned, and gapStart begins at one granule, so the lowest granule is
  // never offered. The last pass (i == maps.size()) treats everything above the last mapping, up
  // to `high`, as one more gap.
  uint64_t AllocateCode(uint64_t hint, uint64_t low, uint64_t high, size_t size) override {
    const uint64_t granule = 64 * 1024;
    // Gaps between mappings, then the one nearest to `hint` that fits.
    const std::vector<Mapping> maps = ReadMaps();
    uint64_t best = 0, bestDistance = UINT64_MAX;
    uint64_t gapStart = granule;
    for (size_t i = 0; i <= maps.size(); ++i) {
      const uint64_t gapEnd = i < maps.size() ? maps[i].start : high + 1;
      // Rounds the gap's usable start up to a granule: gapStart 0x7f0000001000 gives from
      // 0x7f0000010000.
      const uint64_t from = (std::max(gapStart, low) + granule - 1) & ~(granule - 1);
      const uint64_t to = std::min(gapEnd, high + 1);
      if (from + size <= to) {
        // the granule of the gap closest to hint
        uint64_t candidate = hint < from ? from : ((std::min(hint, to - size)) & ~(granule - 1));
        // Rounding down can fall below the gap's aligned start; this pulls the candidate back in.
        if (candidate < from) candidate = from;
        const uint64_t distance = candidate > hint ? candidate - hint : hint - candidate;
        if (distance < bestDistance) {
          best = candidate;
          bestDistance = distance;
        }
      }
      if (i < maps.size()) gapStart = std::max(gapStart, maps[i].end);
    }
    // `from` is at least one granule, so a best of 0 can only mean that no gap fit.
    if (best == 0) return 0;
    // Without MAP_FIXED the address is only a hint and the kernel may place the mapping elsewhere;
    // the bounds check below catches that.
    void* got = mmap(reinterpret_cast<void*>(static_cast<uintptr_t>(best)), size,
                     PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (got == MAP_FAILED) return 0;
    const uint64_t address = reinterpret_cast<uintptr_t>(got);
    if (address < low || address + size - 1 > high) {
      munmap(got, size);
      return 0;
    }
    return address;
  }

  // Records the protection of the mapping holding the first byte (read+execute if none holds it).
  // The mprotect range starts at the page of `address`: with 4096-byte pages, address 0x5008 and
  // size 8 give 0x5000 with length 0x10.
  bool MakeWritable(uint64_t address, size_t size, uint32_t* oldProtection) override {
    int protection = PROT_READ | PROT_EXEC;
    for (const Mapping& m : ReadMaps()) {
      if (m.start <= address && address < m.end) protection = m.protection;
    }
    const uint64_t first = address & ~(PageSize() - 1);
    if (mprotect(reinterpret_cast<void*>(static_cast<uintptr_t>(first)), address + size - first,
                 PROT_READ | PROT_WRITE | PROT_EXEC) != 0) {
      return false;
    }
    // Patched bytes are code: keep them executable even where the maps do not
    // say so (qemu-user lists guest code as r--).
    *oldProtection = static_cast<uint32_t>(protection | PROT_EXEC);
    return true;
  }

  // Covers the same page-rounded range as MakeWritable; a failing mprotect is ignored.
  void RestoreProtection(uint64_t address, size_t size, uint32_t oldProtection) override {
    const uint64_t first = address & ~(PageSize() - 1);
    mprotect(reinterpret_cast<void*>(static_cast<uintptr_t>(first)), address + size - first,
             static_cast<int>(oldProtection));
  }

  // Makes the compiler's cache-clearing builtin cover the patched range before the new code runs.
  void FlushCode(uint64_t address, size_t size) override {
    char* begin = reinterpret_cast<char*>(static_cast<uintptr_t>(address));
    __builtin___clear_cache(begin, begin + size);
  }

  uint64_t CurrentThreadId() override { return static_cast<uint64_t>(pthread_self()); }
  bool IsCurrentThread(void* thread) override {
    return thread == reinterpret_cast<void*>(pthread_self());
  }
  // Suspension and instruction-pointer access are unsupported: these report failure, so only the
  // calling thread, which IsCurrentThread accepts, can take part.
  bool SuspendThread(void*) override { return false; }
  void ResumeThread(void*) override {}
  bool GetThreadIp(void*, uint64_t*) override { return false; }
  bool SetThreadIp(void*, uint64_t) override { return false; }
};

}  // namespace

// Built on the first call; every caller shares this one instance.
OsLayer& PlatformOs() {
  static PosixOs os;
  return os;
}

}  // namespace hookkit
