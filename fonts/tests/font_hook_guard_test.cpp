#include "fonts/font_hook_guard.h"

#include <gtest/gtest.h>

#include <thread>

TEST(FontHookGuard, OnlyTheOutermostHookOfAThreadRewrites) {
  {
    FontHookGuard outer;
    EXPECT_TRUE(outer.Outermost());
    {
      FontHookGuard inner;  // the system's own font call inside the hook
      EXPECT_FALSE(inner.Outermost());
      FontHookGuard deeper;
      EXPECT_FALSE(deeper.Outermost());
    }
    // Leaving an inner call does not end the outer one.
    FontHookGuard again;
    EXPECT_FALSE(again.Outermost());
    // Other threads are not held back.
    bool otherOutermost = false;
    std::thread([&] { otherOutermost = FontHookGuard().Outermost(); }).join();
    EXPECT_TRUE(otherOutermost);
  }
  FontHookGuard next;
  EXPECT_TRUE(next.Outermost());
}
