#include "tools/text/text_codec.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace texttool {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void AppendCode(uint16_t code, std::string* out) {
  out->push_back(static_cast<char>(code >> 8));
  out->push_back(static_cast<char>(code & 0xFF));
}

std::string BytesAt(std::string_view text, size_t at, size_t count) {
  return std::string(text.substr(at, std::min(count, text.size() - at)));
}

// UTF-16 without a BOM reads as valid UTF-8 while its characters are
// ASCII: NUL in every second byte of the file's start gives it away. Its
// offset, or npos.
size_t Utf16Start(std::string_view bytes) {
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") return 0;
  const size_t window = std::min<size_t>(bytes.size(), 64) & ~size_t{1};
  if (window == 0) return std::string_view::npos;
  for (size_t parity : {1, 0}) {
    bool everyOther = true;
    for (size_t i = parity; i < window && everyOther; i += 2) everyOther = bytes[i] == '\0';
    if (everyOther) return parity;
  }
  return std::string_view::npos;
}

}  // namespace

EncodeResult EncodeText(std::string_view utf8, const std::vector<text::TableEntry>& table,
                        bool lowPool, const ShiftJisMap& shiftJis) {
  EncodeResult result;
  std::unordered_map<char32_t, uint16_t> codeOf;
  std::unordered_set<uint16_t> used;
  for (const text::TableEntry& entry : table) {
    codeOf[entry.character] = entry.code;
    used.insert(entry.code);
  }
  // The free codes in the order they are given out: the lowest first, the
  // user area before the low pool, so a run gives the same codes every time.
  std::vector<uint16_t> freeCodes;
  for (text::CodePool pool : {text::CodePool::User, text::CodePool::Low}) {
    if (pool == text::CodePool::Low && !lowPool) break;
    for (uint16_t code : text::PoolCodes(pool)) {
      if (!used.count(code)) freeCodes.push_back(code);
    }
  }
  size_t nextFree = 0;
  std::unordered_set<char32_t> withoutCode;
  std::unordered_set<char32_t> tunnelled;

  size_t pos = utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
  int line = 1;
  std::string exact;
  auto fail = [&](EncodeError error, size_t at) {
    result.error = error;
    result.place = {line, at};
  };
  if (pos == 0 && Utf16Start(utf8) != std::string_view::npos) {
    fail(EncodeError::Utf16, Utf16Start(utf8));
    return result;
  }
  while (pos < utf8.size()) {
    const size_t at = pos;
    char32_t c;
    if (!text::NextUtf8(utf8, &pos, &c)) {
      fail(EncodeError::NotUtf8, at);
      result.bytes = BytesAt(utf8, at, 4);
      break;
    }
    if (c == 0) {
      fail(EncodeError::NulByte, at);
      break;
    }
    // A line end is never an error, so the place of every later one is right.
    if (c == U'\n') ++line;
    if (shiftJis.Exact(c, &exact)) {
      result.encoded += exact;
      continue;
    }
    auto found = codeOf.find(c);
    if (found == codeOf.end()) {
      if (!text::IsTunnelCharacter(c)) {
        fail(EncodeError::CannotTunnel, at);
        result.character = c;
        break;
      }
      if (nextFree == freeCodes.size()) {
        if (withoutCode.empty()) {
          fail(EncodeError::OutOfCodes, at);
          result.character = c;
        }
        withoutCode.insert(c);
        continue;
      }
      const uint16_t code = freeCodes[nextFree++];
      result.added.push_back({code, c});
      found = codeOf.emplace(c, code).first;
    }
    AppendCode(found->second, &result.encoded);
    tunnelled.insert(c);
  }
  if (result.error == EncodeError::OutOfCodes) {
    result.withoutCode = withoutCode.size();
    result.freeCodes = freeCodes.size();
  }
  result.tunnelled = tunnelled.size();
  if (!result.ok()) {
    result.encoded.clear();
    result.added.clear();
  }
  return result;
}

DecodeResult DecodeText(std::string_view bytes, const text::DecodeTable& table,
                        const ShiftJisMap& shiftJis932) {
  DecodeResult result;
  size_t pos = 0;
  int line = 1;
  while (pos < bytes.size()) {
    const auto first = static_cast<uint8_t>(bytes[pos]);
    char32_t c;
    size_t length = 1;
    if (text::IsShiftJisLeadByte(first)) {
      length = 2;
      const uint8_t trail = pos + 1 < bytes.size() ? static_cast<uint8_t>(bytes[pos + 1]) : 0;
      const bool tunnel =
          pos + 1 < bytes.size() && text::PoolOf(static_cast<uint16_t>(first << 8 | trail)) !=
                                        text::CodePool::None;
      c = tunnel ? table.Find(first, trail) : shiftJis932.Double(first, trail);
      if (pos + 1 == bytes.size() || c == 0) {
        result.error = tunnel ? DecodeError::NotInTable : DecodeError::NotShiftJis;
      }
    } else {
      c = shiftJis932.Single(first);
      if (c == 0 && first != 0) result.error = DecodeError::NotShiftJis;
    }
    if (!result.ok()) {
      result.place = {line, pos};
      result.bytes = BytesAt(bytes, pos, length);
      result.utf8.clear();
      return result;
    }
    text::AppendUtf8(c, &result.utf8);
    if (c == U'\n') ++line;
    pos += length;
  }
  return result;
}

}  // namespace texttool
