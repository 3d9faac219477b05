// The transaction's all-or-nothing behaviour, over the Linux layer with a few
// services scripted: code and our slot block sit at fixed addresses chosen
// so that reach and failures are certain.
#include "hookkit/transaction.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>

#include "hookkit/tests/test_bytes.h"

namespace hookkit {
namespace {

constexpr uint64_t kCode = 0x500000000000;          // two functions live here
constexpr uint64_t kSlots = kCode - 0x40000000;     // our block, 1 GiB below
constexpr uint64_t kFakeThreadIp = kCode + 1;       // inside the first copied bytes

class ScriptedOs : public OsLayer {
 public:
  size_t ReadableBytes(uint64_t address, size_t wanted) override {
    return real.ReadableBytes(address, wanted);
  }
  uint64_t AllocateCode(uint64_t, uint64_t low, uint64_t high, size_t size) override {
    if (!giveMemory || kSlots < low || kSlots + size - 1 > high) return 0;
    return kSlots;
  }
  bool MakeWritable(uint64_t address, size_t size, uint32_t* old) override {
    if (protectCalls++ == failProtectAt) return false;
    ++writable;
    return real.MakeWritable(address, size, old);
  }
  void RestoreProtection(uint64_t address, size_t size, uint32_t old) override {
    --writable;
    real.RestoreProtection(address, size, old);
  }
  void FlushCode(uint64_t address, size_t size) override { real.FlushCode(address, size); }
  uint64_t CurrentThreadId() override { return threadId; }
  bool IsCurrentThread(void* thread) override { return thread == nullptr; }
  bool SuspendThread(void*) override { return suspendWorks && ++suspended; }
  void ResumeThread(void*) override { --suspended; }
  bool GetThreadIp(void*, uint64_t* ip) override {
    *ip = threadIp;
    return true;
  }
  bool SetThreadIp(void*, uint64_t ip) override {
    threadIp = ip;
    return true;
  }

  OsLayer& real = PlatformOs();
  bool giveMemory = true, suspendWorks = true;
  int protectCalls = 0, failProtectAt = -1, writable = 0, suspended = 0;
  uint64_t threadIp = kFakeThreadIp;
  uint64_t threadId = 1;  // the thread calling the transaction
};

class TransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (uint64_t at : {kCode, kSlots}) {
      void* got = mmap(reinterpret_cast<void*>(at), 0x10000, PROT_READ | PROT_WRITE | PROT_EXEC,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
      ASSERT_EQ(reinterpret_cast<uint64_t>(got), at) << "address taken";
    }
    // push rbp; mov rbp,rsp; ... and a load of data 2 GiB ahead, beyond the slots' reach
    Put(kCode, "55 48 89 E5 8B 47 08 5D C3 CC CC CC CC CC CC CC");
    Put(kCode + 0x10, "8B 05 00 FF FF 7F C3 CC CC CC CC CC CC CC CC CC");
    std::memcpy(original, Code(0), sizeof original);
  }
  void TearDown() override {
    munmap(reinterpret_cast<void*>(kCode), 0x10000);
    munmap(reinterpret_cast<void*>(kSlots), 0x10000);
  }
  static void Put(uint64_t at, const char* hex) {
    const std::vector<uint8_t> bytes = Hex(hex);
    std::memcpy(reinterpret_cast<void*>(at), bytes.data(), bytes.size());
  }
  static uint8_t* Code(uint64_t offset) { return reinterpret_cast<uint8_t*>(kCode + offset); }
  bool Unchanged() const { return std::memcmp(original, Code(0), sizeof original) == 0; }

