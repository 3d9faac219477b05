/*
 * Runs the text tool's three commands, encode, decode and check, turning an argument list into a
 * CommandOutput of exit code, standard output text and error text. RunTextCommand takes out the
 * language option, Parse fills Options and checks which options each command takes and how many
 * files it gets, and then Encode, Decode or Check runs. Encode holds an exclusive lock on the
 * table from before it is read until both the output and the grown table are in place, while
 * decode and check only read a table that must already exist. Check decodes every file, collects
 * the characters carried by tunnel codes, and asks the font which of them each selected face
 * lacks.
 */
#include "tools/text/text_command.h"

#include <algorithm>
#include <unordered_map>

#include "encoding/unicode.h"
#include "text/tunnel_table.h"
#include "tools/font_coverage.h"
#include "tools/text/text_codec.h"
#include "tools/text/text_messages.h"
#include "tools/tool_io.h"

namespace texttool {

namespace {

// Defaults hold when an option is absent: the default table name, both pools, 60 seconds of
// waiting. `files` keeps every argument that does not start with "--", in order.
struct Options {
  std::string command;
  std::string table = text::kDefaultTableFileName;
  bool lowPool = true;
  int waitSeconds = 60;  // for the table's lock
  std::string font;
  std::string face;
  std::vector<std::string> files;
  Language language = Language::English;
};

// Standard output stays empty; the message goes to the error text, prefixed with the tool name and
// ending in a newline.
CommandOutput Fail(int code, const std::string& message) {
  return {code, "", "typeferry-text: " + message + "\n"};
}

// The problem line comes first, then the whole usage text, with exit code kExitUsage.
CommandOutput Usage(const std::string& problem, Language language) {
  return {kExitUsage, "", "typeferry-text: " + problem + "\n" + UsageText(language)};
}

// The options each command takes.
bool Takes(const std::string& command, const std::string& option) {
  // --table is taken by all three commands, --pools and --wait by encode only, --font and --face
  // by check only; anything else is an unknown option.
  if (option == "--table") return true;
  if (option == "--pools" || option == "--wait") return command == "encode";
  return command == "check" && (option == "--font" || option == "--face");
}

// A usage problem, or empty.
std::string Parse(const std::vector<std::string>& args, Options* o) {
  // args is never empty here, because RunTextCommand returns before Parse when it is.
  o->command = args[0];
  if (o->command != "encode" && o->command != "decode" && o->command != "check") {
    return msg::UnknownCommand(o->command, o->language);
  }
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An argument shorter than two characters or not starting with "--" is a file, so "-" and "-x"
    // count as files.
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      o->files.push_back(arg);
      continue;
    }
    if (!Takes(o->command, arg)) return msg::UnknownOption(arg, o->command, o->language);
    // An option with no next argument, or an empty one, is refused; ++i consumes the value so it
    // is never also taken as a file.
    if (i + 1 == args.size() || args[i + 1].empty()) return msg::OptionNeedsValue(arg, o->language);
    const std::string& value = args[++i];
    if (arg == "--table") {
      o->table = value;
    } else if (arg == "--font") {
      o->font = value;
    } else if (arg == "--face") {
      o->face = value;
    } else if (arg == "--wait") {
      // At most five digits keeps stoi in range and rejects signs: "86400" passes, while "86401",
      // "-1" and "123456" are refused.
      const bool digits = value.size() <= 5 && value.find_first_not_of("0123456789") == std::string::npos;
      if (!digits || std::stoi(value) > 86400) return msg::BadWait(value, o->language);
      o->waitSeconds = std::stoi(value);
    } else if (value == "user" || value == "user,low") {
      o->lowPool = value == "user,low";
    } else {
      return msg::BadPools(value, o->language);
    }
  }
  // encode and decode need exactly IN and OUT; check needs at least one file and a --font.
  const bool twoFiles = o->files.size() == 2;
  const bool checkFiles = !o->files.empty() && !o->font.empty();
  if (o->command == "check" ? !checkFiles : !twoFiles) return msg::WrongFiles(o->command, o->language);
  return {};
}

