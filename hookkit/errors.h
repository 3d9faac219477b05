#pragma once
// What the kit reports when it refuses: a code for what failed and the
// address of the instruction or function where it failed.

#include <cstdint>
#include <string>

namespace hookkit {

enum ErrorCode : long {
  kOk = 0,
  kNoTransaction = 1,       // Attach/UpdateThread/Commit without TransactionBegin
  kTransactionOpen = 2,     // TransactionBegin while another one is open
  kNullArgument = 3,        // no saved entry, no function or no hook
  kAlreadyAttached = 4,     // the same function twice in one transaction, or it leads to a hook
  kUnreadable = 5,          // the function's bytes cannot be read
  kUnknownInstruction = 6,  // the length decoder does not know the instruction
  kFunctionTooShort = 7,    // a return, jump or int3 ends the function inside the patch
  kCannotRelocate = 8,      // loop/jecxz, 16-bit branch, indirect or far call
  kOutOfRange = 9,          // a relocated displacement or jump does not fit in 32 bits
  kJumpIntoPatch = 10,      // some branch lands inside the bytes to be overwritten
  kNoMemoryNearTarget = 11, // no free memory within 2 GiB of the function
  kProtectFailed = 12,      // the function's page could not be made writable
  kThreadFailed = 13,       // an updated thread could not be suspended or read
  kTransactionFailed = 14,  // attach or update after an attach of the transaction failed
  kCallInPatch = 15,        // a call inside the patch would return into the patched bytes
  kWrongThread = 16,        // the open transaction belongs to another thread
  kBadImage = 17,           // a module's headers or import table are not those of a PE image
  kNotExported = 18,        // none of the DLLs named exports the imported function
};

struct Error {
  ErrorCode code = kOk;
  uint64_t address = 0;  // the instruction or function concerned; 0 if none
};

const char* Describe(ErrorCode code);
// "function too short at 0x7b601234", for diagnostics.
std::string FormatError(const Error& error);

}  // namespace hookkit
