#pragma once
// A saved entry and its hook, checked to be of one function type.

#include <type_traits>

struct HookPair {
  void** savedEntry;
  void* hook;
};

// `Function` is deduced from both arguments, so a hook whose parameters,
// result or calling convention differ from the saved entry's does not
// compile. On the 32-bit build the system functions are __stdcall; a cdecl
// hook would unbalance the caller's stack on every call.
template <typename Function>
HookPair PairHook(Function** savedEntry, Function* hook) {
  static_assert(std::is_function<Function>::value, "saved entries hold function pointers");
  return HookPair{reinterpret_cast<void**>(savedEntry), reinterpret_cast<void*>(hook)};
}
