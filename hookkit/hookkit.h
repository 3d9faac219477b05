#pragma once
// Our function-interception kit: transactions that redirect a function to a
// hook and leave, in the saved entry, a trampoline to the unchanged function.
//
//   TransactionBegin();
//   UpdateThread(GetCurrentThread());
//   Attach(&TrueCreateFontA, reinterpret_cast<void*>(HookCreateFontA));
//   TransactionCommit();   // all attaches take effect, or none
//
// Each returns 0 on success, otherwise an ErrorCode (hookkit/errors.h);
// LastError() tells where the last failure happened. A transaction belongs
// to the thread that began it: other threads get kWrongThread until it ends.

#include "hookkit/errors.h"

namespace hookkit {

long TransactionBegin();
// Threads other than the caller are suspended during the commit, and moved
// to the trampoline if they stopped inside the bytes being replaced.
long UpdateThread(void* threadHandle);
// Everything that can fail happens here; nothing is written until commit.
long Attach(void** savedEntry, void* hook);
// Writes every recorded redirection, or none if an attach failed.
long TransactionCommit();
// Drops the open transaction without writing anything.
long TransactionAbort();

Error LastError();

}  // namespace hookkit
