#include <iconv.h>

#include "encoding/shift_jis.h"

// glibc's CP932: Microsoft's table, as the Windows build's system has it.

namespace encoding {

namespace {

// One descriptor per direction and thread: its shift state must not be
// shared.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // The whole input converted, or false (nothing partial, no replacement).
  bool Convert(const char* in, size_t length, std::string* out) {
    if (!ok()) return false;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* src = const_cast<char*>(in);
    size_t srcLeft = length;
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0) {
      return false;
    }
    if (iconv(cd_, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1)) return false;
    out->assign(buffer, sizeof buffer - dstLeft);
    return true;
  }

 private:
  iconv_t cd_;
};

}  // namespace

ShiftJisUnit ProbeShiftJis(const char* bytes, size_t length) {
  thread_local Iconv toUtf16("UTF-16LE", "CP932");
  std::string out;
  ShiftJisUnit unit;
  if (!toUtf16.Convert(bytes, length, &out) || out.size() < 2) {
    // Rejected: as Windows without MB_ERR_INVALID_CHARS, one default unit,
    // or two when a lead byte's trail is below 40 and is read on its own.
    unit.units = length == 2 && static_cast<unsigned char>(bytes[1]) < 0x40 ? 2 : 1;
    unit.unit = 0x30FB;
    return unit;
  }
  unit.units = out.size() / 2;
  unit.unit = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                    static_cast<unsigned char>(out[1]) << 8);
  unit.valid = true;
  return unit;
}

bool ShiftJisBytesOf(char32_t c, std::string* bytes) {
  thread_local Iconv fromUtf32("CP932", "UTF-32LE");
  const char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                      static_cast<char>((c >> 16) & 0xFF), static_cast<char>(c >> 24)};
  return fromUtf32.Convert(in, 4, bytes) && !bytes->empty();
}

}  // namespace encoding
