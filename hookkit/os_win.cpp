// The kit's Windows layer: memory queries and protection, allocation hint a
// function, instruction cache, and the threads named to UpdateThread.
#include <windows.h>

#include "hookkit/os_layer.h"

namespace hookkit {
namespace {

// Address and pointer conversions go through uintptr_t, so 32-bit builds truncate nothing they can
// map.
void* Pointer(uint64_t address) { return reinterpret_cast<void*>(static_cast<uintptr_t>(address)); }
uint64_t Address(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// Readable means committed, not a guard or no-access page, and carrying one of the readable
// protections.
bool Readable(const MEMORY_BASIC_INFORMATION& info) {
  if (info.State != MEM_COMMIT || (info.Protect & (PAGE_GUARD | PAGE_NOACCESS))) return false;
  return (info.Protect & (PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                          PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)) != 0;
}

class WindowsOs : public OsLayer {
 public:
  // Each step jumps `got` to the end of the region holding address+got, measured from `address`.
  // For example, address 0x10010 in a region based at 0x10000 of size 0x1000 gives got 0xFF0. A
  // failed query or an unreadable region ends the walk.
  size_t ReadableBytes(uint64_t address, size_t wanted) override {
    size_t got = 0;
    while (got < wanted) {
      MEMORY_BASIC_INFORMATION info;
      if (VirtualQuery(Pointer(address + got), &info, sizeof info) != sizeof info) break;
      if (!Readable(info)) break;
      got = static_cast<size_t>(Address(info.BaseAddress) + info.RegionSize - address);
    }
    return got < wanted ? got : wanted;
  }

  // Clamps the range to the application address bounds, then alternates one region down and one
  // region up from the hint. It returns the first block allocated in that order, or 0 once both
  // directions are closed.
  uint64_t AllocateCode(uint64_t hint, uint64_t low, uint64_t high, size_t size) override {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const uint64_t granule = system.dwAllocationGranularity;
    const uint64_t floor = Max(low, Address(system.lpMinimumApplicationAddress));
    const uint64_t ceiling = Min(high, Address(system.lpMaximumApplicationAddress));
    // Walk the free regions outward from `hint`, one step below and one above.
    uint64_t below = hint & ~(granule - 1), above = below;
    bool downOpen = true, upOpen = true;
    while (downOpen || upOpen) {
      if (downOpen) {
        if (uint64_t got = TryBelow(&below, floor, ceiling, granule, size)) return got;
        // TryBelow sets the cursor to 0 when it gives up, which closes the downward walk here.
        downOpen = below >= floor && below != 0;
      }
      if (upOpen) {
        if (uint64_t got = TryAbove(&above, floor, ceiling, granule, size)) return got;
        upOpen = above + size - 1 <= ceiling;
      }
    }
    return 0;
  }

  // The old protection returned here is what RestoreProtection must get back; VirtualProtect
  // applies to every page the range touches.
  bool MakeWritable(uint64_t address, size_t size, uint32_t* oldProtection) override {
    DWORD old = 0;
    if (!VirtualProtect(Pointer(address), size, PAGE_EXECUTE_READWRITE, &old)) return false;
    *oldProtection = old;
    return true;
  }

  void RestoreProtection(uint64_t address, size_t size, uint32_t oldProtection) override {
    DWORD ignored = 0;
    VirtualProtect(Pointer(address), size, oldProtection, &ignored);
  }

  void FlushCode(uint64_t address, size_t size) override {
    FlushInstructionCache(GetCurrentProcess(), Pointer(address), size);
  }

  uint64_t CurrentThreadId() override { return GetCurrentThreadId(); }
  bool IsCurrentThread(void* thread) override {
    return GetThreadId(static_cast<HANDLE>(thread)) == GetCurrentThreadId();
  }
  // SuspendThread reports failure as (DWORD)-1.
  bool SuspendThread(void* thread) override {
    return ::SuspendThread(static_cast<HANDLE>(thread)) != static_cast<DWORD>(-1);
  }
  void ResumeThread(void* thread) override { ::ResumeThread(static_cast<HANDLE>(thread)); }

  // CONTEXT_CONTROL includes the instruction pointer; which field holds it depends on the build's
  // bitness.
  bool GetThreadIp(void* thread, uint64_t* ip) override {
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_CONTROL;
    if (!GetThreadContext(static_cast<HANDLE>(thread), &context)) return false;
#ifdef _WIN64
    *ip = context.Rip;
#else
    *ip = context.Eip;
#endif
    return true;
  }

  // The context is read before it is written, so the other control registers go back unchanged and
  // only the instruction pointer moves.
  bool SetThreadIp(void* thread, uint64_t ip) override {
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_CONTROL;
    if (!GetThreadContext(static_cast<HANDLE>(thread), &context)) return false;
#ifdef _WIN64
    context.Rip = ip;
#else
    context.Eip = static_cast<DWORD>(ip);
#endif
    return SetThreadContext(static_cast<HANDLE>(thread), &context) != 0;
  }

 private:
  static uint64_t Min(uint64_t a, uint64_t b) { return a < b ? a : b; }
  static uint64_t Max(uint64_t a, uint64_t b) { return a > b ? a : b; }

  // Reserves and commits at exactly `at`; a failing VirtualAlloc gives a null pointer, hence 0.
  static uint64_t Allocate(uint64_t at, size_t size) {
    return Address(VirtualAlloc(Pointer(at), size, MEM_RESERVE | MEM_COMMIT,
                                PAGE_EXECUTE_READ));
  }

  // Tries the highest granule of the free region at or below *cursor; moves
  // the cursor below the region examined.
  static uint64_t TryBelow(uint64_t* cursor, uint64_t floor, uint64_t ceiling, uint64_t granule,
                           size_t size) {
    if (*cursor < floor || *cursor == 0) return 0;
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(Pointer(*cursor), &info, sizeof info) != sizeof info) {
      *cursor = 0;
      return 0;
    }
    const uint64_t regionBase = Address(info.BaseAddress);
    const uint64_t regionEnd = regionBase + info.RegionSize;
    // For a region in use, the cursor later skips below its whole allocation, not just this
    // region.
    const uint64_t allocationBase =
        info.State == MEM_FREE ? regionBase : Address(info.AllocationBase);
    // regionEnd >= size keeps regionEnd - size from wrapping.
    if (info.State == MEM_FREE && regionEnd >= size) {
      // Takes the highest granule-aligned start whose block ends inside both the region and the
      // ceiling. For example, a region ending at 0x7FFF0000 with size 0x1000 gives 0x7FFEF000,
      // aligned to 0x7FFE0000.
      const uint64_t candidate = Min(regionEnd - size, ceiling - size + 1) & ~(granule - 1);
      if (candidate >= regionBase && candidate >= floor) {
        if (uint64_t got = Allocate(candidate, size)) return got;
      }
    }
    *cursor = allocationBase > granule ? ((allocationBase - 1) & ~(granule - 1)) : 0;
    return 0;
  }

  // Tries the lowest granule of the free region at or above *cursor; moves
  // the cursor past the region examined.
  static uint64_t TryAbove(uint64_t* cursor, uint64_t floor, uint64_t ceiling, uint64_t granule,
                           size_t size) {
    if (*cursor + size - 1 > ceiling) return 0;
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(Pointer(*cursor), &info, sizeof info) != sizeof info) {
      *cursor = UINT64_MAX - size;
      return 0;
    }
    const uint64_t regionBase = Address(info.BaseAddress);
    const uint64_t regionEnd = regionBase + info.RegionSize;
    if (info.State == MEM_FREE) {
      // Takes the lowest granule-aligned start in the free region that is not below the floor.
      const uint64_t candidate = (Max(regionBase, floor) + granule - 1) & ~(granule - 1);
      if (candidate + size <= regionEnd && candidate + size - 1 <= ceiling) {
        if (uint64_t got = Allocate(candidate, size)) return got;
      }
    }
    *cursor = (regionEnd + granule - 1) & ~(granule - 1);
    return 0;
  }
};

}  // namespace

OsLayer& PlatformOs() {
  static WindowsOs os;
  return os;
}

}  // namespace hookkit
