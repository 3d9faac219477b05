#include "tools/text/shift_jis.h"

namespace texttool {

namespace {

std::string BytesOf(uint16_t code) {
  if (code < 0x100) return std::string(1, static_cast<char>(code));
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

}  // namespace

encoding::ShiftJisUnit ShiftJisForText(const char* bytes, size_t length) {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes);
  const bool apart = length == 1 && b[0] >= 0x80 && !(b[0] >= 0xA1 && b[0] <= 0xDF);
  const bool tunnel =
      length == 2 && text::PoolOf(static_cast<uint16_t>(b[0] << 8 | b[1])) != text::CodePool::None;
  if (apart || tunnel) return {1, u'\u30FB', false};
  return encoding::ProbeShiftJis(bytes, length);
}

text::TunnelDecoder TextDecoder(const std::vector<text::TableEntry>& table) {
  return text::TunnelDecoder(table, ShiftJisForText);
}

ShiftJisMap::ShiftJisMap(text::ShiftJisSource read, Encoder encode) {
  // Every byte and pair the code page reads as one character, then the
  // round trip of each character met: it is exact when the system's bytes
  // for it are bytes that stand for it. Tunnel codes are not read, so the
  // characters the system keeps there are never exact.
  std::vector<std::pair<char32_t, uint16_t>> decoded;
  const auto take = [&](uint16_t code) {
    const std::string bytes = BytesOf(code);
    const encoding::ShiftJisUnit got = read(bytes.data(), bytes.size());
    if (got.valid && got.units == 1) decoded.push_back({got.unit, code});
  };
  for (unsigned byte = 0; byte < 0x100; ++byte) take(static_cast<uint16_t>(byte));
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!encoding::IsShiftJisLeadByte(static_cast<uint8_t>(lead))) continue;
    for (unsigned trail = 0; trail < 0x100; ++trail) take(static_cast<uint16_t>(lead << 8 | trail));
  }
  std::string back;
  for (const auto& [character, code] : decoded) {
    if (exact_.count(character)) continue;
    back.clear();
    if (encode(character, &back) && back == BytesOf(code)) exact_[character] = code;
  }
}

const ShiftJisMap& ShiftJisMap::System() {
  static const ShiftJisMap map(ShiftJisForText, encoding::ShiftJisBytesOf);
  return map;
}

bool ShiftJisMap::Exact(char32_t c, std::string* bytes) const {
  const auto found = exact_.find(c);
  if (found == exact_.end()) return false;
  *bytes = BytesOf(found->second);
  return true;
}

}  // namespace texttool
