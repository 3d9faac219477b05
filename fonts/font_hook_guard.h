#pragma once
// Keeps one font request to one rewrite. While a font hook runs on a thread,
// a font request made on that same thread (the system's font functions
// calling each other) is passed through untouched: no second rewrite, and no
// wait on a record hook's lock that this very thread holds. So is a request
// made while the thread is inside a load of hook.ini, by any hook: it comes
// from the missing-file box.

class FontHookGuard {
 public:
  FontHookGuard();
  ~FontHookGuard();
  FontHookGuard(const FontHookGuard&) = delete;
  FontHookGuard& operator=(const FontHookGuard&) = delete;

  // False when the request is to be passed through untouched.
  bool Outermost() const { return outermost_; }

 private:
  bool outermost_;
};
