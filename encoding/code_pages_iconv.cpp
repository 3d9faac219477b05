#include <errno.h>
#include <iconv.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "encoding/code_pages.h"

// glibc iconv stands in for the system's tables. Malformed input becomes
// U+FFFD, a character the target lacks becomes "?".

namespace {

std::string IconvName(unsigned codePage) {
  if (codePage == kCodePageUtf8) return "UTF-8";
  return "CP" + std::to_string(codePage);
}

// One descriptor per direction and thread: opening one costs far more than
// converting a settings line, and a descriptor must not be shared by threads.
class Descriptor {
 public:
  Descriptor(const std::string& to, const std::string& from)
      : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Descriptor() {
    if (ok()) iconv_close(cd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

class Converter {
 public:
  Converter(const std::string& to, const std::string& from) {
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<Descriptor>> cache;
    auto& slot = cache[{to, from}];
    if (!slot) slot = std::make_unique<Descriptor>(to, from);
    descriptor_ = slot.get();
    if (ok()) iconv(descriptor_->get(), nullptr, nullptr, nullptr, nullptr);  // fresh state
  }
  bool ok() const { return descriptor_->ok(); }
  // Converts as much as it can; returns false at an unconvertible or
  // malformed sequence (in stays at it) and true at the end of the input.
  bool Run(const char** in, size_t* inLeft, std::string* out) {
    char buffer[4096];
    while (*inLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      char* src = const_cast<char*>(*in);
      const size_t r = iconv(descriptor_->get(), &src, inLeft, &dst, &dstLeft);
      out->append(buffer, sizeof buffer - dstLeft);
      *in = src;
      if (r == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
  }

 private:
  Descriptor* descriptor_;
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
    // A character the target lacks, or a lone surrogate: one "?" per UTF-16
    // unit, so a surrogate pair gives two, as the system's tables do.
    out.push_back('?');
    in += 2;
    left -= 2;
  }
  return out;
}
