// Hooks functions of this very process and runs them: the prologues are
// written in assembly so that each one has the shape under test. Built twice:
// 64-bit natively and 32-bit (gcc -m32) run under qemu-i386-static.
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "hookkit/hookkit.h"
#include "hookkit/import_table.h"
#include "hookkit/tests/pe_image.h"
#include "hookkit/trampoline.h"
#include "hookkit/transaction.h"

#if defined(__i386__)
#define TF_ABI __attribute__((regparm(3)))  // the argument arrives in eax
#else
#define TF_ABI  // System V: the argument arrives in edi
#endif

extern "C" {
// Each tf_ routine is defined in the assembly below for the current architecture, so its entry
// bytes have exactly the shape under test; TF_ABI makes the C++ side pass the int where that
// assembly reads it.
TF_ABI int tf_jcc(int);
TF_ABI int tf_call(int);
TF_ABI int tf_jmp8(int);
TF_ABI int tf_hot(int);
TF_ABI int tf_stub(int);
TF_ABI int tf_rip(int);
TF_ABI int tf_endbr(int);
TF_ABI int tf_prehooked(int);
TF_ABI int tf_filler(int);
TF_ABI int tf_counted(int);
TF_ABI int tf_good(int);
TF_ABI int tf_short(int);
TF_ABI int tf_backjump(int);
TF_ABI int tf_jecxz(int);
TF_ABI int tf_entry(int);
int tf_realign(int);  // cdecl, argument on the stack (32-bit only)
}

// Emits the directives and label that make `name` a global function symbol, so the assembled
// routine satisfies the extern "C" declaration of the same name above.
#define ASM_FUNCTION(name) ".globl " #name "\n.type " #name ", @function\n" #name ":\n"

