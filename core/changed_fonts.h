#pragma once
// The fonts the library changed, each with the character set the game asked
// for. A changed font may read bytes in another code page than the game
// expects (its character set is the one under which the system keeps the
// face); the text hooks look a font up here to read the game's bytes as the
// game meant them. Every call is thread-safe; a lookup while nothing was
// ever changed is one atomic load.

#include <cstdint>

// `font` is a font handle. Remembering a handle again replaces its entry.
void RememberChangedFont(const void* font, uint8_t askedCharset);
// A font the library left as the game asked: a handle the system reuses
// after a changed font was deleted must not keep that font's entry.
void ForgetChangedFont(const void* font);
// True, with the game's character set, for a font the library changed.
bool ChangedFontCharset(const void* font, uint8_t* askedCharset);

// At most this many fonts are remembered; beyond it the oldest entry goes.
constexpr unsigned kChangedFontsKept = 4096;
