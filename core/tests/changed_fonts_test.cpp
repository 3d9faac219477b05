/*
 * Tests the changed-font registry through its three calls: lookups before and after remembering,
 * replacing and forgetting entries, evicting past kChangedFontsKept, and concurrent use from four
 * threads. Handles are integers cast to pointers and never real fonts.
 */
#include "core/changed_fonts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

// Each test uses its own range of made-up handles: the registry is process-wide.
const void* Handle(uintptr_t n) { return reinterpret_cast<const void*>(n); }

TEST(ChangedFonts, RemembersReplacesAndForgets) {
  uint8_t charset = 0;
  // False either because nothing was remembered yet or because the handle is unknown; a null
  // handle returns false before any lookup.
  EXPECT_FALSE(ChangedFontCharset(Handle(0x1000), &charset));
  EXPECT_FALSE(ChangedFontCharset(nullptr, &charset));

  RememberChangedFont(Handle(0x1000), 128);
  RememberChangedFont(Handle(0x1010), 0);
  ASSERT_TRUE(ChangedFontCharset(Handle(0x1000), &charset));
  EXPECT_EQ(charset, 128);
  ASSERT_TRUE(ChangedFontCharset(Handle(0x1010), &charset));
  EXPECT_EQ(charset, 0);

  // The system reuses a deleted font's handle for a font left unchanged.
  RememberChangedFont(Handle(0x1000), 1);
  ASSERT_TRUE(ChangedFontCharset(Handle(0x1000), &charset));
  EXPECT_EQ(charset, 1);
  ForgetChangedFont(Handle(0x1000));
  EXPECT_FALSE(ChangedFontCharset(Handle(0x1000), &charset));
  // Forgetting one handle leaves the others' entries.
  EXPECT_TRUE(ChangedFontCharset(Handle(0x1010), &charset));
}

TEST(ChangedFonts, KeepsTheNewestWhenFull) {
  const uintptr_t base = 0x100000;
  // Runs kChangedFontsKept + 1 times, 4097 handles, so the first is evicted and the second
  // survives.
  for (uintptr_t i = 0; i <= kChangedFontsKept; ++i) RememberChangedFont(Handle(base + i * 16), 128);
  uint8_t charset = 0;
  EXPECT_FALSE(ChangedFontCharset(Handle(base), &charset));
  EXPECT_TRUE(ChangedFontCharset(Handle(base + 16), &charset));
  EXPECT_TRUE(ChangedFontCharset(Handle(base + kChangedFontsKept * 16), &charset));
}

TEST(ChangedFonts, WritersAndReadersAtOnce) {
  const uintptr_t base = 0x900000;
  std::vector<std::thread> threads;
  for (uintptr_t t = 0; t < 4; ++t) {
    threads.emplace_back([=] {
      for (uintptr_t i = 0; i < 500; ++i) {
        // Thread t uses (t*1000 + i)*16 past base with i below 500, so ranges never overlap;
        // thread 1 spans base+16000 to base+23984.
        const void* font = Handle(base + (t * 1000 + i) * 16);
        RememberChangedFont(font, 128);
        uint8_t charset = 0;
        EXPECT_TRUE(ChangedFontCharset(font, &charset));
        EXPECT_EQ(charset, 128);
        // Odd handles are forgotten while other threads insert, mixing erasures with inserts and
        // lookups.
        if (i % 2) ForgetChangedFont(font);
      }
    });
  }
  for (std::thread& t : threads) t.join();
}

}  // namespace
