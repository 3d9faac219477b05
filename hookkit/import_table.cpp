#include "hookkit/import_table.h"

#include <cstring>

#include "core/library_names.h"
#include "hookkit/transaction.h"

namespace hookkit {
namespace {

constexpr size_t kPointerSize = sizeof(void*);
constexpr uint16_t kNativeMagic = kPointerSize == 8 ? 0x20B : 0x10B;  // PE32+ : PE32
constexpr uint64_t kOrdinalFlag = uint64_t{1} << (kPointerSize * 8 - 1);
constexpr size_t kDescriptorSize = 20;
constexpr size_t kMaxNameLength = 512;

uint64_t Load(uint64_t address, size_t size) {
  uint64_t value = 0;
  std::memcpy(&value, reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), size);
  return value;  // little endian
}

// The parts of a mapped image's headers that the import walk needs; every
// offset is checked against the image's size before it is read.
struct Image {
  uint64_t base = 0;
  uint64_t size = 0;        // SizeOfImage
  uint32_t entryPoint = 0;  // AddressOfEntryPoint
  uint32_t importRva = 0;
  uint32_t importSize = 0;

  bool Has(uint64_t rva, uint64_t bytes) const { return rva <= size && bytes <= size - rva; }
  uint64_t At(uint64_t rva, size_t bytes) const { return Load(base + rva, bytes); }
  // A NUL-terminated name inside the image; false when it runs out of it.
  bool Name(uint64_t rva, std::string* name) const {
    name->clear();
    for (uint64_t i = rva; Has(i, 1) && name->size() < kMaxNameLength; ++i) {
      const char c = static_cast<char>(At(i, 1));
      if (c == '\0') return true;
      name->push_back(c);
    }
    return false;
  }
};

Error OpenImage(OsLayer& os, uint64_t base, Image* image) {
  const Error bad{kBadImage, base};
  if (os.ReadableBytes(base, 0x40) != 0x40) return {kUnreadable, base};
  if (Load(base, 2) != 0x5A4D) return bad;  // "MZ"
  const uint64_t nt = base + Load(base + 0x3C, 4);
  // signature, file header (20 bytes), optional header up to its directories
  constexpr size_t kHeaders = 4 + 20 + 112 + 16;
  if (os.ReadableBytes(nt, kHeaders) != kHeaders) return {kUnreadable, nt};
  if (Load(nt, 4) != 0x4550) return bad;  // "PE\0\0"
  const uint64_t optional = nt + 24;
  if (Load(optional, 2) != kNativeMagic) return bad;
  image->base = base;
  image->entryPoint = static_cast<uint32_t>(Load(optional + 16, 4));
  image->size = Load(optional + 56, 4);
  const uint64_t directoryCount = Load(optional + (kPointerSize == 8 ? 108 : 92), 4);
  const uint64_t directories = optional + (kPointerSize == 8 ? 112 : 96);
  if (directoryCount > 1) {
    image->importRva = static_cast<uint32_t>(Load(directories + 8, 4));
    image->importSize = static_cast<uint32_t>(Load(directories + 12, 4));
  }
  if (os.ReadableBytes(base, image->size) != image->size) return {kUnreadable, base};
  if (image->importRva != 0 && !image->Has(image->importRva, kDescriptorSize)) return bad;
  return {};
}

// One descriptor's slots.
Error ReadDescriptor(const Image& image, uint64_t descriptor, std::vector<ImportSlot>* slots) {
  const Error bad{kBadImage, image.base + descriptor};
  std::string dll;
  if (!image.Name(image.At(descriptor + 12, 4), &dll)) return bad;
  const uint64_t firstThunk = image.At(descriptor + 16, 4);
  const uint64_t nameTable = image.At(descriptor, 4);  // OriginalFirstThunk, 0 in old linkers
  const uint64_t names = nameTable != 0 ? nameTable : firstThunk;
  for (uint64_t i = 0;; ++i) {
    const uint64_t offset = i * kPointerSize;
    if (!image.Has(names + offset, kPointerSize) || !image.Has(firstThunk + offset, kPointerSize)) {
      return bad;
    }
    const uint64_t name = image.At(names + offset, kPointerSize);
    if (name == 0) return {};
    ImportSlot slot;
    slot.address = image.base + firstThunk + offset;
    slot.dll = dll;
    slot.value = image.At(firstThunk + offset, kPointerSize);
    // Without a name table the slot is its own: unbound while it holds an
    // ordinal or an RVA inside the image, which no function address is.
    slot.bound = nameTable != 0 ? slot.value != name
                                : (slot.value & kOrdinalFlag) == 0 && slot.value >= image.size;
    // A bound slot without a name table no longer tells its name.
    const bool named = (name & kOrdinalFlag) == 0 && (nameTable != 0 || !slot.bound);
    if (named && !image.Name(name + 2, &slot.function)) return bad;  // after the 2-byte hint
    slots->push_back(std::move(slot));
  }
}

}  // namespace