#if defined(__i386__)
// 32-bit bodies: the argument is read from eax and the result is left in eax, and an instruction
// spelled in .byte has its exact encoding pinned. Results can be traced by hand, e.g. tf_call(5)
// calls tf_double to get 10 and then adds 1 for 11, and tf_prehooked(5) passes through the other
// tool's add to 1005 and is doubled to 2010. The .data part holds the pointer tf_stub jumps
// through and the value 40 that tf_rip adds. The block ends by switching back to AT&T syntax so
// the compiler's own assembly after it still parses.
__asm__(R"(
.intel_syntax noprefix
.text
)" ASM_FUNCTION(tf_jcc) R"(
  test eax, eax
  js 1f
  .byte 0x05; .long 1000        # add eax, 1000
  ret
1:mov eax, -1
  ret
)" ASM_FUNCTION(tf_call) R"(
  .byte 0xE8; .long tf_double - . - 4   # call rel32
  add eax, 1
  ret
tf_double:
  add eax, eax
  ret
)" ASM_FUNCTION(tf_jmp8) R"(
  .byte 0x8D, 0x44, 0x40, 0x00  # lea eax, [eax+eax*2+0]
  .byte 0xEB, 0x02              # jmp short over the ud2
  ud2
  add eax, 7
  ret
  .byte 0xCC, 0xCC, 0xCC, 0xCC, 0xCC
)" ASM_FUNCTION(tf_hot) R"(
  .byte 0x8B, 0xFF              # mov edi, edi
  push ebp
  mov ebp, esp
  add eax, 10
  pop ebp
  ret
)" ASM_FUNCTION(tf_stub) R"(
  .byte 0xFF, 0x25; .long tf_stub_pointer   # jmp [abs32]
tf_stub_real:
  push ebp
  mov ebp, esp
  .byte 0x8D, 0x44, 0x00, 0x01  # lea eax, [eax+eax+1]
  pop ebp
  ret
)" ASM_FUNCTION(tf_rip) R"(
  .byte 0x03, 0x05; .long tf_data_value     # add eax, [abs32]
  ret
)" ASM_FUNCTION(tf_endbr) R"(
  .byte 0xF3, 0x0F, 0x1E, 0xFB  # endbr32
  add eax, 2
  ret
)" ASM_FUNCTION(tf_prehooked) R"(
  .byte 0xE9; .long tf_other_tool - . - 4   # another tool's jmp rel32
  int3
tf_other_tool:
  .byte 0x05; .long 1000        # add eax, 1000
  jmp tf_prehooked_body
tf_prehooked_body:
  add eax, eax
  ret
)" ASM_FUNCTION(tf_filler) R"(
  .byte 0x8D, 0xA4, 0x24, 0x00, 0x00, 0x00, 0x00   # lea esp, [esp+0]
  add eax, 3
  ret
)" ASM_FUNCTION(tf_counted) R"(
  push ebp
  mov ebp, esp
  add eax, 1
  pop ebp
  ret
)" ASM_FUNCTION(tf_good) R"(
  push ebp
  mov ebp, esp
  add eax, 4
  pop ebp
  ret
)" ASM_FUNCTION(tf_short) R"(
  xor eax, eax
  ret
  int3
  int3
  int3
)" ASM_FUNCTION(tf_backjump) R"(
  xor ecx, ecx
1:.byte 0x41                    # inc ecx
  add eax, ecx
  cmp ecx, 3
  jne 1b
  ret
)" ASM_FUNCTION(tf_jecxz) R"(
  mov ecx, eax
  jecxz 1f
  add eax, 5
1:ret
)" ASM_FUNCTION(tf_entry) R"(
  push ebp
  mov ebp, esp
  add eax, 6
  pop ebp
  ret
)" ASM_FUNCTION(tf_realign) R"(
  .byte 0x8D, 0x4C, 0x24, 0x04  # lea ecx, [esp+4]
  .byte 0x83, 0xE4, 0xF0        # and esp, -16
  .byte 0xFF, 0x71, 0xFC        # push dword [ecx-4]
  push ebp
  mov ebp, esp
  push ecx
  mov eax, [ecx]
  add eax, 77
  pop ecx
  pop ebp
  lea esp, [ecx-4]
  ret
.data
tf_stub_pointer: .long tf_stub_real
tf_data_value: .long 40
.text
.att_syntax prefix
)");
#else
// 64-bit bodies, with the System V argument in edi and the result in eax; they compute the same
// results as the 32-bit ones, e.g. tf_jmp8(4) gives 4*3 + 7 = 19 with the ud2 jumped over. Here
// tf_stub and tf_rip reach their data RIP-relative, and tf_realign is only a ud2 because its test
// is built for 32-bit alone. .p2align 3 puts the 8-byte stub pointer on an 8-byte boundary.
__asm__(R"(
.intel_syntax noprefix
.text
)" ASM_FUNCTION(tf_jcc) R"(
  test edi, edi
  js 1f
  lea eax, [rdi+1000]
  ret
1:mov eax, -1
  ret
)" ASM_FUNCTION(tf_call) R"(
  .byte 0xE8; .long tf_double - . - 4   # call rel32
  add eax, 1
  ret
tf_double:
  lea eax, [rdi+rdi]
  ret
)" ASM_FUNCTION(tf_jmp8) R"(
  .byte 0x8D, 0x44, 0x7F, 0x00  # lea eax, [rdi+rdi*2+0]
  .byte 0xEB, 0x02              # jmp short over the ud2
  ud2
  add eax, 7
  ret
  .byte 0xCC, 0xCC, 0xCC, 0xCC, 0xCC
)" ASM_FUNCTION(tf_hot) R"(
  .byte 0x8B, 0xFF              # mov edi, edi
  push rbp
  mov rbp, rsp
  lea eax, [rdi+10]
  pop rbp
  ret
)" ASM_FUNCTION(tf_stub) R"(
  jmp qword ptr [rip + tf_stub_pointer]     # FF 25 rel32
tf_stub_real:
  push rbp
  mov rbp, rsp
  .byte 0x8D, 0x44, 0x3F, 0x01  # lea eax, [rdi+rdi+1]
  pop rbp
  ret
)" ASM_FUNCTION(tf_rip) R"(
  mov eax, dword ptr [rip + tf_data_value]  # 8B 05 rel32
  add eax, edi
  ret
)" ASM_FUNCTION(tf_endbr) R"(
  .byte 0xF3, 0x0F, 0x1E, 0xFA  # endbr64
  lea eax, [rdi+2]
  ret
)" ASM_FUNCTION(tf_prehooked) R"(
  .byte 0xE9; .long tf_other_tool - . - 4   # another tool's jmp rel32
  int3
tf_other_tool:
  .byte 0x81, 0xC7; .long 1000  # add edi, 1000
  jmp tf_prehooked_body
tf_prehooked_body:
  lea eax, [rdi+rdi]
  ret
)" ASM_FUNCTION(tf_filler) R"(
  .byte 0x48, 0x8D, 0xA4, 0x24, 0x00, 0x00, 0x00, 0x00   # lea rsp, [rsp+0]
  lea eax, [rdi+3]
  ret
)" ASM_FUNCTION(tf_counted) R"(
  push rbp
  mov rbp, rsp
  lea eax, [rdi+1]
  pop rbp
  ret
)" ASM_FUNCTION(tf_good) R"(
  push rbp
  mov rbp, rsp
  lea eax, [rdi+4]
  pop rbp
  ret
)" ASM_FUNCTION(tf_short) R"(
  xor eax, eax
  ret
  int3
  int3
  int3
)" ASM_FUNCTION(tf_backjump) R"(
  xor ecx, ecx
  mov eax, edi
1:inc ecx
  add eax, ecx
  cmp ecx, 3
  jne 1b
  ret
)" ASM_FUNCTION(tf_jecxz) R"(
  mov ecx, edi
  jecxz 1f
  lea eax, [rdi+5]
1:ret
)" ASM_FUNCTION(tf_entry) R"(
  push rbp
  mov rbp, rsp
  lea eax, [rdi+6]
  pop rbp
  ret
)" ASM_FUNCTION(tf_realign) R"(
  ud2
.data
.p2align 3
tf_stub_pointer: .quad tf_stub_real
tf_data_value: .long 40
.text
.att_syntax prefix
)");
#endif

