#pragma once
// The table the hooks decode with: read at start-up, then watched by a thread
// of its own, so that no text call ever touches the file.

#include <cstddef>

#include "text/tunnel_decoder.h"

class IniSettings;

namespace text {

// The decoder in use, or null while there is no usable table (missing, bad,
// outside the game's folder): every hook then passes its call through. One
// atomic load; a decoder once handed out is never freed, so a call that
// still holds one when the table changes goes on safely.
const TunnelDecoder* CurrentDecoder();

// Reads the table that TEXT/TABLE names, writes its console line, and starts
// the thread that asks for the file's status every 500 ms and swaps in the
// table it reads when that status changed.
void StartTunnelTable(const IniSettings& settings);

}  // namespace text
