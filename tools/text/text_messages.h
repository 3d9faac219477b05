#pragma once
// Every line typeferry-text prints (text_messages.cpp). Errors are one line
// each and end with what was left unchanged.

#include <string>
#include <vector>

#include "text/tunnel_table.h"
#include "tools/font_faces.h"
#include "tools/language/tool_language.h"
#include "tools/text/text_codec.h"
#include "tools/tool_io.h"

namespace texttool {

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitMissing = 1;    // check: the font lacks characters
constexpr int kExitUsage = 2;
constexpr int kExitBadInput = 3;   // nothing written
constexpr int kExitCannotWrite = 4;  // a file could not be read or written; nothing replaced
constexpr int kExitOutOfCodes = 5;   // nothing written

std::string UsageText(Language language);

// What is wrong with a table, "line N: ..." (the library's console says it
// in English; the tools say it in the user's language).
std::string DescribeTableError(const text::TableReadResult& read, Language language);

namespace msg {

// Usage: printed before the usage text.
std::string UnknownCommand(const std::string& command, Language language = Language::English);
std::string UnknownOption(const std::string& option, const std::string& command,
                          Language language = Language::English);
std::string OptionNeedsValue(const std::string& option, Language language = Language::English);
std::string BadPools(const std::string& value, Language language = Language::English);
std::string WrongFiles(const std::string& command, Language language = Language::English);

std::string NoSuchFile(const std::string& path, Language language = Language::English);
std::string CannotRead(const std::string& path, Language language = Language::English);
std::string NoTable(const std::string& table, Language language = Language::English);
std::string BadTable(const std::string& table, const text::TableReadResult& read,
                     Language language = Language::English);
std::string NotUtf8(const std::string& path, const EncodeResult& result,
                    Language language = Language::English);
std::string CannotTunnel(const std::string& path, const EncodeResult& result,
                         Language language = Language::English);
std::string OutOfCodes(const std::string& path, const EncodeResult& result, bool lowPool,
                       Language language = Language::English);
std::string NotShiftJis(const std::string& path, const DecodeResult& result,
                        const std::string& table, Language language = Language::English);
std::string CannotWriteTable(const std::string& table, const toolio::WriteResult& why,
                             Language language = Language::English);
std::string CannotWriteOutput(const std::string& out, const toolio::WriteResult& why,
                              bool tableGrew, const std::string& table,
                              Language language = Language::English);
// OUT is IN, or the table, by identity: refused before anything is read.
std::string SameAsInput(const std::string& out, const std::string& in,
                        Language language = Language::English);
std::string SameAsTable(const std::string& out, const std::string& table,
                        Language language = Language::English);
std::string TableBusy(const std::string& table, int seconds, Language language = Language::English);
std::string CannotLock(const std::string& table, const std::string& lock,
                       const toolio::WriteResult& why, Language language = Language::English);
std::string BadWait(const std::string& value, Language language = Language::English);

// `lowPool`: how many of the `tunnelled` characters have codes of the low pool.
std::string Encoded(const std::string& in, const std::string& out, size_t tunnelled,
                    size_t lowPool, size_t added, const std::string& table, size_t tableCodes,
                    size_t freeUser, size_t freeLow, Language language = Language::English);
std::string Decoded(const std::string& in, const std::string& out, int lines,
                    Language language = Language::English);

std::string FontUnreadable(const std::string& font, Language language = Language::English);
std::string NotAFont(const std::string& font, Language language = Language::English);
std::string FontIsFolder(const std::string& font, Language language = Language::English);
std::string NoSuchFace(const std::string& font, const std::string& face,
                       const std::vector<fontfile::FontFace>& faces,
                       Language language = Language::English);

// One character of the checked files that a face lacks.
struct MissingCharacter {
  char32_t character;
  size_t count;
  std::string file;  // where it first appears
  int line;
};
std::string FaceChecked(const std::string& font, const fontfile::FontFace& face,
                        size_t characters, size_t files,
                        const std::vector<MissingCharacter>& missing,
                        Language language = Language::English);

}  // namespace msg
}  // namespace texttool
