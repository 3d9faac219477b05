// Builds the stand-in engine's script and table from its UTF-8 source, the
// way the encoder does for a translation: a character that code page 932
// has exactly keeps its bytes, every other one gets the next tunnel code, of
// the user pool first, then (with "user,low") of the low pool. For the
// "user,low" fixture the table already holds 1,880 other characters (a
// translation whose earlier files used up the user pool), so the script's
// own characters get low-pool codes.
//
//   make_engine_script SOURCE user|user,low SCRIPT_OUT TABLE_OUT
#include <errno.h>
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "text/tunnel_table.h"

namespace {

// The bytes of `c` in code page 932 when it comes back the same; empty if not.
std::string ShiftJis(char32_t c) {
  static iconv_t to = iconv_open("CP932", "UTF-32LE");
  static iconv_t from = iconv_open("UTF-32LE", "CP932");
  char in[4] = {static_cast<char>(c), static_cast<char>(c >> 8), static_cast<char>(c >> 16), 0};
  char out[8];
  char* src = in;
  char* dst = out;
  size_t inLeft = 4, outLeft = sizeof out;
  iconv(to, nullptr, nullptr, nullptr, nullptr);
  if (iconv(to, &src, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1)) return "";
  std::string bytes(out, sizeof out - outLeft);
  char back[8];
  src = &bytes[0];
  dst = back;
  inLeft = bytes.size();
  outLeft = sizeof back;
  iconv(from, nullptr, nullptr, nullptr, nullptr);
  if (iconv(from, &src, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1) ||
      sizeof back - outLeft != 4 || std::string(back, 4) != std::string(in, 4)) {
    return "";
  }
  return bytes;
}

// GB2312's level-2 characters that code page 932 lacks: what fills the user
// pool before the script is encoded.
std::vector<char32_t> OtherCharacters(const std::set<char32_t>& script, size_t count) {
  static iconv_t gb = iconv_open("UTF-32LE", "GB2312");
  std::vector<char32_t> found;
  for (int lead = 0xD8; lead <= 0xF7 && found.size() < count; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE && found.size() < count; ++trail) {
      char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      char out[4];
      char* src = in;
      char* dst = out;
      size_t inLeft = 2, outLeft = 4;
      iconv(gb, nullptr, nullptr, nullptr, nullptr);
      if (iconv(gb, &src, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1)) continue;
      const char32_t c = static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8 |
                         static_cast<unsigned char>(out[2]) << 16;
      if (ShiftJis(c).empty() && !script.count(c)) found.push_back(c);
    }
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_engine_script SOURCE user|user,low SCRIPT_OUT TABLE_OUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string pools = argv[2];
  std::vector<char32_t> characters;
  for (size_t pos = 0; pos < source.size();) {
    char32_t c;
    if (!text::NextUtf8(source, &pos, &c)) {
      std::fprintf(stderr, "%s: not UTF-8 at byte %zu\n", argv[1], pos);
      return 1;
    }
    characters.push_back(c);
  }

  std::vector<uint16_t> codes = text::PoolCodes(text::CodePool::User);
  if (pools == "user,low") {
    const std::vector<uint16_t> low = text::PoolCodes(text::CodePool::Low);
    codes.insert(codes.end(), low.begin(), low.end());
  } else if (pools != "user") {
    std::fprintf(stderr, "pools: user or user,low\n");
    return 2;
  }
  std::vector<text::TableEntry> table;
  std::map<char32_t, uint16_t> codeOf;
  auto give = [&](char32_t c) {
    const uint16_t code = codes[table.size()];
    table.push_back({code, c});
    codeOf[c] = code;
  };
  if (pools == "user,low") {
    for (char32_t c : OtherCharacters(std::set<char32_t>(characters.begin(), characters.end()),
                                      text::kUserPoolSize)) {
      give(c);
    }
  }
  std::string script;
  for (char32_t c : characters) {
    const std::string bytes = ShiftJis(c);
    if (!bytes.empty()) {
      script += bytes;
      continue;
    }
    if (!codeOf.count(c)) give(c);
    script.push_back(static_cast<char>(codeOf[c] >> 8));
    script.push_back(static_cast<char>(codeOf[c] & 0xFF));
  }
  std::ofstream(argv[3], std::ios::binary) << script;
  std::ofstream tableFile(argv[4], std::ios::binary);
  tableFile << text::TableFirstLine();
  for (const text::TableEntry& entry : table) tableFile << text::FormatTableEntry(entry);
  size_t user = 0, low = 0;
  for (const text::TableEntry& entry : table) {
    (text::PoolOf(entry.code) == text::CodePool::User ? user : low) += 1;
  }
  std::printf("%zu codes: %zu user, %zu low\n", table.size(), user, low);
  return 0;
}
