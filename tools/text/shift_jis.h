#pragma once
// Code page 932 as the encoder needs it: the reading both builds agree on,
// and the characters it holds exactly. Built once from the system's own
// tables (encoding/shift_jis: glibc's CP932 natively, the Windows code page
// in the Windows build), so both builds give the same bytes.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "encoding/shift_jis.h"
#include "text/tunnel_decoder.h"
#include "text/tunnel_table.h"

namespace texttool {

// The system's reading of one byte or pair, but for what typeferry-text
// never takes as code page 932: a byte of 80 or more alone other than the
// half-width katakana (what systems make of 80, A0 and FD-FF differs, and
// a lead byte alone is no character), and the tunnel codes, so that a code
// always means what the table says.
encoding::ShiftJisUnit ShiftJisForText(const char* bytes, size_t length);

// The decoder of typeferry-text's decode and check: the table and that reading.
text::TunnelDecoder TextDecoder(const std::vector<text::TableEntry>& table);

class ShiftJisMap {
 public:
  using Encoder = bool (*)(char32_t c, std::string* bytes);
  ShiftJisMap(text::ShiftJisSource read, Encoder encode);
  // The map of the system's tables, built at the first call.
  static const ShiftJisMap& System();

  // The bytes of `c` when code page 932 holds it exactly: it converts without
  // a best fit and comes back the same. Characters whose bytes are tunnel
  // codes (the user area's private-use characters) are left out, so that a
  // code always means what the table says.
  bool Exact(char32_t c, std::string* bytes) const;

 private:
  std::unordered_map<char32_t, uint16_t> exact_;  // bytes: < 0x100 one byte, else two
};

}  // namespace texttool
