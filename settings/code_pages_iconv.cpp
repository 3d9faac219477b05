#include <errno.h>
#include <iconv.h>

#include <string>

#include "settings/code_pages.h"

// glibc iconv stands in for the system's tables. Malformed input becomes
// U+FFFD, a character the target lacks becomes "?".

namespace {

std::string IconvName(unsigned codePage) {
  if (codePage == kCodePageUtf8) return "UTF-8";
  return "CP" + std::to_string(codePage);
}

class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Converts as much as it can; returns false at an unconvertible or
  // malformed sequence (in stays at it) and true at the end of the input.
  bool Run(const char** in, size_t* inLeft, std::string* out) {
    char buffer[4096];
    while (*inLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      char* src = const_cast<char*>(*in);
      const size_t r = iconv(cd_, &src, inLeft, &dst, &dstLeft);
      out->append(buffer, sizeof buffer - dstLeft);
      *in = src;
      if (r == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::u16string CodePageToWide(const char* text, size_t length, unsigned codePage) {
  Converter conv("UTF-16LE", IconvName(codePage));
  std::string bytes;
  const char* in = text;
  size_t left = length;
  if (!conv.ok()) return std::u16string();
  while (!conv.Run(&in, &left, &bytes)) {
    // Malformed or incomplete sequence: one byte becomes U+FFFD.
    bytes.append("\xFD\xFF", 2);
    ++in;
    --left;
  }
  std::u16string out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  return out;
}

std::string WideToCodePage(const std::u16string& text, unsigned codePage) {
  Converter conv(IconvName(codePage), "UTF-16LE");
  std::string in16;
  in16.reserve(text.size() * 2);
  for (char16_t u : text) {
    in16.push_back(static_cast<char>(u & 0xFF));
    in16.push_back(static_cast<char>(u >> 8));
  }
  std::string out;
  const char* in = in16.data();
  size_t left = in16.size();
  if (!conv.ok()) return out;
  while (!conv.Run(&in, &left, &out)) {
    // A character the target lacks (a whole surrogate pair counts as one), or
    // a lone surrogate: one "?".
    const auto unit = static_cast<unsigned char>(in[1]);
    const bool pair = left >= 4 && unit >= 0xD8 && unit <= 0xDB &&
                      static_cast<unsigned char>(in[3]) >= 0xDC &&
                      static_cast<unsigned char>(in[3]) <= 0xDF;
    const size_t skip = pair ? 4 : 2;
    out.push_back('?');
    in += skip;
    left -= skip;
  }
  return out;
}
