#pragma once
// Keeps one font request to one rewrite. While a font hook runs on a thread,
// a font request made on that same thread (the system's font functions
// calling each other, or the missing-file message box making its font) is
// passed through untouched: no second rewrite, no second box, and no wait
// on a record hook's lock that this very thread holds.

class FontHookGuard {
 public:
  FontHookGuard();
  ~FontHookGuard();
  FontHookGuard(const FontHookGuard&) = delete;
  FontHookGuard& operator=(const FontHookGuard&) = delete;

  // False when another font hook is already running on this thread.
  bool Outermost() const { return outermost_; }

 private:
  bool outermost_;
};
