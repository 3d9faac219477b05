#include "tools/text/text_messages.h"

#include <cstdio>

namespace texttool {

const char kUsageText[] =
    "usage: typeferry-text encode [--table T] [--pools user|user,low] IN OUT\n"
    "       typeferry-text decode [--table T] IN OUT\n"
    "       typeferry-text check --font FILE [--face N] [--table T] FILES...\n"
    "  encode  UTF-8 text (with or without a BOM) to Shift-JIS: characters Shift-JIS\n"
    "          lacks get tunnel codes from the table, which grows by the new ones\n"
    "  decode  the encoded text back to UTF-8, for checking\n"
    "  check   the characters of encoded files that a font file lacks\n"
    "  --table T   the table (default: typeferry-text.tbl in the current folder)\n"
    "  --pools     where new codes come from: user (F040-F9FC, 1880 codes) or\n"
    "              user,low (then lead byte + 01-3F, 3480 more; the default)\n"
    "  --font FILE a .ttf, .otf or .ttc; --face N: one face of it, by index or name\n"
    "              (default: every face)\n"
    "exit code: 0 done, 1 check found characters the font lacks, 2 wrong usage,\n"
    "           3 bad input, 4 a file could not be read or written, 5 out of codes;\n"
    "           on any error no file is changed\n";

namespace msg {

namespace {

const char kUnchanged[] = " Nothing was written.";

std::string Hex(const std::string& bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    char two[4];
    std::snprintf(two, sizeof two, "%02X", b);
    out += (out.empty() ? "" : " ") + std::string(two);
  }
  return out;
}

std::string CodePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// The character itself when it can be shown, and its number.
std::string Shown(char32_t c) {
  if (!text::IsTunnelCharacter(c)) return CodePoint(c);
  std::string out;
  text::AppendUtf8(c, &out);
  return out + " (" + CodePoint(c) + ")";
}

std::string At(const std::string& path, const TextPlace& place) {
  return path + ": line " + std::to_string(place.line) + " (byte offset " +
         std::to_string(place.offset) + "): ";
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

std::string FaceName(const fontfile::FontFace& face) {
  std::string name = face.family;
  if (!face.style.empty() && face.style != "Regular") name += " " + face.style;
  return "face " + std::to_string(face.index) + " " + Quote(name);
}

}  // namespace

std::string UnknownCommand(const std::string& command) {
  return "unknown command " + Quote(command) + ": encode, decode or check.";
}

std::string UnknownOption(const std::string& option, const std::string& command) {
  return command + " does not take " + option + ".";
}

std::string OptionNeedsValue(const std::string& option) { return option + " needs a value."; }

std::string BadPools(const std::string& value) {
  return "--pools is user or user,low, not " + Quote(value) + ".";
}

std::string WrongFiles(const std::string& command) {
  if (command == "check") return "check needs --font FILE and one or more encoded files.";
  return command + " takes two files, IN and OUT.";
}

std::string NoSuchFile(const std::string& path) {
  return "there is no " + path + "." + kUnchanged;
}

std::string CannotRead(const std::string& path) {
  return "cannot read " + path + "." + kUnchanged;
}

std::string NoTable(const std::string& table) {
  return "there is no table " + table + ": decode and check read the table encode wrote (give it "
         "with --table T)." + kUnchanged;
}

std::string BadTable(const std::string& table, const text::TableReadResult& read) {
  return table + ": " + text::DescribeTableError(read) + "." + kUnchanged;
}

std::string NotUtf8(const std::string& path, const EncodeResult& result) {
  return At(path, result.place) + "not UTF-8 text (bytes " + Hex(result.bytes) +
         "): save the file as UTF-8." + kUnchanged;
}

std::string CannotTunnel(const std::string& path, const EncodeResult& result) {
  return At(path, result.place) + "the control character " + CodePoint(result.character) +
         " is not in Shift-JIS, and no tunnel code can stand for it." + kUnchanged;
}

std::string OutOfCodes(const std::string& path, const EncodeResult& result, bool lowPool) {
  std::string text = At(path, result.place) + "no tunnel code is left for " +
                     Shown(result.character) + ": " + std::to_string(result.withoutCode) +
                     (result.withoutCode == 1 ? " character has" : " characters have") +
                     " no code, after the " + std::to_string(result.freeCodes) +
                     " free codes of ";
  if (lowPool) {
    text += "both pools were given out (a table holds at most " +
            std::to_string(text::kUserPoolSize + text::kLowPoolSize) +
            " characters that Shift-JIS lacks).";
  } else {
    text += "the user area F040-F9FC were given out: allow the low pool too with --pools "
            "user,low.";
  }
  return text + kUnchanged;
}

std::string NotShiftJis(const std::string& path, const DecodeResult& result,
                        const std::string& table) {
  if (result.error == DecodeError::NotInTable) {
    return At(path, result.place) + "the tunnel code " + Hex(result.bytes) +
           " is not in the table " + table + " (encoded with another table?)." + kUnchanged;
  }
  return At(path, result.place) + "bytes " + Hex(result.bytes) +
         " are not Shift-JIS text." + kUnchanged;
}

std::string CannotWriteTable(const std::string& table) {
  return "cannot write the table " + table + " (a folder that does not exist, or a read-only "
         "file?)." + kUnchanged;
}

std::string CannotWriteOutput(const std::string& out, bool tableGrew, const std::string& table) {
  const std::string text = "cannot write " + out + " (a folder that does not exist, or a "
                           "read-only file?).";
  if (!tableGrew) return text + kUnchanged;
  return text + " It is unchanged; the table " + table +
         " already holds the new codes, which the next run uses.";
}

std::string Encoded(const std::string& in, const std::string& out, size_t tunnelled,
                    size_t added, const std::string& table, size_t tableCodes,
                    size_t freeUser, size_t freeLow) {
  return "Encoded " + in + " into " + out + ": " + std::to_string(tunnelled) +
         " characters Shift-JIS lacks went through tunnel codes, " + std::to_string(added) +
         " of them new.\nTable " + table + ": " + std::to_string(tableCodes) + " codes; free: " +
         std::to_string(freeUser) + " in the user area, " + std::to_string(freeLow) +
         " in the low pool.\n";
}

std::string Decoded(const std::string& in, const std::string& out, int lines) {
  return "Decoded " + in + " into " + out + " (" + std::to_string(lines) +
         (lines == 1 ? " line" : " lines") + ", UTF-8).\n";
}

std::string FontUnreadable(const std::string& font) {
  return "cannot read the font file " + font + ".";
}

std::string NotAFont(const std::string& font) {
  return font + " is not a font file the system can open (TrueType or OpenType: .ttf, .otf, "
         ".ttc).";
}

std::string NoSuchFace(const std::string& font, const std::string& face,
                       const std::vector<fontfile::FontFace>& faces) {
  std::string list;
  for (const fontfile::FontFace& f : faces) list += (list.empty() ? "" : ", ") + FaceName(f);
  return font + " has no face " + Quote(face) + "; its faces: " + list + ".";
}

std::string FaceChecked(const std::string& font, const fontfile::FontFace& face,
                        size_t characters, size_t files,
                        const std::vector<MissingCharacter>& missing) {
  const std::string in = " characters of " + std::to_string(files) +
                         (files == 1 ? " file" : " files");
  const std::string head = font + ", " + FaceName(face) + ": ";
  if (missing.empty()) return head + "has all " + std::to_string(characters) + in + ".\n";
  std::string text = head + "lacks " + std::to_string(missing.size()) + " of the " +
                     std::to_string(characters) + in + ":\n";
  for (const MissingCharacter& m : missing) {
    text += "  " + Shown(m.character) + ": " + std::to_string(m.count) +
            (m.count == 1 ? " time" : " times") + ", first in " + m.file + " line " +
            std::to_string(m.line) + "\n";
  }
  return text;
}

}  // namespace msg
}  // namespace texttool
