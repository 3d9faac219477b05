#pragma once
// Every line typeferry-text prints, in one place (English, UTF-8). Errors
// are one line each and end with what was left unchanged.

#include <string>
#include <vector>

#include "text/tunnel_table.h"
#include "tools/font_faces.h"
#include "tools/text/text_codec.h"

namespace texttool {

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitMissing = 1;    // check: the font lacks characters
constexpr int kExitUsage = 2;
constexpr int kExitBadInput = 3;   // nothing written
constexpr int kExitCannotWrite = 4;  // a file could not be read or written; nothing replaced
constexpr int kExitOutOfCodes = 5;   // nothing written

extern const char kUsageText[];

namespace msg {

// Usage: printed before the usage text.
std::string UnknownCommand(const std::string& command);
std::string UnknownOption(const std::string& option, const std::string& command);
std::string OptionNeedsValue(const std::string& option);
std::string BadPools(const std::string& value);
std::string WrongFiles(const std::string& command);

std::string NoSuchFile(const std::string& path);
std::string CannotRead(const std::string& path);
std::string NoTable(const std::string& table);
std::string BadTable(const std::string& table, const text::TableReadResult& read);
std::string NotUtf8(const std::string& path, const EncodeResult& result);
std::string CannotTunnel(const std::string& path, const EncodeResult& result);
std::string OutOfCodes(const std::string& path, const EncodeResult& result, bool lowPool);
std::string NotShiftJis(const std::string& path, const DecodeResult& result,
                        const std::string& table);
std::string CannotWriteTable(const std::string& table);
std::string CannotWriteOutput(const std::string& out, bool tableGrew, const std::string& table);

std::string Encoded(const std::string& in, const std::string& out, size_t tunnelled,
                    size_t added, const std::string& table, size_t tableCodes,
                    size_t freeUser, size_t freeLow);
std::string Decoded(const std::string& in, const std::string& out, int lines);

std::string FontUnreadable(const std::string& font);
std::string NotAFont(const std::string& font);
std::string NoSuchFace(const std::string& font, const std::string& face,
                       const std::vector<fontfile::FontFace>& faces);

// One character of the checked files that a face lacks.
struct MissingCharacter {
  char32_t character;
  size_t count;
  std::string file;  // where it first appears
  int line;
};
std::string FaceChecked(const std::string& font, const fontfile::FontFace& face,
                        size_t characters, size_t files,
                        const std::vector<MissingCharacter>& missing);

}  // namespace msg
}  // namespace texttool
