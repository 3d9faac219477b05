/*
 * Decides whether a conversion code page reads Shift-JIS, resolving the two ANSI aliases to the
 * process's code page.
 */
#include "encoding/shift_jis.h"

#include "encoding/code_pages.h"

namespace encoding {

bool ReadsShiftJis(unsigned codePage, unsigned ansiCodePage) {
  constexpr unsigned kAnsi = 0, kThreadAnsi = 3;  // CP_ACP, CP_THREAD_ACP
  if (codePage == kAnsi || codePage == kThreadAnsi) return ansiCodePage == kCodePageShiftJis;
  return codePage == kCodePageShiftJis;
}

}  // namespace encoding
