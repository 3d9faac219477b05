/*
 * Passes each public transaction call to one shared Transaction, built over the platform layer on
 * first use, and keeps the latest failure for LastError.
 */
#include "hookkit/hookkit.h"

#include "hookkit/transaction.h"

namespace hookkit {
namespace {

Transaction& Current() {
  static Transaction transaction(PlatformOs());
  return transaction;
}

Error& Last() {
  static Error last;
  return last;
}

// A call refused for coming from another thread leaves the owner's last error.
long Report(Error error) {
  // A success leaves the stored error as it was, so LastError still reports the last failure after
  // later calls succeed.
  if (error.code != kOk && error.code != kWrongThread) Last() = error;
  return error.code;
}

}  // namespace

long TransactionBegin() { return Report(Current().Begin()); }
long UpdateThread(void* threadHandle) { return Report(Current().UpdateThread(threadHandle)); }
long Attach(void** savedEntry, void* hook) { return Report(Current().Attach(savedEntry, hook)); }
long TransactionCommit() { return Report(Current().Commit()); }
long TransactionAbort() { return Report(Current().Abort()); }
Error LastError() { return Last(); }

}  // namespace hookkit
