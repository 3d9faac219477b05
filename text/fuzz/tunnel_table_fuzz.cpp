// libFuzzer target: arbitrary bytes as a tunnel table. Besides crashes and
// sanitizer reports it checks what must hold for any input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "encoding/shift_jis.h"
#include "text/tunnel_decoder.h"
#include "text/tunnel_table.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool SameEntries(const std::vector<text::TableEntry>& a, const std::vector<text::TableEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].code != b[i].code || a[i].character != b[i].character) return false;
  }
  return true;
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const text::TableReadResult read = text::ReadTable(bytes);
  if (!read.ok()) {
    const std::string line = "line " + std::to_string(read.line) + ": ";
    Require(text::DescribeTableError(read).compare(0, line.size(), line) == 0);
    return 0;
  }

  // Every entry is a tunnel code for a character a table may carry, each
  // code and each character once.
  std::set<uint16_t> codes;
  std::set<char32_t> characters;
  for (const text::TableEntry& e : read.entries) {
    Require(text::PoolOf(e.code) != text::CodePool::None);
    Require(text::IsTunnelCharacter(e.character));
    Require(codes.insert(e.code).second && characters.insert(e.character).second);
  }

  // Written out again, with CR LF line ends, or grown by one more code, it
  // reads back the same.
  std::string written = text::TableFirstLine();
  for (const text::TableEntry& e : read.entries) written += text::FormatTableEntry(e);
  Require(SameEntries(text::ReadTable(written).entries, read.entries));
  if (bytes.find('\r') == std::string::npos) {
    const text::TableReadResult crlf = text::ReadTable(WithCrLf(bytes));
    Require(crlf.ok() && SameEntries(crlf.entries, read.entries));
  }
  static const std::vector<uint16_t> kUserCodes = text::PoolCodes(text::CodePool::User);
  std::vector<text::TableEntry> grown = read.entries;
  for (uint16_t code : kUserCodes) {
    if (codes.count(code)) continue;
    char32_t c = 0x4E00;
    while (characters.count(c)) ++c;
    grown.push_back({code, c});
    const text::TableReadResult more =
        text::ReadTable(text::GrowTable(bytes, {grown.back()}));
    Require(more.ok() && SameEntries(more.entries, grown));
    break;
  }

  // The decoder finds each of them.
  const text::TunnelDecoder decoder(read.entries, encoding::ProbeShiftJis);
  Require(decoder.size() == read.entries.size());
  for (const text::TableEntry& e : read.entries) {
    Require(decoder.TunnelCharacter(e.code) == e.character);
  }
  return 0;
}
