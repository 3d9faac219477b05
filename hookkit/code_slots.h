#pragma once
// Slots of memory for relays and trampolines: blocks from the OS near the
// functions they serve, carved into slots that live as long as the process.
// Slots are read+execute; each write makes its page writable only meanwhile.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "hookkit/os_layer.h"
#include "hookkit/x86_decoder.h"

namespace hookkit {

class CodeSlots {
 public:
  static constexpr size_t kSlotSize = 64;

  CodeSlots(OsLayer& os, Arch arch) : os_(os), arch_(arch) {}
  // A slot whose every byte lies within rel32 reach of `near` (x64) or below
  // 4 GiB (x86); 0 if there is no free memory there.
  uint64_t Take(uint64_t near);
  // Writes `size` bytes at the start of `slot`; false if its page could not
  // be made writable.
  bool Write(uint64_t slot, const uint8_t* bytes, size_t size);
  // Fills the slot with int3 and keeps it for a later Take.
  void GiveBack(uint64_t slot);

 private:
  struct Block {
    uint64_t base;
    size_t used;
  };
  OsLayer& os_;
  Arch arch_;
  std::vector<Block> blocks_;
  std::vector<uint64_t> freeSlots_;
};

}  // namespace hookkit
