#pragma once
// A loaded module's image as the import-table code reads it, built in memory
// for tests: headers of this process's architecture, import descriptors,
// their name tables and their slots, bound or not as a case wants.

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace hookkit_test {

constexpr size_t kThunk = sizeof(void*);
constexpr uint64_t kOrdinal = uint64_t{1} << (kThunk * 8 - 1);

struct TestImport {
  std::string function;  // empty: by ordinal 7
  uint64_t boundTo = 0;  // 0: unbound, the slot holds what the name table holds
};

struct TestDescriptor {
  std::string dll;
  std::vector<TestImport> imports;
  bool nameTable = true;  // false: OriginalFirstThunk 0, as old linkers leave it
};

class TestImage {
 public:
  static constexpr uint32_t kSize = 0x4000;
  static constexpr uint32_t kEntry = 0x3F00;

  explicit TestImage(const std::vector<TestDescriptor>& descriptors) {
    void* memory = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    base_ = static_cast<uint8_t*>(memory);
    Put(0, 0x5A4D, 2);                        // MZ
    Put(0x3C, 0x80, 4);                       // e_lfanew
    Put(0x80, 0x4550, 4);                     // PE\0\0
    const uint32_t optional = 0x80 + 24;
    Put(optional, kThunk == 8 ? 0x20B : 0x10B, 2);
    Put(optional + 16, kEntry, 4);            // AddressOfEntryPoint
    Put(optional + 56, kSize, 4);             // SizeOfImage
    const uint32_t directories = optional + (kThunk == 8 ? 112 : 96);
    Put(optional + (kThunk == 8 ? 108 : 92), 16, 4);
    Put(directories + 8, kImports, 4);        // the import directory
    Put(directories + 12, static_cast<uint32_t>((descriptors.size() + 1) * 20), 4);
    uint32_t next = 0x800;                    // names, name tables and slots from here on
    for (size_t d = 0; d < descriptors.size(); ++d) {
      const TestDescriptor& descriptor = descriptors[d];
      const uint32_t at = kImports + static_cast<uint32_t>(d) * 20;
      const uint32_t dllName = next;
      next = PutText(next, descriptor.dll);
      const size_t count = descriptor.imports.size() + 1;
      const uint32_t names = Align(next);
      const uint32_t slots = names + static_cast<uint32_t>(count * kThunk);
      next = slots + static_cast<uint32_t>(count * kThunk);
      for (size_t i = 0; i < descriptor.imports.size(); ++i) {
        const TestImport& import = descriptor.imports[i];
        uint64_t name = kOrdinal | 7;
        if (!import.function.empty()) {
          name = next;
          Put(next, static_cast<uint64_t>(i), 2);  // hint
          next = PutText(next + 2, import.function);
        }
        Put(names + static_cast<uint32_t>(i * kThunk), name, kThunk);
        Put(slots + static_cast<uint32_t>(i * kThunk), import.boundTo ? import.boundTo : name, kThunk);
        slotAddresses_.push_back(Address() + slots + i * kThunk);
      }
      Put(at, descriptor.nameTable ? names : 0, 4);
      Put(at + 12, dllName, 4);
      Put(at + 16, slots, 4);
    }
  }
  ~TestImage() { munmap(base_, kSize); }
  TestImage(const TestImage&) = delete;
  TestImage& operator=(const TestImage&) = delete;

  uint64_t Address() const { return reinterpret_cast<uintptr_t>(base_); }
  uint8_t* Bytes() { return base_; }
  // Slot i of all descriptors in order.
  uint64_t Slot(size_t i) const {
    uint64_t value = 0;
    std::memcpy(&value, reinterpret_cast<const void*>(slotAddresses_[i]), kThunk);
    return value;
  }
  uint64_t SlotAddress(size_t i) const { return slotAddresses_[i]; }
  // What the loader does: fills slot i.
  void Bind(size_t i, uint64_t to) {
    std::memcpy(reinterpret_cast<void*>(slotAddresses_[i]), &to, kThunk);
  }
  void Put(uint32_t at, uint64_t value, size_t size) { std::memcpy(base_ + at, &value, size); }

 private:
  static constexpr uint32_t kImports = 0x400;
  static uint32_t Align(uint32_t at) { return (at + 7) & ~7u; }
  uint32_t PutText(uint32_t at, const std::string& text) {
    std::memcpy(base_ + at, text.c_str(), text.size() + 1);
    return at + static_cast<uint32_t>(text.size()) + 1;
  }

  uint8_t* base_ = nullptr;
  std::vector<uint64_t> slotAddresses_;
};

}  // namespace hookkit_test
