#include "startup/deferred_attach_win.h"

#include <windows.h>

#include <mutex>

#include "hookkit/hookkit.h"

// Every thread, the game's main thread included, enters its start routine
// through kernel32's BaseThreadInitThunk once the loader has attached every
// DLL. It takes the thread's start routine in its second argument and its
// parameter in the third, and is fastcall on x86 (ecx, edx, then the stack).
#if defined(__i386__)
#define TF_THREAD_THUNK __attribute__((fastcall))
#else
#define TF_THREAD_THUNK
#endif

namespace {

using ThreadInitThunk = void(TF_THREAD_THUNK*)(DWORD, LPTHREAD_START_ROUTINE, LPVOID);
ThreadInitThunk TrueBaseThreadInitThunk = nullptr;

void (*g_attach)() = nullptr;
std::once_flag g_attached;

// A thread that starts while the first one attaches waits for it, so no game
// code runs before the hooks are in.
void TF_THREAD_THUNK HookBaseThreadInitThunk(DWORD reserved, LPTHREAD_START_ROUTINE start,
                                             LPVOID parameter) {
  std::call_once(g_attached, [] { g_attach(); });
  TrueBaseThreadInitThunk(reserved, start, parameter);
}

}  // namespace

bool AttachAtFirstThreadStart(void (*attach)()) {
  g_attach = attach;
  TrueBaseThreadInitThunk = reinterpret_cast<ThreadInitThunk>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "BaseThreadInitThunk")));
  if (!TrueBaseThreadInitThunk) return false;
  // Stays in place for the life of the process, like every hook of ours. A
  // failed attach leaves the transaction writing nothing.
  if (hookkit::TransactionBegin() != 0) return false;
  hookkit::UpdateThread(GetCurrentThread());
  const bool attached = hookkit::Attach(reinterpret_cast<void**>(&TrueBaseThreadInitThunk),
                                        reinterpret_cast<void*>(HookBaseThreadInitThunk)) == 0;
  return hookkit::TransactionCommit() == 0 && attached;
}
