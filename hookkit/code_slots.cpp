/*
 * Hands out 64-byte slots from 64 KiB blocks that the OS allocates near the function served. Take
 * searches a window around the target, first among given-back slots, then in a block's unused
 * tail, and only then asks the OS for a new block.
 */
#include "hookkit/code_slots.h"

#include <cstring>

namespace hookkit {
namespace {

// 64 KiB holds 1024 slots of 64 bytes.
constexpr size_t kBlockSize = 64 * 1024;
// Keeps every byte of a slot within rel32 reach of every byte of the function.
constexpr uint64_t kNearReach = 0x7FF00000;

}  // namespace

uint64_t CodeSlots::Take(uint64_t near) {
  uint64_t low = 0x10000, high = UINT64_MAX;
  if (arch_ == Arch::X64) {
    // Keeps the window's low end at 0x10000 or above, so a small address cannot wrap around below
    // zero.
    low = near > kNearReach + low ? near - kNearReach : low;
    high = near + kNearReach;
  } else {
    high = 0xFFFFFFFFu;
  }
  for (size_t i = 0; i < freeSlots_.size(); ++i) {
    const uint64_t slot = freeSlots_[i];
    if (slot >= low && slot + kSlotSize - 1 <= high) {
      freeSlots_.erase(freeSlots_.begin() + static_cast<std::ptrdiff_t>(i));
      return slot;
    }
  }
  for (Block& block : blocks_) {
    if (block.used + kSlotSize <= kBlockSize && block.base >= low &&
        block.base + kBlockSize - 1 <= high) {
      const uint64_t slot = block.base + block.used;
      block.used += kSlotSize;
      return slot;
    }
  }
  const uint64_t base = os_.AllocateCode(near, low, high, kBlockSize);
  if (base == 0) return 0;
  // The first slot of a new block is returned at once, so the block starts with one slot used.
  blocks_.push_back({base, kSlotSize});
  return base;
}

bool CodeSlots::Write(uint64_t slot, const uint8_t* bytes, size_t size) {
  uint32_t protection = 0;
  // The old protection is restored after the copy, and the cache flush follows so that the new
  // bytes are what executes.
  if (!os_.MakeWritable(slot, size, &protection)) return false;
  std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(slot)), bytes, size);
  os_.RestoreProtection(slot, size, protection);
  os_.FlushCode(slot, size);
  return true;
}

void CodeSlots::GiveBack(uint64_t slot) {
  uint8_t filler[kSlotSize];
  std::memset(filler, 0xCC, sizeof filler);
  Write(slot, filler, sizeof filler);  // if this fails the slot keeps dead code
  freeSlots_.push_back(slot);
}

}  // namespace hookkit