// Reads an input file; on failure `failure` says why.
bool ReadInput(const std::string& path, std::string* bytes, Language language,
               CommandOutput* failure) {
  // A missing file is bad input; any other read failure gets kExitCannotWrite, the exit code used
  // for files that cannot be read or written.
  switch (toolio::ReadWholeFile(path, bytes)) {
    case toolio::FileRead::Ok:
      return true;
    case toolio::FileRead::Missing:
      *failure = Fail(kExitBadInput, msg::NoSuchFile(path, language));
      return false;
    case toolio::FileRead::Failed:
      break;
  }
  *failure = Fail(kExitCannotWrite, msg::CannotRead(path, language));
  return false;
}

// The table decode and check read: it must be there.
bool ReadExistingTable(const std::string& path, std::vector<text::TableEntry>* entries,
                       Language language, CommandOutput* failure) {
  std::string bytes;
  const toolio::FileRead read = toolio::ReadWholeFile(path, &bytes);
  // Unlike encode, a missing table is an error, since tunnel codes cannot be mapped back without
  // it.
  if (read == toolio::FileRead::Missing) {
    *failure = Fail(kExitBadInput, msg::NoTable(path, language));
    return false;
  }
  if (read == toolio::FileRead::Failed) {
    *failure = Fail(kExitCannotWrite, msg::CannotRead(path, language));
    return false;
  }
  const text::TableReadResult table = text::ReadTable(bytes);
  if (!table.ok()) {
    *failure = Fail(kExitBadInput, msg::BadTable(path, table, language));
    return false;
  }
  *entries = table.entries;
  return true;
}

// OUT may replace neither IN nor the table: checked by identity before
// anything is read. Empty when OUT is another file.
std::string OutputOverInput(const Options& o) {
  // Parse has already made sure there are exactly two files, so both indices exist.
  const std::string& in = o.files[0];
  const std::string& out = o.files[1];
  if (toolio::SameFile(out, in)) return msg::SameAsInput(out, in, o.language);
  if (toolio::SameFile(out, o.table)) return msg::SameAsTable(out, o.table, o.language);
  return {};
}