Error ReadImportSlots(OsLayer& os, uint64_t base, std::vector<ImportSlot>* slots) {
  Image image;
  if (const Error error = OpenImage(os, base, &image); error.code != kOk) return error;
  if (image.importRva == 0) return {};
  for (uint64_t d = image.importRva;; d += kDescriptorSize) {
    if (!image.Has(d, kDescriptorSize)) return {kBadImage, base + d};
    if (image.At(d + 12, 4) == 0) return {};  // the loader stops at a descriptor without a name
    if (const Error error = ReadDescriptor(image, d, slots); error.code != kOk) return error;
  }
}

uint64_t ImageEntryPoint(OsLayer& os, uint64_t base) {
  Image image;
  if (OpenImage(os, base, &image).code != kOk || image.entryPoint == 0) return 0;
  return base + image.entryPoint;
}

bool DllNameMatches(std::string_view name, std::string_view pattern) {
  const bool prefix = !pattern.empty() && pattern.back() == '*';
  if (prefix) pattern.remove_suffix(1);
  if (prefix && name.size() >= pattern.size()) name = name.substr(0, pattern.size());
  return SameDllName(name, pattern);
}

SlotVerdict JudgeSlot(OsLayer& os, const ImportSlot& slot, const ImportMatch& match,
                      uint64_t hook) {
  if (slot.value == hook) return SlotVerdict::AlreadyHooked;
  if (!slot.bound) {
    if (slot.function != match.function) return SlotVerdict::Other;
    for (const std::string& dll : match.dlls) {
      if (DllNameMatches(slot.dll, dll)) return SlotVerdict::Unbound;
    }
    return SlotVerdict::Other;
  }
  const uint64_t leadsTo = ResolveEntry(os, slot.value, kNativeArch);
  for (uint64_t target : match.targets) {
    if (leadsTo == target) return SlotVerdict::Take;
  }
  return SlotVerdict::Other;
}

Error HookImportSlots(OsLayer& os, uint64_t base, const ImportMatch& match, uint64_t hook,
                      ImportSlotCount* count) {
  *count = {};
  std::vector<ImportSlot> slots;
  if (const Error error = ReadImportSlots(os, base, &slots); error.code != kOk) return error;
  for (const ImportSlot& slot : slots) {
    switch (JudgeSlot(os, slot, match, hook)) {
      case SlotVerdict::Other: break;
      case SlotVerdict::AlreadyHooked: ++count->hooked; break;
      case SlotVerdict::Unbound: ++count->unbound; break;
      case SlotVerdict::Take: {
        uint32_t old = 0;
        if (!os.MakeWritable(slot.address, kPointerSize, &old)) return {kProtectFailed, slot.address};
        // One aligned store: a thread calling through the slot meanwhile
        // gets the function or the hook, never half of each.
        __atomic_store_n(reinterpret_cast<uintptr_t*>(static_cast<uintptr_t>(slot.address)),
                         static_cast<uintptr_t>(hook), __ATOMIC_SEQ_CST);
        os.RestoreProtection(slot.address, kPointerSize, old);
        ++count->hooked;
        break;
      }
    }
  }
  return {};
}

std::vector<uint8_t> BuildCallThenJumpStub(Arch arch, uint64_t stubAddress, uint64_t callee,
                                           uint64_t cell) {
  std::vector<uint8_t> code;
  auto bytes = [&](std::initializer_list<uint8_t> list) { code.insert(code.end(), list); };
  auto value = [&](uint64_t v, size_t size) {
    for (size_t i = 0; i < size; ++i) code.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  if (arch == Arch::X86) {
    bytes({0x60});                                  // pushad
    bytes({0xE8});                                  // call rel32: the callee
    value(callee - (stubAddress + code.size() + 4), 4);
    bytes({0x61});                                  // popad
    bytes({0xFF, 0x25});                            // jmp [abs32]: the saved entry
    value(cell, 4);
    return code;
  }
  // The argument registers of both calling conventions stay as they were;
  // six pushes on an entry's rsp (8 mod 16) and 40 more bytes align the call.
  bytes({0x51, 0x52, 0x41, 0x50, 0x41, 0x51, 0x57, 0x56});  // push rcx, rdx, r8, r9, rdi, rsi
  bytes({0x48, 0x83, 0xEC, 0x28});                          // sub rsp, 40 (shadow space too)
  bytes({0x48, 0xB8});                                      // mov rax, imm64: the callee
  value(callee, 8);
  bytes({0xFF, 0xD0});                                      // call rax
  bytes({0x48, 0x83, 0xC4, 0x28});                          // add rsp, 40
  bytes({0x5E, 0x5F, 0x41, 0x59, 0x41, 0x58, 0x5A, 0x59});  // pop rsi, rdi, r9, r8, rdx, rcx
  bytes({0x48, 0xB8});                                      // mov rax, imm64: the cell
  value(cell, 8);
  bytes({0xFF, 0x20});                                      // jmp [rax]: the saved entry
  return code;
}

}  // namespace hookkit
