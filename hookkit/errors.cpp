/*
 * Turns error codes into short phrases and into a one-line diagnostic that carries the failing
 * address.
 */
#include "hookkit/errors.h"

#include <cinttypes>
#include <cstdio>

namespace hookkit {

// ErrorCode is based on long, so it can hold values that are not enumerators; those leave the
// switch and come back as "unknown error".
const char* Describe(ErrorCode code) {
  switch (code) {
    case kOk: return "no error";
    case kNoTransaction: return "no transaction open";
    case kTransactionOpen: return "a transaction is already open";
    case kNullArgument: return "missing saved entry, function or hook";
    case kAlreadyAttached: return "function already attached";
    case kUnreadable: return "function bytes not readable";
    case kUnknownInstruction: return "instruction not decodable";
    case kFunctionTooShort: return "function too short";
    case kCannotRelocate: return "instruction cannot be relocated";
    case kOutOfRange: return "relocated displacement out of range";
    case kJumpIntoPatch: return "jump into the patched bytes";
    case kNoMemoryNearTarget: return "no memory within 2 GiB of the function";
    case kProtectFailed: return "protection change failed";
    case kThreadFailed: return "thread could not be suspended";
    case kTransactionFailed: return "an attach of the transaction failed";
    case kCallInPatch: return "call returning into the patched bytes";
    case kWrongThread: return "transaction belongs to another thread";
    case kBadImage: return "module headers or import table malformed";
    case kNotExported: return "function not exported by the DLLs named";
  }
  return "unknown error";
}

std::string FormatError(const Error& error) {
  // 160 bytes hold the longest phrase and a 64-bit address; snprintf cuts anything longer rather
  // than writing past the buffer.
  char text[160];
  // The address prints in lowercase hex without padding, so 0 shows as 0x0.
  std::snprintf(text, sizeof text, "%s at 0x%" PRIx64, Describe(error.code), error.address);
  return text;
}

}  // namespace hookkit