// A last line without a newline still counts: "a\nb" gives 1 + 1 = 2, "a\n" gives 1, and "" gives
// 0.
int CountLines(const std::string& text) {
  const auto ends = std::count(text.begin(), text.end(), '\n');
  return static_cast<int>(ends) + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

CommandOutput Encode(const Options& o) {
  const std::string& in = o.files[0];
  const std::string& out = o.files[1];
  const std::string same = OutputOverInput(o);
  // This runs before the lock is taken, so a usage mistake never waits on a busy table.
  if (!same.empty()) return Fail(kExitUsage, same);
  // One writer per table, from before it is read until it is replaced.
  toolio::ExclusiveLock lock;
  toolio::WriteResult lockFailure;
  switch (lock.Take(o.table, o.waitSeconds, &lockFailure)) {
    case toolio::ExclusiveLock::Outcome::Locked:
      break;
    case toolio::ExclusiveLock::Outcome::TimedOut:
      return Fail(kExitCannotWrite, msg::TableBusy(o.table, o.waitSeconds, o.language));
    case toolio::ExclusiveLock::Outcome::Failed:
      return Fail(kExitCannotWrite, msg::CannotLock(o.table, toolio::ExclusiveLock::LockName(o.table),
                                                    lockFailure, o.language));
  }
  CommandOutput failure;
  std::string input;
  if (!ReadInput(in, &input, o.language, &failure)) return failure;
  std::string tableBytes;
  // A missing table is not an error for encode: the table starts empty and is created below.
  const toolio::FileRead tableRead = toolio::ReadWholeFile(o.table, &tableBytes);
  if (tableRead == toolio::FileRead::Failed) {
    return Fail(kExitCannotWrite, msg::CannotRead(o.table, o.language));
  }
  std::vector<text::TableEntry> entries;
  if (tableRead == toolio::FileRead::Ok) {
    const text::TableReadResult table = text::ReadTable(tableBytes);
    if (!table.ok()) return Fail(kExitBadInput, msg::BadTable(o.table, table, o.language));
    entries = table.entries;
  }

  // Every error below returns before anything is written, so neither OUT nor the table changes.
  const EncodeResult encoded = EncodeText(input, entries, o.lowPool, ShiftJisMap::System());
  switch (encoded.error) {
    case EncodeError::None:
      break;
    case EncodeError::NotUtf8:
    case EncodeError::NulByte:
    case EncodeError::Utf16:
      return Fail(kExitBadInput, msg::NotUtf8(in, encoded, o.language));
    case EncodeError::CannotTunnel:
      return Fail(kExitBadInput, msg::CannotTunnel(in, encoded, o.language));
    case EncodeError::OutOfCodes:
      return Fail(kExitOutOfCodes, msg::OutOfCodes(in, encoded, o.lowPool, o.language));
  }

  // Both new files are written before either is put in place, the table
  // first: an output whose codes the table lacks is never left behind, and
  // a table with codes no file uses yet is harmless.
  const bool tableGrows = tableRead == toolio::FileRead::Missing || !encoded.added.empty();
  // WriteBeside only prepares the new OUT next to it; PutInPlace swaps it in later. If the table
  // step fails, DropBeside throws the prepared OUT away and the old OUT stays.
  toolio::WriteResult written = toolio::WriteBeside(out, encoded.encoded);
  if (!written) {
    return Fail(kExitCannotWrite, msg::CannotWriteOutput(out, written, false, o.table, o.language));
  }
  if (tableGrows) {
    written = toolio::WriteBeside(o.table, text::GrowTable(tableBytes, encoded.added));
    if (written) written = toolio::PutInPlace(o.table);
    if (!written) {
      toolio::DropBeside(out);
      return Fail(kExitCannotWrite, msg::CannotWriteTable(o.table, written, o.language));
    }
  }
  written = toolio::PutInPlace(out);
  if (!written) {
    // The third argument says whether the table, already replaced, has gained codes that this OUT
    // was meant to use.
    return Fail(kExitCannotWrite, msg::CannotWriteOutput(out, written, !encoded.added.empty(),
                                                         o.table, o.language));
  }
  // The added codes are counted as well, so the free counts describe the table as it now is.
  entries.insert(entries.end(), encoded.added.begin(), encoded.added.end());
  // The codes still free to give out (a table from before may hold codes
  // with trail byte 1A, which are not given out any more).
  size_t freeUser = text::kUserPoolSize;
  size_t freeLow = text::kLowPoolSize;
  // Each counted entry uses up one code of its pool. For example, three user-area entries and one
  // low-pool entry give kUserPoolSize − 3 and kLowPoolSize − 1.
  for (const text::TableEntry& e : entries) {
    if ((e.code & 0xFF) == 0x1A) continue;
    (text::PoolOf(e.code) == text::CodePool::User ? freeUser : freeLow) -= 1;
  }
  return {kExitOk,
          msg::Encoded(in, out, encoded.tunnelled, encoded.lowPool, encoded.added.size(), o.table,
                       entries.size(), freeUser, freeLow, o.language),
          ""};
}

CommandOutput Decode(const Options& o) {
  const std::string& in = o.files[0];
  const std::string& out = o.files[1];
  const std::string same = OutputOverInput(o);
  if (!same.empty()) return Fail(kExitUsage, same);
  CommandOutput failure;
  std::string input;
  std::vector<text::TableEntry> entries;
  if (!ReadInput(in, &input, o.language, &failure) || !ReadExistingTable(o.table, &entries, o.language, &failure)) {
    return failure;
  }
  // Decode writes OUT straight through ReplaceFileBytes and takes no lock, because it only reads
  // the table.
  const DecodeResult decoded = DecodeText(input, TextDecoder(entries));
  if (!decoded.ok()) return Fail(kExitBadInput, msg::NotShiftJis(in, decoded, o.table, o.language));
  const toolio::WriteResult written = toolio::ReplaceFileBytes(out, decoded.utf8);
  if (!written) {
    return Fail(kExitCannotWrite, msg::CannotWriteOutput(out, written, false, o.table, o.language));
  }
  return {kExitOk, msg::Decoded(in, out, CountLines(decoded.utf8), o.language), ""};
}

CommandOutput Check(const Options& o) {
  CommandOutput failure;
  std::vector<text::TableEntry> entries;
  if (!ReadExistingTable(o.table, &entries, o.language, &failure)) return failure;
  const text::TunnelDecoder decoder = TextDecoder(entries);

  // Every character the files draw, in order of first appearance.
  struct Seen {
    size_t count;
    const std::string* file;
    int line;
  };
  std::vector<char32_t> order;
  std::unordered_map<char32_t, Seen> seen;
  for (const std::string& file : o.files) {
    std::string input;
    if (!ReadInput(file, &input, o.language, &failure)) return failure;
    const DecodeResult decoded = DecodeText(input, decoder);
    if (!decoded.ok()) return Fail(kExitBadInput, msg::NotShiftJis(file, decoded, o.table, o.language));
    size_t pos = 0;
    // Lines are counted again from 1 for each file, so a first place always names the file's own
    // line.
    int line = 1;
    char32_t c;
    while (encoding::NextUtf8(decoded.utf8, &pos, &c)) {
      if (c == U'\n') ++line;
      if (!text::IsTunnelCharacter(c)) continue;  // line ends and tabs are not drawn
      // emplace keeps the first Seen for a repeated character, and the count then rises on every
      // occurrence, the first one included: a character seen three times has count 3.
      const auto added = seen.emplace(c, Seen{0, &file, line});
      if (added.second) order.push_back(c);
      ++added.first->second.count;
    }
  }

  // A folder cannot be read as a file: exit code 4, as for any file that
  // cannot be read.
  if (toolio::IsFolder(o.font)) return Fail(kExitCannotWrite, msg::FontIsFolder(o.font, o.language));
  // Passing `order` lets each face report its lacking characters against the order of first
  // appearance.
  const fontfile::FontCoverage coverage = fontfile::CheckFontCoverage(o.font, o.face, order);
  switch (coverage.status) {
    case fontfile::CoverageStatus::Ok:
      break;
    case fontfile::CoverageStatus::CannotRead:
      return Fail(kExitBadInput, msg::FontUnreadable(o.font, o.language));
    case fontfile::CoverageStatus::NotAFont:
      return Fail(kExitBadInput, msg::NotAFont(o.font, o.language));
    case fontfile::CoverageStatus::NoSuchFace:
      return Fail(kExitBadInput, msg::NoSuchFace(o.font, o.face, coverage.faces, o.language));
  }
  CommandOutput result;
  for (const fontfile::FaceCoverage& face : coverage.selected) {
    std::vector<msg::MissingCharacter> missing;
    for (char32_t c : face.lacking) {
      const Seen& s = seen.at(c);
      missing.push_back({c, s.count, *s.file, s.line});
    }
    // Any face that lacks even one character sets kExitMissing. Every selected face still adds its
    // own report to `out`.
    if (!missing.empty()) result.exitCode = kExitMissing;
    result.out += msg::FaceChecked(o.font, face.face, order.size(), o.files.size(), missing,
                                 o.language);
  }
  return result;
}

}  // namespace

CommandOutput RunTextCommand(const std::vector<std::string>& commandArgs, Language language) {
  std::vector<std::string> args = commandArgs;
  std::string languageError;
  // The language option is taken out first, so it can stand anywhere, and later usage errors come
  // in the language it chose.
  if (!TakeLanguageOption(&args, &language, &languageError)) return Usage(languageError, language);
  // Help is given only when it is the sole argument; after a command, "-h" would be a file and
  // "--help" an unknown option.
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    return {kExitOk, UsageText(language), ""};
  }
  if (args.empty()) return {kExitUsage, "", UsageText(language)};
  Options options;
  options.language = language;
  const std::string problem = Parse(args, &options);
  if (!problem.empty()) return Usage(problem, language);
  if (options.command == "encode") return Encode(options);
  if (options.command == "decode") return Decode(options);
  // Parse accepts only three commands, so whatever is left here is "check".
  return Check(options);
}

}  // namespace texttool
