#include "tools/text/shift_jis.h"

#include "text/tunnel_table.h"

namespace texttool {

namespace {

std::string BytesOf(uint16_t code) {
  if (code < 0x100) return std::string(1, static_cast<char>(code));
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

}  // namespace

ShiftJisMap::ShiftJisMap(const Decoder& decode, const Encoder& encode)
    : double_(128 * 256, 0) {
  // Every byte sequence the code page decodes, then the round trip of each
  // character met: it is exact when the system's bytes for it are bytes
  // that stand for it. Tunnel codes are never decoded, so the characters
  // the system keeps there are never exact.
  std::vector<std::pair<char32_t, uint16_t>> decoded;
  char32_t c;
  for (unsigned byte = 0; byte < 0x100; ++byte) {
    // ASCII and the half-width katakana; what systems make of 80, A0 and
    // FD-FF differs, so no text keeps them.
    if (byte >= 0x80 && !(byte >= 0xA1 && byte <= 0xDF)) continue;
    if (decode(BytesOf(static_cast<uint16_t>(byte)), &c)) {
      single_[byte] = c;
      decoded.push_back({c, static_cast<uint16_t>(byte)});
    }
  }
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!text::IsShiftJisLeadByte(static_cast<uint8_t>(lead))) continue;
    for (unsigned trail = 0; trail < 0x100; ++trail) {
      const auto code = static_cast<uint16_t>(lead << 8 | trail);
      if (text::PoolOf(code) != text::CodePool::None) continue;
      if (decode(BytesOf(code), &c)) {
        double_[(lead - 0x80) * 256 + trail] = c;
        decoded.push_back({c, code});
      }
    }
  }
  std::string back;
  for (const auto& [character, code] : decoded) {
    if (exact_.count(character)) continue;
    back.clear();
    if (encode(character, &back) && back == BytesOf(code)) exact_[character] = code;
  }
}

const ShiftJisMap& ShiftJisMap::System() {
  static const ShiftJisMap map(SystemDecode932, SystemEncode932);
  return map;
}

bool ShiftJisMap::Exact(char32_t c, std::string* bytes) const {
  const auto found = exact_.find(c);
  if (found == exact_.end()) return false;
  *bytes = BytesOf(found->second);
  return true;
}

char32_t ShiftJisMap::Double(uint8_t lead, uint8_t trail) const {
  if (lead < 0x80) return 0;
  return double_[static_cast<size_t>(lead - 0x80) * 256 + trail];
}

}  // namespace texttool