namespace {

// Counters that CHECK updates; main prints both and fails the run if any check failed.
int passed = 0, failed = 0;

// Records a result without stopping, so one failure still lets every later check run; the
// do/while(0) makes the macro a single statement, even after an unbraced if.
#define CHECK(condition)                                                              \
  do {                                                                                \
    if (condition) {                                                                  \
      ++passed;                                                                       \
    } else {                                                                          \
      ++failed;                                                                       \
      std::printf("FAILED %s:%d: %s\n", __FILE__, __LINE__, #condition);              \
    }                                                                                 \
  } while (0)

using Fn = TF_ABI int (*)(int);
// Every hook adds this to the original's result, so a hooked call is told apart from an unhooked
// one by value alone, e.g. tf_hot(1) gives 11 unhooked and 100011 hooked.
constexpr int kHookDelta = 100000;
// Counts entries into any hook; tests compare it before and after a call to prove the hook ran
// exactly once, or not at all when the trampoline is called directly. It is atomic because the
// worker thread in TestThreadStartedBefore also runs hooked code.
std::atomic<int> hits{0};

// Converts a function pointer to the void* form the hook kit's calls take.
void* Entry(Fn fn) { return reinterpret_cast<void*>(fn); }

// One hook and saved entry per function, made by a template so each is distinct.
template <int N>
struct Hook {
  // Holds the function's entry before Attach and the trampoline after it, since Attach rewrites it
  // through the pointer it is given.
  static Fn saved;
  // Replacement that Attach installs: counts the entry, runs the original code through the
  // trampoline held in saved, and marks the result with kHookDelta.
  static TF_ABI int Run(int x) {
    ++hits;
    return saved(x) + kHookDelta;
  }
};
template <int N>
Fn Hook<N>::saved = nullptr;

// Runs one attach in a transaction of its own, with only the calling thread registered. Attach and
// commit run even after a failed begin or update, and the first nonzero code among begin/update,
// attach and commit is returned, so an attach refusal is reported ahead of the commit failure that
// follows it.
long AttachAlone(void** saved, void* hook) {
  long rc = hookkit::TransactionBegin();
  if (rc == 0) rc = hookkit::UpdateThread(reinterpret_cast<void*>(pthread_self()));
  const long attached = hookkit::Attach(saved, hook);
  const long committed = hookkit::TransactionCommit();
  return rc != 0 ? rc : attached != 0 ? attached : committed;
}

// One hooked-function scenario: the function, where its saved entry lives, the hook that calls
// through it, and the unhooked result expected for the argument.
struct Case {
  const char* name;
  Fn function;
  Fn* saved;
  Fn hook;
  int argument;
  int expected;
};

// Primes the N-th hook's saved entry with the function itself, which is what Attach expects to
// find before it writes the trampoline there; each N is used once, so no two cases share a slot.
template <int N>
Case Make(const char* name, Fn function, int argument, int expected) {
  Hook<N>::saved = function;
  return {name, function, &Hook<N>::saved, &Hook<N>::Run, argument, expected};
}

// Hooks nine functions whose prologues take different relocation paths, e.g. tf_jcc(-3) takes the
// branch inside the copied bytes and returns -1. Each function stays hooked after its case ends.
void TestPrologues() {
  const Case cases[] = {
      Make<1>("jcc rel8 in the first bytes, taken", tf_jcc, -3, -1),
      Make<2>("call rel32 first", tf_call, 5, 11),
      Make<3>("jmp rel8 in the copied bytes", tf_jmp8, 4, 19),
      Make<4>("hot-patch prologue", tf_hot, 1, 11),
      Make<5>("entry stub jmp through a pointer", tf_stub, 6, 13),
      Make<6>("operand addressed absolutely or RIP-relative", tf_rip, 2, 42),
      Make<7>("endbr at the entry", tf_endbr, 1, 3),
      Make<8>("entry already a jmp rel32 of another tool", tf_prehooked, 5, 2010),
      Make<9>("lea rsp filler", tf_filler, 4, 7),
  };
  // Per case: the unhooked result, then the attach, then that the saved entry became a trampoline,
  // that the patched entry runs the hook once, and that the trampoline alone gives the unhooked
  // result without entering any hook.
  for (const Case& c : cases) {
    std::printf("case: %s\n", c.name);
    CHECK(c.function(c.argument) == c.expected);
    const long rc = AttachAlone(reinterpret_cast<void**>(c.saved), Entry(c.hook));
    CHECK(rc == 0);
    if (rc != 0) {
      // Prints the kit's own description of the refusal; the case's remaining checks assume a hook
      // is in place, so they are skipped.
      std::printf("  attach: %s\n", hookkit::FormatError(hookkit::LastError()).c_str());
      continue;
    }
    CHECK(*c.saved != c.function);
    const int before = hits;
    CHECK(c.function(c.argument) == c.expected + kHookDelta);
    CHECK(hits == before + 1);
    CHECK((*c.saved)(c.argument) == c.expected);  // the trampoline alone
    CHECK(hits == before + 1);
  }
  // The untaken path of the relocated jcc.
  CHECK(tf_jcc(5) == 1005 + kHookDelta);
}

#if defined(__i386__)
// Saved entry for tf_realign; it is plain cdecl because tf_realign reads its argument from the
// stack, so TF_ABI must not apply here.
int (*TrueRealign)(int) = tf_realign;
// Doubles the original's result, e.g. 1 + 77 = 78 becomes 156.
int HookRealign(int x) { return TrueRealign(x) * 2; }

// The prologue aligns esp down to 16 and reaches its argument through ecx, so the copied prologue
// has to keep that stack arithmetic working; TrueRealign(2) giving 79 shows the trampoline still
// finds the argument.
void TestStackRealigningPrologue() {
  std::printf("case: stack-realigning prologue\n");
  CHECK(tf_realign(1) == 78);
  CHECK(AttachAlone(reinterpret_cast<void**>(&TrueRealign), reinterpret_cast<void*>(HookRealign)) ==
        0);
  CHECK(tf_realign(1) == 156);
  CHECK(TrueRealign(2) == 79);
}
#endif

// Each attach fails, and neither the function nor its saved entry changes.
void TestRefusals() {
  // Each row names a function whose prologue the kit must refuse, together with the exact error it
  // must give.
  struct Refusal {
    const char* name;
    Fn function;
    long code;
  } refusals[] = {
      {"function too short", tf_short, hookkit::kFunctionTooShort},
      {"later jump back into the first bytes", tf_backjump, hookkit::kJumpIntoPatch},
      {"jecxz in the first bytes", tf_jecxz, hookkit::kCannotRelocate},
  };
  for (const Refusal& r : refusals) {
    std::printf("case: refuses %s\n", r.name);
    // The first 16 bytes are copied before the attach and compared after it, which proves a
    // refused attach wrote nothing into the function.
    unsigned char bytes[16];
    std::memcpy(bytes, Entry(r.function), sizeof bytes);
    Fn saved = r.function;
    // Hook<20> is shared by all rows, since none of these attaches is expected to succeed.
    CHECK(AttachAlone(reinterpret_cast<void**>(&saved), Entry(&Hook<20>::Run)) == r.code);
    CHECK(hookkit::LastError().code == r.code);
    CHECK(saved == r.function);
    CHECK(std::memcmp(bytes, Entry(r.function), sizeof bytes) == 0);
  }
}

// Checks three transaction rules in turn: a commit applies all or nothing, a function can be
// attached once per transaction, and begin, commit and abort must come in order.
void TestOneImpossibleAttachAppliesNone() {
  std::printf("case: a transaction with one impossible attach applies none\n");
  Hook<30>::saved = tf_good;
  Hook<31>::saved = tf_short;
  unsigned char good[16];
  std::memcpy(good, Entry(tf_good), sizeof good);
  CHECK(hookkit::TransactionBegin() == 0);
  CHECK(hookkit::UpdateThread(reinterpret_cast<void*>(pthread_self())) == 0);
  CHECK(hookkit::Attach(reinterpret_cast<void**>(&Hook<30>::saved), Entry(&Hook<30>::Run)) == 0);
  CHECK(hookkit::Attach(reinterpret_cast<void**>(&Hook<31>::saved), Entry(&Hook<31>::Run)) ==
        hookkit::kFunctionTooShort);
  // The error points two bytes past tf_short's entry, at the ret that follows its two-byte xor,
  // where the function ends too soon for a patch.
  CHECK(hookkit::LastError().address == reinterpret_cast<uintptr_t>(tf_short) + 2);
  CHECK(hookkit::TransactionCommit() == hookkit::kFunctionTooShort);
  // The failing commit leaves both saved entries as they were and tf_good's bytes intact, although
  // tf_good's own Attach had returned 0; tf_good(1) then gives the plain 5 without a hit.
  CHECK(Hook<30>::saved == tf_good);
  CHECK(Hook<31>::saved == tf_short);
  CHECK(std::memcmp(good, Entry(tf_good), sizeof good) == 0);
  const int before = hits;
  CHECK(tf_good(1) == 5);
  CHECK(hits == before);

  std::printf("case: the same function twice in one transaction\n");
  // Two saved slots for the same function: the second Attach is refused with kAlreadyAttached, and
  // the commit then applies neither.
  Fn first = tf_good, second = tf_good;
  CHECK(hookkit::TransactionBegin() == 0);
  CHECK(hookkit::Attach(reinterpret_cast<void**>(&first), Entry(&Hook<32>::Run)) == 0);
  CHECK(hookkit::Attach(reinterpret_cast<void**>(&second), Entry(&Hook<33>::Run)) ==
        hookkit::kAlreadyAttached);
  CHECK(hookkit::TransactionCommit() == hookkit::kAlreadyAttached);
  CHECK(first == tf_good && second == tf_good);
  CHECK(std::memcmp(good, Entry(tf_good), sizeof good) == 0);

  std::printf("case: calls out of order\n");
  // Commit with no open transaction, begin while one is already open, then abort, which leaves no
  // transaction open for the tests after this one.
  CHECK(hookkit::TransactionCommit() == hookkit::kNoTransaction);
  CHECK(hookkit::TransactionBegin() == 0);
  CHECK(hookkit::TransactionBegin() == hookkit::kTransactionOpen);
  CHECK(hookkit::TransactionAbort() == 0);
}

// A thread running before the commit enters the hook afterwards, and the
// saved entry works from it.
void TestThreadStartedBefore() {
  // Hook<40> starts out as tf_counted, so the worker can tell from its value whether the commit
  // has already replaced it with a trampoline.
  std::printf("case: a thread started before the commit\n");
  Hook<40>::saved = tf_counted;
  std::atomic<bool> stop{false};
  std::atomic<int> sawHook{0}, sawTrampoline{0};
  // Loops from before the attach until told to stop: sawHook counts calls that went through the
  // hook (1 + 1 + kHookDelta), sawTrampoline counts calls of the saved trampoline that gave the
  // plain 2.
  std::thread worker([&] {
    while (!stop) {
      if (tf_counted(1) == 2 + kHookDelta) ++sawHook;
      if (Hook<40>::saved != tf_counted && Hook<40>::saved(1) == 2) ++sawTrampoline;
    }
  });
  CHECK(AttachAlone(reinterpret_cast<void**>(&Hook<40>::saved), Entry(&Hook<40>::Run)) == 0);
  // Waits up to 20000 × 0.5 ms, about 10 s, and stops early once the worker has seen both.
  for (int i = 0; i < 20000 && (sawHook == 0 || sawTrampoline == 0); ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  // stop is set before the join so the worker's loop can end; the checks after the join report a
  // worker that never saw the hook or the trampoline.
  stop = true;
  worker.join();
  CHECK(sawHook > 0);
  CHECK(sawTrampoline > 0);
}

// "rw-p" for the mapping that holds `address`; "" if none.
std::string Protection(uintptr_t address) {
  // Scans every line of the maps file, each starting with start-end and a permission field; the
  // last mapping whose range holds the address wins. A file that cannot be opened gives the empty
  // result.
  FILE* maps = std::fopen("/proc/self/maps", "r");
  char line[512];
  std::string found;
  while (maps && std::fgets(line, sizeof line, maps)) {
    unsigned long long start = 0, end = 0;
    char perms[8] = {};
    if (std::sscanf(line, "%llx-%llx %7s", &start, &end, perms) == 3 && start <= address &&
        address < end) {
      found = perms;
    }
  }
  if (maps) std::fclose(maps);
  return found;
}

// No mapping of the process is both writable and executable.
bool NoWritableCode() {
  FILE* maps = std::fopen("/proc/self/maps", "r");
  char line[512];
  // Starts false when the maps file cannot be opened, so an unreadable file counts as a failure
  // rather than a pass; a mapping is flagged when its second and third permission letters are w
  // and x.
  bool none = maps != nullptr;
  while (maps && std::fgets(line, sizeof line, maps)) {
    char perms[8] = {};
    if (std::sscanf(line, "%*x-%*x %7s", perms) == 1 && perms[1] == 'w' && perms[2] == 'x') {
      std::printf("  writable code: %s", line);
      none = false;
    }
  }
  if (maps) std::fclose(maps);
  return none;
}

// The prologues that other kits' test suites exercise, as bytes: each row is
// laid into a page of its own, which is then made read+execute, attached and
// run. Arguments arrive in edi (x64) or eax (x86), results leave in eax.
using RowFn = TF_ABI uintptr_t (*)(uintptr_t);

// Same pattern as Hook, but with a pointer-sized argument and result, and one instantiation per
// row of kRows.
template <size_t N>
struct RowHook {
  static RowFn saved;
  static TF_ABI uintptr_t Run(uintptr_t x) {
    ++hits;
    return saved(x) + kHookDelta;
  }
};
template <size_t N>
RowFn RowHook<N>::saved = nullptr;

// Pairs a row's saved entry with its hook, so a row can find both by its index at runtime.
struct HookSlot {
  RowFn* saved;
  RowFn hook;
};
// Expands to one HookSlot per index, e.g. an index_sequence of 0, 1, 2 gives RowHook<0>, <1> and
// <2>, each with its own saved entry.
template <size_t... I>
std::vector<HookSlot> MakeHookSlots(std::index_sequence<I...>) {
  return {{&RowHook<I>::saved, &RowHook<I>::Run}...};
}

// HotPatch rows are expected to get their trampoline at entry + 2; Normal rows must keep the bytes
// before the entry unchanged and get a trampoline elsewhere.
enum class Form { Normal, HotPatch };
// Whether a row's function is called: the CPU (or qemu) may lack an
// instruction, and a refused call-through-rsi has nothing to call.
enum class Runs { Always, WithSse4a, Never };

// One table-driven prologue: its bytes, the attach verdict, the argument with its unhooked result,
// and which run and patch checks apply.
struct Row {
  const char* name;
  // Hex bytes, "|" before the entry (what comes before it is padding or the
  // function before), "90*300" for 300 nops.
  const char* bytes;
  long verdict;  // 0, or the error that refuses the attach
  uintptr_t argument;
  uint32_t expected;  // the unhooked result; hooked it is kHookDelta more
  Runs runs = Runs::Always;
  Form form = Form::Normal;
  size_t copied = 0;  // nonzero: the trampoline's copy of that many bytes is checked
};

// Parses a row's byte text: spaces are skipped, '|' records how many bytes came before it as the
// entry offset (0 if there is none), and each hex token may carry a decimal *count. E.g. "CC*2 |
// 8B FF" gives CC CC 8B FF with entry 2.
std::vector<uint8_t> RowBytes(const char* text, size_t* entry) {
  std::vector<uint8_t> bytes;
  *entry = 0;
  for (const char* p = text; *p;) {
    if (*p == ' ') {
      ++p;
    } else if (*p == '|') {
      *entry = bytes.size();
      ++p;
    } else {
      char* end = nullptr;
      const auto byte = static_cast<uint8_t>(std::strtoul(p, &end, 16));
      unsigned long count = 1;
      // strtoul leaves end on the character after the hex digits, so a '*' found there introduces
      // the repeat count.
      if (*end == '*') count = std::strtoul(end + 1, &end, 10);
      bytes.insert(bytes.end(), count, byte);
      p = end;
    }
  }
  return bytes;
}

const uint8_t* At(uintptr_t address) { return reinterpret_cast<const uint8_t*>(address); }

// The trampoline holds the first `copied` bytes of the function (`original`
// at `entry`) instruction by instruction, relative targets unchanged, then
// jumps back to the rest.
bool CopyIsFaithful(const uint8_t* original, uintptr_t entry, uintptr_t trampoline,
                    size_t copied) {
  // Decodes for the architecture this test was built for; 15 bytes is the longest an x86
  // instruction can be.
  const hookkit::Arch arch = sizeof(void*) == 8 ? hookkit::Arch::X64 : hookkit::Arch::X86;
  size_t pos = 0;
  while (pos < copied) {
    const auto a = hookkit::DecodeInstruction(original + pos, 15, arch);
    const auto b = hookkit::DecodeInstruction(At(trampoline + pos), 15, arch);
    // A zero length means an undecodable byte; the lengths must match, since each copied
    // instruction keeps its size.
    if (a.length == 0 || a.length != b.length) return false;
    // Each branch must reach the same absolute target from the trampoline as from the original, so
    // any relative displacement in the copy must have been adjusted by the distance it moved.
    if (hookkit::BranchTarget(original + pos, a, entry + pos, arch) !=
        hookkit::BranchTarget(At(trampoline + pos), b, trampoline + pos, arch)) {
      return false;
    }
    // Instructions without a relative field must be copied byte for byte.
    if (a.relSize == 0 && std::memcmp(original + pos, At(trampoline + pos), a.length) != 0) {
      return false;
    }
    pos += a.length;
  }
  // After the copied instructions, pos must land exactly on copied rather than past it, and be
  // followed by a jmp rel32 whose target is entry + copied, the first byte not copied.
  const auto back = hookkit::DecodeInstruction(At(trampoline + pos), 15, arch);
  return pos == copied && At(trampoline + pos)[0] == 0xE9 &&
         hookkit::BranchTarget(At(trampoline + pos), back, trampoline + pos, arch) ==
             entry + copied;
}

#if defined(__i386__)
// 32-bit rows; each verdict is what Attach must return, and a nonzero verdict also means the row's
// bytes must be left exactly as they were.
const Row kRows[] = {
    {"jump back into the patch from past an int3",
     "31 C9 83 C1 01 39 C1 7D 05 EB 01 CC EB F4 89 C8 C3", hookkit::kJumpIntoPatch, 5, 5},
    {"jump back into the patch from 300 bytes on",
     "31 C9 83 C1 01 39 C1 0F 8D 34 01 00 00 EB 01 CC 90*300 E9 C1 FE FF FF 89 C8 C3",
     hookkit::kJumpIntoPatch, 5, 5},
    {"mov edi,edi after int3 padding: hot patch",
     "CC CC CC CC CC | 8B FF 55 8B EC 8D 40 0A 5D C3", 0, 1, 11, Runs::Always, Form::HotPatch},
    {"mov edi,edi after nops the function before runs into",
     "B8 90 90 90 90 90 | 8B FF 55 8B EC 8D 40 0A 5D C3", 0, 1, 11},
    {"call to a thunk that reads its return address",
     "E8 0B 00 00 00 05 1B 00 00 00 8B 00 C3 CC CC CC 8B 04 24 C3 CC*12 28 00 00 00", 0, 0, 40},
    {"call returning into the patch", "FF D6 8D 40 01 C3", hookkit::kCallInPatch, 0, 0, Runs::Never},
    {"short jump at the entry over a loop body", "EB 02 48 90 85 C0 7F FA 83 C0 07 C3",
     hookkit::kFunctionTooShort, 3, 7},
    {"another kit's hot patch: EB F9 back to its jump",
     "E9 10 00 00 00 | EB F9 55 8B EC 8D 40 0A 5D C3 CC*6 83 C0 03 E9 EA FF FF FF", 0, 1, 14},
    {"extrq with two immediates", "66 0F 78 C0 08 00 8D 40 05 C3", 0, 1, 6, Runs::WithSse4a,
     Form::Normal, 6},
    {"insertq with two immediates", "F2 0F 78 C1 08 00 8D 40 05 C3", 0, 1, 6,
     Runs::WithSse4a, Form::Normal, 6},
    {"xbegin and its abort target", "C7 F8 0A 00 00 00 8D 40 05 C3 CC*6 C3", 0, 1, 6, Runs::Never,
     Form::Normal, 6},
};
#else
// 64-bit rows with the same names and verdicts. The row whose argument has its top bits set is
// Normal form, so the kit must copy the instruction at the entry rather than patch the padding,
// and its result is compared on the low 32 bits.
const Row kRows[] = {
    {"jump back into the patch from past an int3", "31 C0 83 C0 01 39 F8 7D 05 EB 01 CC EB F4 C3",
     hookkit::kJumpIntoPatch, 5, 5},
    {"jump back into the patch from 300 bytes on",
     "31 C0 83 C0 01 39 F8 0F 8D 34 01 00 00 EB 01 CC 90*300 E9 C1 FE FF FF C3",
     hookkit::kJumpIntoPatch, 5, 5},
    {"mov edi,edi after int3 padding clears the top of rdi: copied",
     "CC CC CC CC CC | 8B FF 48 8D 05 07 00 00 00 8B 04 B8 C3 CC CC CC 0B 00 00 00 16 00 00 00",
     0, 0xABCD000000000001, 22},
    {"mov edi,edi after nops the function before runs into",
     "B8 90 90 90 90 90 | 8B FF 8D 47 0A C3", 0, 1, 11},
    {"call to a thunk that reads its return address",
     "E8 0B 00 00 00 48 05 1B 00 00 00 8B 00 C3 CC CC 48 8B 04 24 C3 CC*11 28 00 00 00", 0, 0,
     40},
    {"call returning into the patch", "FF D6 8D 47 01 C3", hookkit::kCallInPatch, 0, 0, Runs::Never},
    {"short jump at the entry over a loop body", "EB 02 FF CF 85 FF 7F FA 8D 47 07 C3",
     hookkit::kFunctionTooShort, 3, 7},
    {"another kit's hot patch: EB F9 back to its jump",
     "E9 10 00 00 00 | EB F9 55 48 89 E5 8D 47 0A 5D C3 CC*5 83 C7 03 E9 EA FF FF FF", 0, 1, 14},
    {"extrq with two immediates", "66 0F 78 C0 08 00 8D 47 05 C3", 0, 1, 6, Runs::WithSse4a,
     Form::Normal, 6},
    {"insertq with two immediates", "F2 0F 78 C1 08 00 8D 47 05 C3", 0, 1, 6,
     Runs::WithSse4a, Form::Normal, 6},
    {"xbegin and its abort target", "C7 F8 0A 00 00 00 8D 47 05 C3 CC*6 C3", 0, 1, 6, Runs::Never,
     Form::Normal, 6},
};
#endif

// The builtin queries the CPU that is running (as emulated under qemu), so extrq/insertq rows are
// executed only where the instruction exists; their attach is checked either way.
bool HasSse4a() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("sse4a");
#else
  return false;
#endif
}

void TestPrologueTable() {
  // One hook slot per row, sized from kRows at compile time.
  const std::vector<HookSlot> hooks =
      MakeHookSlots(std::make_index_sequence<sizeof kRows / sizeof kRows[0]>());
  const long page = sysconf(_SC_PAGESIZE);
  std::printf("extrq/insertq rows run: %s\n", HasSse4a() ? "yes (sse4a)" : "no (no sse4a)");
  for (size_t i = 0; i < hooks.size(); ++i) {
    const Row& row = kRows[i];
    std::printf("row: %s\n", row.name);
    size_t entryOffset = 0;
    const std::vector<uint8_t> bytes = RowBytes(row.bytes, &entryOffset);
    // A fresh page for each row, so the row's bytes sit alone and the page's protection can be
    // checked after the attach.
    void* mem = mmap(nullptr, static_cast<size_t>(page), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED) {
      CHECK(false);
      continue;
    }
    // The row starts 64 bytes into the page; everything around it, including those 64 bytes, is
    // int3 from the memset.
    uint8_t* base = static_cast<uint8_t*>(mem) + 64;
    std::memset(mem, 0xCC, static_cast<size_t>(page));
    std::memcpy(base, bytes.data(), bytes.size());
    // The page is made read+execute before the attach, so the kit has to make it writable itself,
    // and the later checks show whether it restored r-x.
    mprotect(mem, static_cast<size_t>(page), PROT_READ | PROT_EXEC);
    const uintptr_t entry = reinterpret_cast<uintptr_t>(base + entryOffset);
    const RowFn function = reinterpret_cast<RowFn>(entry);
    // A row is run only when the CPU can execute it and there is something to call; Never rows are
    // attached but not run.
    const bool run =
        row.runs == Runs::Always || (row.runs == Runs::WithSse4a && HasSse4a());
    if (run) CHECK(static_cast<uint32_t>(function(row.argument)) == row.expected);

    *hooks[i].saved = function;
    const long rc = AttachAlone(reinterpret_cast<void**>(hooks[i].saved),
                                reinterpret_cast<void*>(hooks[i].hook));
    CHECK(rc == row.verdict);
    if (rc != row.verdict) {
      std::printf("  attach: %ld, %s\n", rc, hookkit::FormatError(hookkit::LastError()).c_str());
    }
    const uintptr_t trampoline = reinterpret_cast<uintptr_t>(*hooks[i].saved);
    if (row.verdict != 0) {
      // For a refused row the saved entry still points at the function, and its bytes from base
      // onward are unchanged.
      CHECK(trampoline == entry);
      CHECK(std::memcmp(base, bytes.data(), bytes.size()) == 0);  // nothing written
      // (after a wrong attach the call would crash and hide the rows after it)
      if (run && rc == row.verdict) {
        CHECK(static_cast<uint32_t>(function(row.argument)) == row.expected);
      }
      // A refused row's page is freed; a hooked row's page stays mapped, since its entry now jumps
      // to the hook.
      munmap(mem, static_cast<size_t>(page));
      continue;
    }
    // The attach was expected to succeed but did not; that is already reported above, and nothing
    // hooked is left to check.
    if (rc != 0) continue;
    // Where the patch went, and no writable code left behind.
    if (row.form == Form::HotPatch) {
      // Hot patch: the saved entry skips the two-byte instruction at the entry.
      CHECK(trampoline == entry + 2);
    } else {
      CHECK(std::memcmp(base, bytes.data(), entryOffset) == 0);  // the bytes before: untouched
      CHECK(trampoline != entry + 2);
    }
    // Both the patched function and the trampoline must end up read+execute, not writable.
    CHECK(Protection(entry).substr(0, 3) == "r-x");
    CHECK(Protection(trampoline).substr(0, 3) == "r-x");
    CHECK(NoWritableCode());  // nor the relay, on x64 in the same slot
    if (row.copied != 0) {
      CHECK(CopyIsFaithful(bytes.data() + entryOffset, entry, trampoline, row.copied));
    }
    if (!run) continue;
    const int before = hits;
    // Results are compared on the low 32 bits, since expected is a uint32_t.
    CHECK(static_cast<uint32_t>(function(row.argument)) == row.expected + kHookDelta);
    CHECK(hits == before + 1);
    CHECK(static_cast<uint32_t>((*hooks[i].saved)(row.argument)) == row.expected);
    CHECK(hits == before + 1);
  }
}

// While one thread's transaction is open, another thread's calls are refused
// and change nothing in it.
void TestTransactionBelongsToItsThread() {
  std::printf("case: a transaction belongs to the thread that began it\n");
  // The owning thread opens a transaction with one pending attach of tf_good.
  Hook<50>::saved = tf_good;
  CHECK(hookkit::TransactionBegin() == 0);
  CHECK(hookkit::Attach(reinterpret_cast<void**>(&Hook<50>::saved), Entry(&Hook<50>::Run)) == 0);
  long begin = -1, attach = -1, commit = -1, abort = -1;
  Fn other = tf_counted;
  // Every call from the other thread, Begin included, must be refused with kWrongThread, and its
  // Attach must leave other untouched.
  std::thread intruder([&] {
    begin = hookkit::TransactionBegin();
    attach = hookkit::Attach(reinterpret_cast<void**>(&other), Entry(&Hook<51>::Run));
    commit = hookkit::TransactionCommit();
    abort = hookkit::TransactionAbort();
  });
  intruder.join();
  CHECK(begin == hookkit::kWrongThread && attach == hookkit::kWrongThread);
  CHECK(commit == hookkit::kWrongThread && abort == hookkit::kWrongThread);
  CHECK(other == tf_counted);
  // The owner's commit is unaffected by the refused calls: tf_good(1) now gives 5 + kHookDelta,
  // and the trampoline gives 5.
  CHECK(hookkit::TransactionCommit() == 0);
  CHECK(tf_good(1) == 5 + kHookDelta);
  CHECK(Hook<50>::saved(1) == 5);
}


uint64_t Address(Fn fn) { return reinterpret_cast<uintptr_t>(fn); }

// A module's import slot, rewritten, sends calls through it to the hook;
// the function itself still runs unchanged when called directly.
void TestImportSlotCalls() {
  std::printf("case: a call through a rewritten import slot\n");
  // A built image that imports two functions from KERNEL32.dll, bound to tf_good and tf_jcc, so
  // slot 0 holds tf_good's address as a loader would leave it.
  hookkit_test::TestImage image({{"KERNEL32.dll", {{"MultiByteToWideChar", Address(tf_good)},
                                                   {"GetACP", Address(tf_jcc)}}}});
  // Matches by import name, by DLL name compared without case, and by where a bound slot leads,
  // here tf_good's resolved entry.
  const hookkit::ImportMatch match{
      "MultiByteToWideChar", {"kernel32.dll"},
      {hookkit::ResolveEntry(hookkit::PlatformOs(), Address(tf_good), hookkit::kNativeArch)}};
  CHECK(reinterpret_cast<Fn>(image.Slot(0))(1) == 5);
  hookkit::ImportSlotCount count;
  // The slot is pointed straight at tf_counted rather than at a hook that calls through, so a call
  // through it gives tf_counted(1) = 2.
  const hookkit::Error error =
      hookkit::HookImportSlots(hookkit::PlatformOs(), image.Address(), match, Address(tf_counted),
                               &count);
  CHECK(error.code == hookkit::kOk && count.hooked == 1 && count.unbound == 0);
  CHECK(reinterpret_cast<Fn>(image.Slot(0))(1) == 2);      // the hook
  CHECK(reinterpret_cast<Fn>(image.Slot(1))(1) == 1001);   // another import, untouched
  CHECK(tf_good(1) == 5);
}

// Counts calls to StubCallee, the function the stub runs before it jumps on.
int stubCalls = 0;
extern "C" void StubCallee() { ++stubCalls; }

// An entry point given the call-then-jump stub runs the callee first, then
// itself with its argument intact, at every call.
void TestCallThenJumpStub() {
  std::printf("case: the entry stub calls first, then runs the entry unchanged\n");
  // Memory for the stub: written while writable, then made read+execute.
  void* memory = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  const uint64_t stub = reinterpret_cast<uintptr_t>(memory);
  // Static so that the stub, which reads its jump target from &cell at every call, never reads a
  // dead local; cell starts as tf_entry and Attach turns it into the trampoline.
  static void* cell = reinterpret_cast<void*>(tf_entry);
  const std::vector<uint8_t> code = hookkit::BuildCallThenJumpStub(
      hookkit::kNativeArch, stub, reinterpret_cast<uintptr_t>(&StubCallee),
      reinterpret_cast<uintptr_t>(&cell));
  std::memcpy(memory, code.data(), code.size());
  mprotect(memory, 4096, PROT_READ | PROT_EXEC);
  // The stub itself is the hook: the patched tf_entry jumps to it, it calls StubCallee, then jumps
  // through cell into the trampoline.
  CHECK(AttachAlone(&cell, memory) == 0);
  // tf_entry(1) = 1 + 6 and tf_entry(-7) = -1 show the argument survives the call, and each call
  // through the entry bumps stubCalls once.
  CHECK(tf_entry(1) == 7 && stubCalls == 1);
  CHECK(tf_entry(-7) == -1 && stubCalls == 2);
  CHECK(reinterpret_cast<Fn>(cell)(2) == 8 && stubCalls == 2);  // the saved entry: no stub
}
}  // namespace

int main() {
  // Unbuffered, so every line already printed is out before a crash in a later case.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  TestImportSlotCalls();  // first: the functions it calls are hooked later on
  TestCallThenJumpStub();
  TestPrologues();
#if defined(__i386__)
  TestStackRealigningPrologue();
#endif
  TestRefusals();
  TestOneImpossibleAttachAppliesNone();
  TestThreadStartedBefore();
  TestPrologueTable();
  TestTransactionBelongsToItsThread();
  std::printf("%d passed, %d failed\n", passed, failed);
  // Exit status 1 if any check failed.
  return failed == 0 ? 0 : 1;
}
