// Import-table hooks on images built in memory: which slots are taken, bound
// or not, and which are refused, with the Linux layer for memory queries.
#include "hookkit/import_table.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstring>

#include "hookkit/tests/pe_image.h"
#include "hookkit/transaction.h"

namespace hookkit {
namespace {

using hookkit_test::TestDescriptor;
using hookkit_test::TestImage;

// Each adds a different amount, so a call's result shows which one ran: with 1, a result of 2
// means the target, 3 the other and 4 the hook.
extern "C" int ImportTarget(int x) { return x + 1; }
extern "C" int ImportOther(int x) { return x + 2; }
extern "C" int ImportHook(int x) { return x + 3; }

uint64_t Address(int (*f)(int)) { return reinterpret_cast<uintptr_t>(f); }

// A jump stub leading to `to`, as kernel32's exports lead into kernelbase.
class JumpStub {
 public:
  // Writes a 6-byte indirect jmp followed by the pointer it reads. On 64-bit the zero displacement
  // is RIP-relative and so names the pointer right after the instruction; on 32-bit bytes 2 to 5
  // are overwritten with that pointer's absolute address. The page is then made read+execute.
  explicit JumpStub(uint64_t to) {
    memory_ = static_cast<uint8_t*>(
        mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    const uint8_t jump[6] = {0xFF, 0x25, 0, 0, 0, 0};  // jmp [rip+0] / jmp [abs32]
    std::memcpy(memory_, jump, sizeof jump);
    uint64_t pointerAt = reinterpret_cast<uintptr_t>(memory_) + 6;
    if (sizeof(void*) == 4) std::memcpy(memory_ + 2, &pointerAt, 4);
    std::memcpy(memory_ + 6, &to, sizeof(void*));
    mprotect(memory_, 4096, PROT_READ | PROT_EXEC);
  }
  ~JumpStub() { munmap(memory_, 4096); }
  uint64_t Address() const { return reinterpret_cast<uintptr_t>(memory_); }

 private:
  uint8_t* memory_;
};

// Takes MultiByteToWideChar imported from kernel32, from kernelbase or from any DLL whose name
// starts with the API-set prefix, and takes bound slots by whether they lead to ImportTarget's
// resolved entry.
ImportMatch MultiByteMatch() {
  return {"MultiByteToWideChar",
          {"kernel32.dll", "kernelbase.dll", "api-ms-win-core-string-*"},
          {ResolveEntry(PlatformOs(), Address(ImportTarget), kNativeArch)}};
}

// Three descriptors give five slots in order; slots built with 0 come back unbound, and the others
// bound.
TEST(ImportSlots, ReadsEachDescriptorWithNamesAndWhetherTheLoaderFilledIt) {
  TestImage image({
      {"KERNEL32.dll", {{"GetACP", Address(ImportOther)}, {"MultiByteToWideChar", 0}}},
      {"USER32.dll", {{"", 0}}},                                    // by ordinal
      {"OLD.dll", {{"Old", 0}, {"Bound", Address(ImportOther)}}, false},  // no name table
  });
  std::vector<ImportSlot> slots;
  ASSERT_EQ(ReadImportSlots(PlatformOs(), image.Address(), &slots).code, kOk);
  ASSERT_EQ(slots.size(), 5u);
  const struct {
    const char* dll;
    const char* function;
    bool bound;
  } expected[] = {{"KERNEL32.dll", "GetACP", true},
                  {"KERNEL32.dll", "MultiByteToWideChar", false},
                  {"USER32.dll", "", false},
                  {"OLD.dll", "Old", false},
                  {"OLD.dll", "", true}};  // bound, and nothing left to tell its name
  for (size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(slots[i].address, image.SlotAddress(i)) << i;
    EXPECT_EQ(slots[i].dll, expected[i].dll) << i;
    EXPECT_EQ(slots[i].function, expected[i].function) << i;
    EXPECT_EQ(slots[i].bound, expected[i].bound) << i;
    EXPECT_EQ(slots[i].value, image.Slot(i)) << i;
  }
  EXPECT_EQ(ImageEntryPoint(PlatformOs(), image.Address()), image.Address() + TestImage::kEntry);
}

// Slots in order: 0 KERNEL32 through the stub, 1 GetACP, 2 KernelBase, 3 the API set, 4 kernel32,
// 5 mylib, 6 the renamed OLD.dll import bound to ImportTarget.
TEST(ImportSlots, TakesBoundSlotsByWhereTheyLeadAndUnboundOnesByName) {
  const JumpStub stub(Address(ImportTarget));  // kernel32's export leading into kernelbase
  const uint64_t hook = Address(ImportHook);
  TestImage image({
      {"KERNEL32.dll", {{"MultiByteToWideChar", stub.Address()}, {"GetACP", Address(ImportOther)}}},
      {"KernelBase.dll", {{"MultiByteToWideChar", Address(ImportTarget)}}},
      {"api-ms-win-core-string-l1-1-0.dll", {{"MultiByteToWideChar", 0}}},
      {"kernel32.dll", {{"MultiByteToWideChar", 0}}},
      {"mylib.dll", {{"MultiByteToWideChar", 0}}},  // a game's own function of that name
      {"OLD.dll", {{"Renamed", Address(ImportTarget)}}, false},
  });
  // Values of the three unbound slots, which the first pass must leave as they are.
  const uint64_t unbound[] = {image.Slot(3), image.Slot(4), image.Slot(5)};
  ImportSlotCount count;
  ASSERT_EQ(HookImportSlots(PlatformOs(), image.Address(), MultiByteMatch(), hook, &count).code, kOk);
  EXPECT_EQ(count.hooked, 3);   // through the stub, directly, by address alone
  EXPECT_EQ(count.unbound, 2);  // the API set and kernel32 by name; not mylib.dll
  const uint64_t after[] = {hook, Address(ImportOther), hook, unbound[0], unbound[1], unbound[2], hook};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(image.Slot(i), after[i]) << "slot " << i;

  // The loader fills the rest; the next pass takes the two it named.
  image.Bind(3, Address(ImportTarget));
  // Once bound, slots 3 and 4 lead to ImportTarget and are taken; slot 5, bound to ImportOther, is
  // not, although its name matches. Five slots then lead to the hook.
  image.Bind(4, Address(ImportTarget));
  image.Bind(5, Address(ImportOther));
  ASSERT_EQ(HookImportSlots(PlatformOs(), image.Address(), MultiByteMatch(), hook, &count).code, kOk);
  EXPECT_EQ(count.hooked, 5);
  EXPECT_EQ(count.unbound, 0);
  EXPECT_EQ(image.Slot(3), hook);
  EXPECT_EQ(image.Slot(4), hook);
  EXPECT_EQ(image.Slot(5), Address(ImportOther));
}

// Gives the first three permission letters of the last mapping that holds the address, or the
// first three letters of "none" when no mapping does.
std::string Protection(uint64_t address) {
  FILE* maps = std::fopen("/proc/self/maps", "r");
  char line[512];
  std::string found = "none";
  while (maps && std::fgets(line, sizeof line, maps)) {
    unsigned long long start = 0, end = 0;
    char perms[8] = {};
    if (std::sscanf(line, "%llx-%llx %7s", &start, &end, perms) == 3 && start <= address &&
        address < end) {
      found = perms;
    }
  }
  if (maps) std::fclose(maps);
  return found.substr(0, 3);
}

TEST(ImportSlots, ATableIsWrittenAndGetsItsOwnProtectionBack) {
  // The Linux layer keeps the pages it wrote executable (qemu-user lists
  // guest code as r--), so r-- comes back as r-x; what matters is that a
  // read-only table is read-only again and a writable one stays writable.
  const struct {
    int protection;
    const char* after;
  } cases[] = {
      {PROT_READ, "r-x"},
      {PROT_READ | PROT_WRITE, "rwx"},
  };
  for (const auto& c : cases) {
    TestImage image({{"KERNEL32.dll", {{"MultiByteToWideChar", Address(ImportTarget)}}}});
    // The whole image gets the case's protection before hooking, so the slot's page starts out
    // either read-only or writable.
    mprotect(image.Bytes(), TestImage::kSize, c.protection);
    ImportSlotCount count;
    ASSERT_EQ(HookImportSlots(PlatformOs(), image.Address(), MultiByteMatch(), Address(ImportHook),
                              &count).code,
              kOk);
    EXPECT_EQ(image.Slot(0), Address(ImportHook));
    EXPECT_EQ(Protection(image.SlotAddress(0)), c.after) << c.after;
    const auto call = reinterpret_cast<int (*)(int)>(image.Slot(0));
    // The rewritten slot calls ImportHook: 1 + 3 = 4.
    EXPECT_EQ(call(1), 4);
  }
}

// Each case overwrites one field of a valid image with c.size bytes of c.value at offset c.at;
// reading and hooking must both stop with c.code and hook nothing.
TEST(ImportSlots, RefusesImagesItCannotWalk) {
  const struct {
    const char* name;
    uint32_t at;
    uint64_t value;
    size_t size;
    ErrorCode code;
  } cases[] = {
      {"not MZ", 0, 0x4D5A, 2, kBadImage},
      {"not PE", 0x80, 0x4551, 4, kBadImage},
      {"another architecture", 0x98, sizeof(void*) == 8 ? 0x10B : 0x20B, 2, kBadImage},
      {"import directory past the image", 0x98 + (sizeof(void*) == 8 ? 120 : 104), 0x3FF0, 4,
       kBadImage},
      {"DLL name past the image", 0x400 + 12, 0x5000, 4, kBadImage},
      {"slots past the image", 0x400 + 16, 0x3FFC, 4, kBadImage},
      {"image larger than what is mapped", 0x98 + 56, 0x40000000, 4, kUnreadable},
  };
  for (const auto& c : cases) {
    TestImage image({{"KERNEL32.dll", {{"MultiByteToWideChar", Address(ImportTarget)}}}});
    image.Put(c.at, c.value, c.size);
    std::vector<ImportSlot> slots;
    EXPECT_EQ(ReadImportSlots(PlatformOs(), image.Address(), &slots).code, c.code) << c.name;
    ImportSlotCount count;
    EXPECT_EQ(HookImportSlots(PlatformOs(), image.Address(), MultiByteMatch(), Address(ImportHook),
                              &count).code,
              c.code)
        << c.name;
    EXPECT_EQ(count.hooked, 0) << c.name;
  }
}

// Names are compared without case and in full, unless the pattern ends in '*', in which case the
// name must start with what comes before the '*': "api-ms-win-core-string" fails because that
// prefix includes the trailing '-'.
TEST(ImportSlots, DllNamesMatchWithoutCaseAndByPrefix) {
  const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"KERNEL32.DLL", "kernel32.dll", true},
      {"kernel32", "kernel32.dll", false},
      {"kernel32.dll.bak", "kernel32.dll", false},
      {"API-MS-WIN-CORE-STRING-L1-1-0.dll", "api-ms-win-core-string-*", true},
      {"api-ms-win-core-string-obsolete-l1-1-0.dll", "api-ms-win-core-string-*", true},
      {"api-ms-win-core-file-l1-1-0.dll", "api-ms-win-core-string-*", false},
      {"api-ms-win-core-string", "api-ms-win-core-string-*", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DllNameMatches(c.name, c.pattern), c.matches) << c.name;
}

}  // namespace
}  // namespace hookkit
