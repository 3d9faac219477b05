#pragma once
// Our function-interception kit: transactions that redirect a function to a
// hook and leave, in the saved entry, a trampoline to the unchanged function.

namespace hookkit {

// 0 on success, otherwise a code saying what failed (see the kit's errors).
long TransactionBegin();
long UpdateThread(void* threadHandle);
long Attach(void** savedEntry, void* hook);
long TransactionCommit();

}  // namespace hookkit