  ScriptedOs os;
  Transaction transaction{os};
  uint8_t original[32];
  void* entryA = Code(0);
  void* entryB = Code(0x10);
  void* hook = reinterpret_cast<void*>(0x7000);
};

TEST_F(TransactionTest, CommitWritesJumpToRelayAndMovesStoppedThreads) {
  ASSERT_EQ(transaction.Begin().code, kOk);
  ASSERT_EQ(transaction.UpdateThread(reinterpret_cast<void*>(1)).code, kOk);
  ASSERT_EQ(transaction.Attach(&entryA, hook).code, kOk);
  EXPECT_TRUE(Unchanged());  // nothing written before commit
  EXPECT_EQ(entryA, Code(0));
  ASSERT_EQ(transaction.Commit().code, kOk);

  // E9 rel32 to the relay at the start of our slot; the relay holds the hook.
  int32_t rel = 0;
  std::memcpy(&rel, Code(1), 4);
  EXPECT_EQ(Code(0)[0], 0xE9);
  EXPECT_EQ(kCode + 5 + static_cast<int64_t>(rel), kSlots);
  const uint8_t* relay = reinterpret_cast<uint8_t*>(kSlots);
  EXPECT_EQ(std::vector<uint8_t>(relay, relay + 6), Hex("FF 25 00 00 00 00"));
  uint64_t relayTarget = 0;
  std::memcpy(&relayTarget, relay + 6, 8);
  EXPECT_EQ(relayTarget, 0x7000u);
  // The saved entry is the trampoline right after the relay; the thread that
  // stood after push rbp now stands at the copy of mov rbp,rsp.
  EXPECT_EQ(reinterpret_cast<uint64_t>(entryA), kSlots + 16);
  EXPECT_EQ(os.threadIp, kSlots + 16 + 1);
  EXPECT_EQ(os.suspended, 0);
  EXPECT_EQ(os.writable, 0);
}

TEST_F(TransactionTest, AFunctionThatLeadsToOneOfOurHooksIsRefused) {
  ASSERT_EQ(transaction.Begin().code, kOk);
  void* first = entryA;
  ASSERT_EQ(transaction.Attach(&first, hook).code, kOk);
  ASSERT_EQ(transaction.Commit().code, kOk);
  uint8_t patched[16];
  std::memcpy(patched, Code(0), sizeof patched);
  // The same function again, and another name for it: a jump to its entry.
  Put(kCode + 0x20, "E9 DB FF FF FF");  // jmp kCode
  for (void* entry : {entryA, static_cast<void*>(Code(0x20))}) {
    void* again = entry;
    ASSERT_EQ(transaction.Begin().code, kOk);
    const Error error = transaction.Attach(&again, reinterpret_cast<void*>(0x8000));
    EXPECT_EQ(error.code, kAlreadyAttached);
    EXPECT_EQ(error.address, 0x7000u);
    EXPECT_EQ(transaction.Commit().code, kAlreadyAttached);
    EXPECT_EQ(again, entry);
  }
  EXPECT_EQ(std::memcmp(patched, Code(0), sizeof patched), 0);
}

TEST_F(TransactionTest, OneFailedAttachLeavesEverythingAsItWas) {
  const struct {
    const char* name;
    void (*script)(ScriptedOs&);
    bool attachBFails;
    ErrorCode error;
  } cases[] = {
      {"relocated displacement out of range", [](ScriptedOs&) {}, true, kOutOfRange},
      {"no memory near the function", [](ScriptedOs& os) { os.giveMemory = false; }, false,
       kNoMemoryNearTarget},
      {"protection change refused", [](ScriptedOs& os) { os.failProtectAt = 0; }, false,
       kProtectFailed},
      {"thread cannot be suspended", [](ScriptedOs& os) { os.suspendWorks = false; }, false,
       kThreadFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedOs scripted;
    c.script(scripted);
    Transaction t(scripted);
    void* a = entryA;
    void* b = entryA;
    void* other = entryB;
    ASSERT_EQ(t.Begin().code, kOk);
    t.UpdateThread(reinterpret_cast<void*>(1));
    const Error first = t.Attach(c.attachBFails ? &a : &b, hook);
    const Error second = c.attachBFails ? t.Attach(&other, hook) : Error{};
    const Error commit = t.Commit();
    EXPECT_EQ(commit.code, c.error) << FormatError(commit);
    if (c.attachBFails) {
      EXPECT_EQ(first.code, kOk);
      EXPECT_EQ(second.code, c.error);
    } else {
      EXPECT_EQ(first.code, c.error == kThreadFailed ? kOk : c.error);  // threads fail at commit
    }
    EXPECT_TRUE(Unchanged());
    EXPECT_EQ(a, entryA);
    EXPECT_EQ(b, entryA);
    EXPECT_EQ(other, entryB);
    EXPECT_EQ(scripted.writable, 0);  // every page back to its protection
    EXPECT_EQ(scripted.suspended, 0);
  }
}

TEST_F(TransactionTest, ReportsWhereAnAttachFailed) {
  ASSERT_EQ(transaction.Begin().code, kOk);
  const Error error = transaction.Attach(&entryB, hook);
  EXPECT_EQ(error.code, kOutOfRange);
  EXPECT_EQ(error.address, kCode + 0x10);
  EXPECT_EQ(FormatError(error), "relocated displacement out of range at 0x500000000010");
  // later calls of the failed transaction say so; commit reports the first failure
  EXPECT_EQ(transaction.Attach(&entryA, hook).code, kTransactionFailed);
  EXPECT_EQ(transaction.Commit().code, kOutOfRange);
  EXPECT_EQ(transaction.Commit().code, kNoTransaction);
}

TEST_F(TransactionTest, BelongsToTheThreadThatBeganIt) {
  ASSERT_EQ(transaction.Begin().code, kOk);
  os.threadId = 2;
  EXPECT_EQ(transaction.Begin().code, kWrongThread);
  EXPECT_EQ(transaction.UpdateThread(reinterpret_cast<void*>(1)).code, kWrongThread);
  EXPECT_EQ(transaction.Attach(&entryA, hook).code, kWrongThread);
  EXPECT_EQ(transaction.Commit().code, kWrongThread);
  EXPECT_EQ(transaction.Abort().code, kWrongThread);
  EXPECT_TRUE(Unchanged());
  EXPECT_EQ(entryA, Code(0));
  // the owner's transaction is intact: its attach and commit go through
  os.threadId = 1;
  ASSERT_EQ(transaction.Attach(&entryA, hook).code, kOk);
  ASSERT_EQ(transaction.Commit().code, kOk);
  EXPECT_EQ(Code(0)[0], 0xE9);
  // once it ends, any thread may begin the next one
  os.threadId = 2;
  EXPECT_EQ(transaction.Begin().code, kOk);
  EXPECT_EQ(transaction.Abort().code, kOk);
  EXPECT_EQ(os.writable, 0);
}

}  // namespace
}  // namespace hookkit
