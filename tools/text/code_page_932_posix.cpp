/*
 * Decodes and encodes one code page 932 character through glibc's iconv, to the same contract as
 * the Windows build. Each of the two functions opens one converter the first time it is called and
 * keeps it in a static. Convert resets the converter's state, converts into a small buffer and
 * fails unless all of the input is consumed.
 */
#include <iconv.h>

#include "tools/text/shift_jis.h"

// glibc's CP932: Microsoft's table, as the Windows build's system has it.

namespace texttool {

namespace {

// Owns one iconv descriptor; copying is deleted, so the descriptor is closed exactly once.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  // iconv_open returns (iconv_t)-1 on failure, and the destructor closes only a descriptor that
  // opened.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // The whole input converted, or false (nothing partial, no replacement).
  bool Convert(const std::string& in, std::string* out) {
    // Resets the shift state, so a conversion that failed earlier does not affect this one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // 16 bytes holds one character either way; longer output makes iconv fail, and Convert returns
    // false.
    char buffer[16];
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    // srcLeft != 0 catches an incomplete multibyte sequence that iconv leaves unconsumed.
    if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0) {
      return false;
    }
    // Flushes whatever the converter still holds into the buffer.
    if (iconv(cd_, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1)) return false;
    out->assign(buffer, sizeof buffer - dstLeft);
    return true;
  }

 private:
  iconv_t cd_;
};

}  // namespace

bool SystemDecode932(const std::string& bytes, char32_t* character) {
  static Iconv toUtf32("UTF-32LE", "CP932");
  std::string out;
  // Exactly one UTF-32 unit (4 bytes) is accepted, so input that decodes to two characters, or to
  // none, fails.
  if (!toUtf32.ok() || !toUtf32.Convert(bytes, &out) || out.size() != 4) return false;
  const auto* b = reinterpret_cast<const unsigned char*>(out.data());
  *character =
      static_cast<char32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
  return true;
}

bool SystemEncode932(char32_t character, std::string* bytes) {
  static Iconv fromUtf32("CP932", "UTF-32LE");
  // Splits the character little-endian to match the "UTF-32LE" the converter was opened with.
  const char in[4] = {static_cast<char>(character & 0xFF),
                      static_cast<char>((character >> 8) & 0xFF),
                      static_cast<char>((character >> 16) & 0xFF),
                      static_cast<char>(character >> 24)};
  // Empty output also counts as a failure.
  return fromUtf32.ok() && fromUtf32.Convert(std::string(in, 4), bytes) && !bytes->empty();
}

}  // namespace texttool
