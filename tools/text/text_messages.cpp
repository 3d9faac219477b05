/*
 * Builds every text typeferry-text prints, each through Say or SayPlural, so the fixed English
 * wording comes out in the chosen language with its named {placeholders} filled from argument
 * lists. Private helpers format pieces that many messages reuse: bytes in hex, code points, quoted
 * values, face names, and counts of characters or files. Error messages put the file position
 * first when one is known and end with the sentence that nothing was written, except when the
 * output failed after the table grew. The success reports Encoded, Decoded and FaceChecked end
 * their lines with a newline; the error strings here do not.
 */
#include "tools/text/text_messages.h"

#include <cstdio>

#include "encoding/unicode.h"

namespace texttool {

namespace {

// Formats each byte as two uppercase hex digits, e.g. bytes 0x82 0xA0 give "82 A0"; empty input
// gives an empty string. An unsigned char never needs more than two digits, so the buffer of 4
// always holds them and the terminator.
std::string Hex(const std::string& bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    char two[4];
    std::snprintf(two, sizeof two, "%02X", b);
    // The space goes only before the second and later bytes, so there is no leading or trailing
    // space.
    out += (out.empty() ? "" : " ") + std::string(two);
  }
  return out;
}

// At least four uppercase hex digits: 0x41 gives "U+0041" and 0x1F600 gives "U+1F600". The 16-byte
// buffer covers any 32-bit value, which needs at most "U+" and eight digits.
std::string CodePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// The character itself when it can be shown, and its number.
std::string Shown(char32_t c) {
  // Only characters that text::IsTunnelCharacter accepts are written out as UTF-8 beside their
  // number; any other character is shown by its number alone.
  if (!text::IsTunnelCharacter(c)) return CodePoint(c);
  std::string out;
  encoding::AppendUtf8(c, &out);
  // A character that passes gives its UTF-8 text followed by " (U+XXXX)".
  return out + " (" + CodePoint(c) + ")";
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// The whole help text is one translatable message, so a translation can lay out its columns as it
// needs. The exit codes it lists are the kExit constants of text_messages.h.
std::string UsageText(Language language) {
  return Say(
      language,
      "usage: typeferry-text encode [--table T] [--pools user|user,low] [--wait S] IN OUT\n"
      "       typeferry-text decode [--table T] IN OUT\n"
      "       typeferry-text check --font FILE [--face N] [--table T] FILES...\n"
      "  encode  UTF-8 text (with or without a BOM) to Shift-JIS: characters Shift-JIS\n"
      "          lacks get tunnel codes from the table, which grows by the new ones\n"
      "  decode  the encoded text back to UTF-8, for checking\n"
      "  check   the characters of encoded files that a font file lacks\n"
      "  --table T   the table (default: typeferry-text.tbl in the current folder)\n"
      "  --pools     where new codes come from: user (F040-F9FC, 1880 codes) or\n"
      "              user,low (then lead byte + 01-3F, 3420 more; the default)\n"
      "  --wait S    while another encode holds the table, wait up to S seconds\n"
      "              (default 60), then give up\n"
      "  --font FILE a .ttf, .otf or .ttc; --face N: one face of it, by index or name\n"
      "              (default: every face)\n"
      "  --lang      en, zh (zh-CN) or zh-TW: the language of these lines (default: the\n"
      "              user's)\n"
      "exit code: 0 done, 1 check found characters the font lacks, 2 wrong usage,\n"
      "           3 bad input, 4 a file could not be read or written (or the table stayed\n"
      "           in use), 5 out of codes; OUT the same file as IN or the table is wrong usage;\n"
      "           on any error no file is changed\n");
}

// An ok read gives an empty string. Otherwise the library's English text for read.error is
// translated, with the named values from text::TableErrorValues copied into the message arguments
// that fill its placeholders.
std::string DescribeTableError(const text::TableReadResult& read, Language language) {
  if (read.ok()) return "";
  MessageArgs args;
  for (const auto& value : text::TableErrorValues(read))
    args.emplace_back(value.first, value.second);
  return Say(language, text::TableErrorText(read.error), args);
}

namespace msg {

namespace {

// Starts with a space because it is appended directly after a sentence that already ends in a full
// stop.
std::string Unchanged(Language language) { return Say(language, " Nothing was written."); }

// The prefix of every error tied to a place in a file: the path, the line and the byte offset that
// TextPlace records. It ends in ": " so the specific error follows on the same line.
std::string At(const std::string& path, const TextPlace& place, Language language) {
  return Say(language, "{path}: line {line} (byte offset {offset}): ",
             {{"path", path}, {"line", place.line}, {"offset", place.offset}});
}

// A style of "Regular" is dropped: family A with style Regular gives face N "A", while style Bold
// gives face N "A Bold".
std::string FaceName(const fontfile::FontFace& face, Language language) {
  std::string name = face.family;
  if (!face.style.empty() && face.style != "Regular") name += " " + face.style;
  return Say(language, "face {index} {name}", {{"index", face.index}, {"name", Quote(name)}});
}

// SayPlural picks the wording from count, so 1 gives "1 character" and 3 gives "3 characters" in
// English.
std::string Characters(size_t count, Language language) {
  return SayPlural(language, "{count} character", "{count} characters", count, {{"count", count}});
}

// Folder, ReadOnly and NoFolder get fixed wording. System, and None, leave the switch and report
// systemText in the system's own words.
std::string Reason(const toolio::WriteResult& why, Language language) {
  switch (why.failure) {
    case toolio::WriteFailure::Folder:
      return Say(language, "it is a folder");
    case toolio::WriteFailure::ReadOnly:
      return Say(language, "the file is read-only, and is left as it is");
    case toolio::WriteFailure::NoFolder:
      return Say(language, "the folder it goes in does not exist");
    case toolio::WriteFailure::None:
    case toolio::WriteFailure::System: break;
  }
  return Say(language, "the system says: {error}", {{"error", why.systemText}});
}

std::string Files(size_t files, Language language) {
  return SayPlural(language, "{count} file", "{count} files", files, {{"count", files}});
}

}  // namespace

// The command is quoted so that an empty or space-containing argument still shows in the message.
std::string UnknownCommand(const std::string& command, Language language) {
  return Say(language, "unknown command {command}: encode, decode or check.",
             {{"command", Quote(command)}});
}

// Unlike UnknownCommand, the option is not quoted, e.g. "decode does not take --pools."
std::string UnknownOption(const std::string& option, const std::string& command,
                          Language language) {
  return Say(language, "{command} does not take {option}.",
             {{"command", command}, {"option", option}});
}

std::string OptionNeedsValue(const std::string& option, Language language) {
  return Say(language, "{option} needs a value.", {{"option", option}});
}

std::string BadPools(const std::string& value, Language language) {
  return Say(language, "--pools is user or user,low, not {value}.", {{"value", Quote(value)}});
}

// check needs --font and any number of files, so it gets its own sentence; any other command is
// told it needs exactly IN and OUT.
std::string WrongFiles(const std::string& command, Language language) {
  if (command == "check")
    return Say(language, "check needs --font FILE and one or more encoded files.");
  return Say(language, "{command} takes two files, IN and OUT.", {{"command", command}});
}

std::string NoSuchFile(const std::string& path, Language language) {
  return Say(language, "there is no {path}.", {{"path", path}}) + Unchanged(language);
}

std::string CannotRead(const std::string& path, Language language) {
  return Say(language, "cannot read {path}.", {{"path", path}}) + Unchanged(language);
}

std::string NoTable(const std::string& table, Language language) {
  return Say(language,
             "there is no table {table}: decode and check read the table encode wrote (give it "
             "with --table T).",
             {{"table", table}}) +
         Unchanged(language);
}

// The translated table error is nested inside a second translated sentence, so the result reads
// "TABLE: line N: ... ." followed by " Nothing was written.".
std::string BadTable(const std::string& table, const text::TableReadResult& read,
                     Language language) {
  return Say(language, "{table}: {error}.",
             {{"table", table}, {"error", DescribeTableError(read, language)}}) +
         Unchanged(language);
}

std::string NotUtf8(const std::string& path, const EncodeResult& result, Language language) {
  // NulByte and Utf16 get advice of their own. Any other EncodeError is reported as invalid UTF-8,
  // with the offending bytes listed by Hex, e.g. "bytes C3 28".
  const std::string what =
      result.error == EncodeError::NulByte
          ? Say(language, "a NUL byte (00), which no text holds: save the file as UTF-8 text.")
      : result.error == EncodeError::Utf16
          ? Say(language,
                "this looks like UTF-16 text (a NUL in every second byte): save the file as UTF-8.")
          : Say(language, "not UTF-8 text (bytes {bytes}): save the file as UTF-8.",
                {{"bytes", Hex(result.bytes)}});
  return At(path, result.place, language) + what + Unchanged(language);
}

// CodePoint is used rather than Shown, so the control character itself is never echoed to the
// terminal, only its number.
std::string CannotTunnel(const std::string& path, const EncodeResult& result, Language language) {
  return At(path, result.place, language) +
         Say(language,
             "the control character {character} is not in Shift-JIS, and no tunnel code can stand "
             "for it.",
             {{"character", CodePoint(result.character)}}) +
         Unchanged(language);
}

std::string OutOfCodes(const std::string& path, const EncodeResult& result, bool lowPool,
                       Language language) {
  // most is the capacity of both pools together, kUserPoolSize plus kLowPoolSize. It is only
  // quoted when the low pool was allowed too.
  const MessageArgs args = {{"character", Shown(result.character)},
                            {"count", result.withoutCode},
                            {"free", result.freeCodes},
                            {"most", text::kUserPoolSize + text::kLowPoolSize}};
  // The plural follows withoutCode, the number of characters still lacking a code, not the free
  // count; e.g. 1 gives "1 character has no code".
  const size_t n = result.withoutCode;
  // lowPool tells whether the run already allowed the low pool. If it did, only the table's hard
  // limit is left to report; if not, the message suggests --pools user,low.
  const std::string what =
      lowPool ? SayPlural(language,
                          "no tunnel code is left for {character}: {count} character has no code, "
                          "after the {free} free codes of both pools were given out (a table holds "
                          "at most {most} characters that Shift-JIS lacks).",
                          "no tunnel code is left for {character}: {count} characters have no "
                          "code, after the {free} free codes of both pools were given out (a table "
                          "holds at most {most} characters that Shift-JIS lacks).",
                          n, args)
              : SayPlural(language,
                          "no tunnel code is left for {character}: {count} character has no code, "
                          "after the {free} free codes of the user area F040-F9FC were given out: "
                          "allow the low pool too with --pools user,low.",
                          "no tunnel code is left for {character}: {count} characters have no "
                          "code, after the {free} free codes of the user area F040-F9FC were given "
                          "out: allow the low pool too with --pools user,low.",
                          n, args);
  return At(path, result.place, language) + what + Unchanged(language);
}
std::string NotShiftJis(const std::string& path, const DecodeResult& result,
                        const std::string& table, Language language) {
  // NotInTable means the bytes form a tunnel code the given table lacks, which is why the table
  // path is named. Every other DecodeError is reported as bytes that are not Shift-JIS.
  const std::string what =
      result.error == DecodeError::NotInTable
          ? Say(language,
                "the tunnel code {bytes} is not in the table {table} (encoded with another "
                "table?).",
                {{"bytes", Hex(result.bytes)}, {"table", table}})
          : Say(language, "bytes {bytes} are not Shift-JIS text.", {{"bytes", Hex(result.bytes)}});
  return At(path, result.place, language) + what + Unchanged(language);
}

std::string CannotWriteTable(const std::string& table, const toolio::WriteResult& why,
                             Language language) {
  return Say(language, "cannot write the table {table}: {reason}.",
             {{"table", table}, {"reason", Reason(why, language)}}) +
         Unchanged(language);
}

// When tableGrew is set, the table file has already been replaced. The message then says the
// output is unchanged and the table keeps the new codes, instead of claiming nothing was written.
std::string CannotWriteOutput(const std::string& out, const toolio::WriteResult& why,
                              bool tableGrew, const std::string& table, Language language) {
  const std::string text = Say(language, "cannot write {out}: {reason}.",
                               {{"out", out}, {"reason", Reason(why, language)}});
  if (!tableGrew) return text + Unchanged(language);
  return text + Say(language,
                    " It is unchanged; the table {table} already holds the new codes, which the "
                    "next run uses.",
                    {{"table", table}});
}

std::string SameAsInput(const std::string& out, const std::string& in, Language language) {
  return Say(language,
             "the output {out} is the same file as the input {in}: writing it would replace the "
             "input. Give another OUT.",
             {{"out", out}, {"in", in}}) +
         Unchanged(language);
}

std::string SameAsTable(const std::string& out, const std::string& table, Language language) {
  return Say(language,
             "the output {out} is the same file as the table {table}: writing it would replace the "
             "table. Give another OUT.",
             {{"out", out}, {"table", table}}) +
         Unchanged(language);
}

// seconds is repeated back as the --wait value, so the user can see the limit and choose a larger
// one.
std::string TableBusy(const std::string& table, int seconds, Language language) {
  return Say(language,
             "the table {table} stayed in use by another encode for the whole wait (--wait "
             "{seconds}): run again when that one is done, or wait longer with a larger --wait.",
             {{"table", table}, {"seconds", seconds}}) +
         Unchanged(language);
}

// Names both the table and the lock file, since the failure concerns the lock file and not the
// table's own bytes.
std::string CannotLock(const std::string& table, const std::string& lock,
                       const toolio::WriteResult& why, Language language) {
  return Say(language, "cannot lock the table {table} with {lock}: {reason}.",
             {{"table", table}, {"lock", lock}, {"reason", Reason(why, language)}}) +
         Unchanged(language);
}

std::string BadWait(const std::string& value, Language language) {
  return Say(language, "--wait is a number of seconds from 0 to 86400, not {value}.",
             {{"value", Quote(value)}});
}

// Low-pool codes reach the screen only through the library's own decoding: a
// stock code page 932 conversion reads a lead byte and a trail byte below 40
// as one unknown character and drops the trail byte.
std::string LowPoolCodes(size_t count, Language language) {
  // Ends in a newline because it is appended to the Encoded report as a further line. Encoded adds
  // it only when the count is nonzero.
  return SayPlural(language,
                   "{count} of these characters has a code of the low pool (trail byte 01-3F). "
                   "Only the library's own decoding reads such codes; a conversion the game makes "
                   "where the library does not decode (a system DLL's MultiByteToWideChar, the C "
                   "runtime's mbstowcs) loses their second byte. For a game that converts its "
                   "text that way, encode with --pools user.\n",
                   "{count} of these characters have codes of the low pool (trail byte 01-3F). "
                   "Only the library's own decoding reads such codes; a conversion the game makes "
                   "where the library does not decode (a system DLL's MultiByteToWideChar, the C "
                   "runtime's mbstowcs) loses their second byte. For a game that converts its "
                   "text that way, encode with --pools user.\n",
                   count, {{"count", count}});
}

std::string Encoded(const std::string& in, const std::string& out, size_t tunnelled,
                    size_t lowPool, size_t added, const std::string& table, size_t tableCodes,
                    size_t freeUser, size_t freeLow, Language language) {
  // tunnelled goes through Characters and tableCodes through a nested SayPlural, so each gets its
  // own plural; added and the free counts are bare numbers. For example, 12 tunnelled, 3 new and
  // 40 table codes give "12 characters ... 3 of them new" and "Table T: 40 codes; ...".
  return Say(language,
             "Encoded {in} into {out}: {tunnelled} Shift-JIS lacks went through tunnel codes, "
             "{added} of them new.\n"
             "Table {table}: {codes}; free: {user} in the user area, {low} in the low pool.\n",
             {{"in", in},
              {"out", out},
              {"tunnelled", Characters(tunnelled, language)},
              {"added", added},
              {"table", table},
              {"codes", SayPlural(language, "{count} code", "{count} codes", tableCodes,
                                  {{"count", tableCodes}})},
              {"user", freeUser},
              {"low", freeLow}}) +
         (lowPool ? LowPoolCodes(lowPool, language) : std::string());
}

std::string Decoded(const std::string& in, const std::string& out, int lines,
                    Language language) {
  // The plural is chosen from lines cast to unsigned: 1 gives "(1 line, UTF-8)" and 20 gives "(20
  // lines, UTF-8)".
  return SayPlural(language, "Decoded {in} into {out} ({lines} line, UTF-8).\n",
                   "Decoded {in} into {out} ({lines} lines, UTF-8).\n",
                   static_cast<unsigned>(lines), {{"in", in}, {"out", out}, {"lines", lines}});
}

std::string FontUnreadable(const std::string& font, Language language) {
  return Say(language, "cannot read the font file {font}.", {{"font", font}});
}

std::string FontIsFolder(const std::string& font, Language language) {
  return Say(language, "{font} is a folder, not a font file.", {{"font", font}});
}

std::string NotAFont(const std::string& font, Language language) {
  return Say(
      language,
      "{font} is not a font file the system can open (TrueType or OpenType: .ttf, .otf, .ttc).",
      {{"font", font}});
}

std::string NoSuchFace(const std::string& font, const std::string& face,
                       const std::vector<fontfile::FontFace>& faces, Language language) {
  // Lists every face the font has, each as FaceName renders it and joined by the language's
  // ListSeparator, so the user can pick an existing index or name. An empty faces vector leaves
  // the list empty.
  std::string list;
  for (const fontfile::FontFace& f : faces) {
    if (!list.empty()) list += ListSeparator(language);
    list += FaceName(f, language);
  }
  return Say(language, "{font} has no face {face}; its faces: {faces}.",
             {{"font", font}, {"face", Quote(face)}, {"faces", list}});
}

std::string FaceChecked(const std::string& font, const fontfile::FontFace& face,
                        size_t characters, size_t files,
                        const std::vector<MissingCharacter>& missing, Language language) {
  // One set of arguments serves both sentences. {missing} is the number of entries in missing,
  // while {count} and {files} arrive already pluralised by Characters and Files.
  const MessageArgs args = {{"font", font},
                            {"face", FaceName(face, language)},
                            {"missing", missing.size()},
                            {"count", Characters(characters, language)},
                            {"files", Files(files, language)}};
  // When nothing is lacking the report is a single line, e.g. "F, face 0 "A": has all 250
  // characters of 3 files.".
  if (missing.empty()) return Say(language, "{font}, {face}: has all {count} of {files}.\n", args);
  std::string text =
      Say(language, "{font}, {face}: lacks {missing} of the {count} of {files}:\n", args);
  // Each lacking character gets its own indented line, in the vector's order, with its count and
  // the file and line where it first appears. The plural follows that count.
  for (const MissingCharacter& m : missing) {
    text += SayPlural(language, "  {character}: {count} time, first in {file} line {line}\n",
                      "  {character}: {count} times, first in {file} line {line}\n", m.count,
                      {{"character", Shown(m.character)},
                       {"count", m.count},
                       {"file", m.file},
                       {"line", m.line}});
  }
  return text;
}

}  // namespace msg
}  // namespace texttool
