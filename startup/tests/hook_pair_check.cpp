// Compiled, not run: a saved entry paired with a hook of another function
// type must be rejected by the compiler. HOOK_VARIANT picks the hook.

#include "startup/hook_pair.h"

#ifdef _WIN32
#include <windows.h>
#define RESULT HFONT
#define CONVENTION WINAPI
#else
#define RESULT void*
#define CONVENTION
#endif

using Record = const void*;
RESULT CONVENTION SystemFunction(Record record);
decltype(&SystemFunction) TrueSystemFunction = SystemFunction;

#if HOOK_VARIANT == 0  // same type: compiles
RESULT CONVENTION Hook(Record record);
#elif HOOK_VARIANT == 1  // another parameter
RESULT CONVENTION Hook(int record);
#elif HOOK_VARIANT == 2  // one parameter more
RESULT CONVENTION Hook(Record record, int extra);
#elif HOOK_VARIANT == 3  // another result
int CONVENTION Hook(Record record);
#elif HOOK_VARIANT == 4  // cdecl where the system function is __stdcall (32-bit)
RESULT __cdecl Hook(Record record);
#endif

HookPair pair = PairHook(&TrueSystemFunction, Hook);
