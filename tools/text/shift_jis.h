#pragma once
// Code page 932 as the encoder needs it: the characters it holds exactly, and
// what each byte sequence stands for. Built once from the system's own
// tables (glibc's CP932 natively, the Windows code page in the Windows
// build), so both builds give the same bytes.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace texttool {

// The system's conversions of one character (code_page_932_posix/_win).
// The character that one or two bytes stand for; false when they are not
// one whole character.
bool SystemDecode932(const std::string& bytes, char32_t* character);
// The bytes of a character, without a best-fit or default character; false
// when code page 932 has none.
bool SystemEncode932(char32_t character, std::string* bytes);

class ShiftJisMap {
 public:
  using Decoder = std::function<bool(const std::string&, char32_t*)>;
  using Encoder = std::function<bool(char32_t, std::string*)>;
  ShiftJisMap(const Decoder& decode, const Encoder& encode);
  // The map of the system's tables, built at the first call.
  static const ShiftJisMap& System();

  // The bytes of `c` when code page 932 holds it exactly: it converts without
  // a best fit and comes back the same. Characters whose bytes are tunnel
  // codes (the user area's private-use characters) are left out, so that a
  // code always means what the table says.
  bool Exact(char32_t c, std::string* bytes) const;
  // The character of a single byte, or of a lead and a trail byte; 0 when
  // the code page has none (a tunnel code among them).
  char32_t Single(uint8_t byte) const { return single_[byte]; }
  char32_t Double(uint8_t lead, uint8_t trail) const;

 private:
  char32_t single_[256] = {};
  std::vector<char32_t> double_;  // lead 0x80-0xFF x trail 0x00-0xFF
  std::unordered_map<char32_t, uint16_t> exact_;  // bytes: < 0x100 one byte, else two
};

}  // namespace texttool
