#include "tools/text/text_codec.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "encoding/code_pages.h"
#include "encoding/shift_jis.h"
#include "encoding/unicode.h"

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
    if (!encoding::NextUtf8(utf8, &pos, &c)) {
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
    if (tunnelled.insert(c).second && text::PoolOf(found->second) == text::CodePool::Low) {
      ++result.lowPool;
    }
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

DecodeResult DecodeText(std::string_view bytes, const text::TunnelDecoder& decoder) {
  DecodeResult result;
  text::DecodedText decoded;
  decoder.Decode(bytes.data(), bytes.size(), &decoded);
  const size_t at = decoded.firstBad;
  if (at == std::string::npos) {
    result.utf8 = WideToUtf8(decoded.wide);
    return result;
  }
  // Up to there every line end is a byte of its own: no trail byte is 0A.
  const int line = 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + at, '\n'));
  const auto lead = static_cast<uint8_t>(bytes[at]);
  result.place = {line, at};
  result.bytes = BytesAt(bytes, at, encoding::IsShiftJisLeadByte(lead) ? 2 : 1);
  const bool tunnel =
      result.bytes.size() == 2 &&
      text::PoolOf(static_cast<uint16_t>(lead << 8 | static_cast<uint8_t>(result.bytes[1]))) !=
          text::CodePool::None;
  result.error = tunnel ? DecodeError::NotInTable : DecodeError::NotShiftJis;
  return result;
}

}  // namespace texttool
