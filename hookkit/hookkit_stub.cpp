#include "hookkit/hookkit.h"

// Records nothing and writes nothing yet.
namespace hookkit {
long TransactionBegin() { return 0; }
long UpdateThread(void*) { return 0; }
long Attach(void**, void*) { return 0; }
long TransactionCommit() { return 0; }
}  // namespace hookkit
