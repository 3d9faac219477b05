#include "tools/text/text_messages.h"

#include <cstdio>

#include "encoding/unicode.h"

namespace texttool {

namespace {

#define M(Name, English, Chinese) TF_MESSAGE(EncoderText, Name, English, Chinese)

const Message kMessages[] = {
    M(Usage,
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
      "  --lang      en or zh: the language of these lines (default: the user's)\n"
      "exit code: 0 done, 1 check found characters the font lacks, 2 wrong usage,\n"
      "           3 bad input, 4 a file could not be read or written (or the table stayed\n"
      "           in use), 5 out of codes; OUT the same file as IN or the table is wrong usage;\n"
      "           on any error no file is changed\n",
      "用法：typeferry-text encode [--table 码表] [--pools user|user,low] [--wait 秒] 输入 输出\n"
      "      typeferry-text decode [--table 码表] 输入 输出\n"
      "      typeferry-text check --font 字体文件 [--face N] [--table 码表] 文件...\n"
      "  encode  把 UTF-8 文本（带不带 BOM 都行）转成 Shift-JIS：Shift-JIS 没有的字\n"
      "          用码表里的隧道码代替，新字的码会加进码表\n"
      "  decode  把编码后的文本转回 UTF-8，用来核对\n"
      "  check   列出编码后的文件里，字体文件缺少的字\n"
      "  --table 码表  码表文件（默认：当前目录下的 typeferry-text.tbl）\n"
      "  --pools       新码从哪里取：user（F040-F9FC，1880 个）或 user,low\n"
      "                （再加上首字节 + 01-3F，另有 3420 个；默认）\n"
      "  --wait 秒     码表正被另一个 encode 使用时，最多等这么多秒（默认 60），然后放弃\n"
      "  --font 字体文件  .ttf、.otf 或 .ttc；--face N：只查其中一个字体，按序号或名字\n"
      "                （默认：每个字体都查）\n"
      "  --lang        en 或 zh：这些提示的语言（默认跟随系统界面语言）\n"
      "退出码：0 完成，1 check 发现字体缺字，2 用法不对，3 输入有误，\n"
      "        4 有文件读写失败（或码表一直被占用），5 隧道码用完；输出与输入或码表是\n"
      "        同一个文件也算用法不对；出错时不改动任何文件\n"),
    M(UnknownCommand, "unknown command {command}: encode, decode or check.",
      "不认识的命令 {command}：只能是 encode、decode 或 check。"),
    M(UnknownOption, "{command} does not take {option}.", "{command} 不接受 {option} 选项。"),
    M(OptionNeedsValue, "{option} needs a value.", "{option} 后面要跟一个值。"),
    M(BadPools, "--pools is user or user,low, not {value}.",
      "--pools 只能是 user 或 user,low，不能是 {value}。"),
    M(CheckNeedsFontAndFiles, "check needs --font FILE and one or more encoded files.",
      "check 需要 --font 字体文件，以及一个或多个编码后的文件。"),
    M(TakesTwoFiles, "{command} takes two files, IN and OUT.",
      "{command} 需要两个文件：输入和输出。"),
    M(NothingWritten, " Nothing was written.", "没有写入任何文件。"),
    M(NoSuchFile, "there is no {path}.", "找不到 {path}。"),
    M(CannotRead, "cannot read {path}.", "无法读取 {path}。"),
    M(NoTable,
      "there is no table {table}: decode and check read the table encode wrote (give it with "
      "--table T).",
      "找不到码表 {table}：decode 和 check 要读 encode 写出的码表（可以用 --table 码表 指定）。"),
    M(BadTable, "{table}: {error}.", "{table}：{error}。"),
    M(Place, "{path}: line {line} (byte offset {offset}): ",
      "{path}：第 {line} 行（字节偏移 {offset}）："),
    M(NotUtf8, "not UTF-8 text (bytes {bytes}): save the file as UTF-8.",
      "不是 UTF-8 文本（字节 {bytes}）：请把文件另存为 UTF-8。"),
    M(CannotTunnel,
      "the control character {character} is not in Shift-JIS, and no tunnel code can stand for "
      "it.",
      "控制字符 {character} 不在 Shift-JIS 里，也不能用隧道码代替。"),
    M(OutOfUserCodesOne,
      "no tunnel code is left for {character}: {count} character has no code, after the {free} "
      "free codes of the user area F040-F9FC were given out: allow the low pool too with --pools "
      "user,low.",
      "隧道码用完了，{character} 分不到码：还有 {count} 个字没有码，用户自定义区 F040-F9FC 剩下的 "
      "{free} 个码已经全部分出去了：请加上 --pools user,low，把低位码池也用上。"),
    M(OutOfUserCodesMany,
      "no tunnel code is left for {character}: {count} characters have no code, after the {free} "
      "free codes of the user area F040-F9FC were given out: allow the low pool too with --pools "
      "user,low.",
      "隧道码用完了，{character} 分不到码：还有 {count} 个字没有码，用户自定义区 F040-F9FC 剩下的 "
      "{free} 个码已经全部分出去了：请加上 --pools user,low，把低位码池也用上。"),
    M(OutOfAllCodesOne,
      "no tunnel code is left for {character}: {count} character has no code, after the {free} "
      "free codes of both pools were given out (a table holds at most {most} characters that "
      "Shift-JIS lacks).",
      "隧道码用完了，{character} 分不到码：还有 {count} 个字没有码，两个码池剩下的 {free} 个码"
      "已经全部分出去了（一张码表最多容纳 {most} 个 Shift-JIS 没有的字）。"),
    M(OutOfAllCodesMany,
      "no tunnel code is left for {character}: {count} characters have no code, after the {free} "
      "free codes of both pools were given out (a table holds at most {most} characters that "
      "Shift-JIS lacks).",
      "隧道码用完了，{character} 分不到码：还有 {count} 个字没有码，两个码池剩下的 {free} 个码"
      "已经全部分出去了（一张码表最多容纳 {most} 个 Shift-JIS 没有的字）。"),
    M(NotInTable, "the tunnel code {bytes} is not in the table {table} (encoded with another table?).",
      "隧道码 {bytes} 不在码表 {table} 里（是不是用别的码表编码的？）。"),
    M(NotShiftJis, "bytes {bytes} are not Shift-JIS text.", "字节 {bytes} 不是 Shift-JIS 文本。"),
    M(CannotWriteTable, "cannot write the table {table}: {reason}.",
      "无法写入码表 {table}：{reason}。"),
    M(CannotWriteOutput, "cannot write {out}: {reason}.", "无法写入 {out}：{reason}。"),
    M(OutputKeptTableGrew,
      " It is unchanged; the table {table} already holds the new codes, which the next run uses.",
      "它没有改动；码表 {table} 已经加入了新码，下次运行会用上。"),
    M(WriteFolder, "it is a folder", "这是一个目录"),
    M(WriteReadOnly, "the file is read-only, and is left as it is",
      "这个文件是只读的，保持原样没有替换"),
    M(WriteNoFolder, "the folder it goes in does not exist", "它所在的目录不存在"),
    M(WriteSystem, "the system says: {error}", "系统报告：{error}"),
    M(SameAsInput,
      "the output {out} is the same file as the input {in}: writing it would replace the input. "
      "Give another OUT.",
      "输出 {out} 和输入 {in} 是同一个文件：写出去就会覆盖输入。请换一个输出文件。"),
    M(SameAsTable,
      "the output {out} is the same file as the table {table}: writing it would replace the "
      "table. Give another OUT.",
      "输出 {out} 和码表 {table} 是同一个文件：写出去就会覆盖码表。请换一个输出文件。"),
    M(TableBusy,
      "the table {table} stayed in use by another encode for the whole wait (--wait {seconds}): "
      "run again when that one is done, or wait longer with a larger --wait.",
      "码表 {table} 在整个等待时间内（--wait {seconds}）一直被另一个 encode 占用：请等它结束后"
      "再运行，或者把 --wait 设大一些。"),
    M(CannotLock, "cannot lock the table {table} with {lock}: {reason}.",
      "无法锁定码表 {table}（锁文件 {lock}）：{reason}。"),
    M(BadWait, "--wait is a number of seconds from 0 to 86400, not {value}.",
      "--wait 是 0 到 86400 之间的秒数，不能是 {value}。"),
    M(NulByte, "a NUL byte (00), which no text holds: save the file as UTF-8 text.",
      "出现了 NUL 字节（00），文本里不该有：请把文件另存为 UTF-8 文本。"),
    M(Utf16,
      "this looks like UTF-16 text (a NUL in every second byte): save the file as UTF-8.",
      "这看起来是 UTF-16 文本（每隔一个字节就是 NUL）：请把文件另存为 UTF-8。"),
    M(CharactersOne, "{count} character", "{count} 个字"),
    M(CharactersMany, "{count} characters", "{count} 个字"),
    M(CodesOne, "{count} code", "{count} 个码"),
    M(CodesMany, "{count} codes", "{count} 个码"),
    M(Encoded,
      "Encoded {in} into {out}: {tunnelled} Shift-JIS lacks went through tunnel codes, "
      "{added} of them new.\n"
      "Table {table}: {codes}; free: {user} in the user area, {low} in the low pool.\n",
      "已把 {in} 编码为 {out}：{tunnelled}（Shift-JIS 没有的字）用了隧道码，其中 {added} 个是"
      "新加的。\n"
      "码表 {table}：{codes}；剩余：用户自定义区 {user} 个，低位码池 {low} 个。\n"),
    M(DecodedOne, "Decoded {in} into {out} ({lines} line, UTF-8).\n",
      "已把 {in} 解码为 {out}（{lines} 行，UTF-8）。\n"),
    M(DecodedMany, "Decoded {in} into {out} ({lines} lines, UTF-8).\n",
      "已把 {in} 解码为 {out}（{lines} 行，UTF-8）。\n"),
    M(FontUnreadable, "cannot read the font file {font}.", "无法读取字体文件 {font}。"),
    M(FontIsFolder, "{font} is a folder, not a font file.", "{font} 是一个目录，不是字体文件。"),
    M(NotAFont,
      "{font} is not a font file the system can open (TrueType or OpenType: .ttf, .otf, .ttc).",
      "{font} 不是系统能打开的字体文件（TrueType 或 OpenType：.ttf、.otf、.ttc）。"),
    M(NoSuchFace, "{font} has no face {face}; its faces: {faces}.",
      "{font} 里没有字体 {face}；它包含的字体：{faces}。"),
    M(FaceName, "face {index} {name}", "字体 {index} {name}"),
    M(FaceSeparator, ", ", "、"),
    M(FilesOne, "{count} file", "{count} 个文件"),
    M(FilesMany, "{count} files", "{count} 个文件"),
    M(FaceHasAll, "{font}, {face}: has all {count} of {files}.\n",
      "{font}，{face}：{count}（来自 {files}）全都有。\n"),
    M(FaceLacks, "{font}, {face}: lacks {missing} of the {count} of {files}:\n",
      "{font}，{face}：缺 {missing} 个字（共 {count}，来自 {files}）：\n"),
    M(MissingOnce, "  {character}: {count} time, first in {file} line {line}\n",
      "  {character}：{count} 次，第一次出现在 {file} 第 {line} 行\n"),
    M(MissingTimes, "  {character}: {count} times, first in {file} line {line}\n",
      "  {character}：{count} 次，第一次出现在 {file} 第 {line} 行\n"),
    M(TableNotATable, "line {line}: not a typeferry-text table (its first line must be \"{first}\")",
      "第 {line} 行：不是 typeferry-text 码表（第一行必须是“{first}”）"),
    M(TableNewerFormat,
      "line {line}: a table of version {version}, newer than this program knows ({known}): use a "
      "newer TypeFerry",
      "第 {line} 行：码表版本 {version} 比本程序认识的版本（{known}）新：请换用新版 TypeFerry"),
    M(TableNotUtf8, "line {line}: not UTF-8 text", "第 {line} 行：不是 UTF-8 文本"),
    M(TableBadLine, "line {line}: not a code in four hex digits, '=' and one character",
      "第 {line} 行：格式不对，应该是四位十六进制的码、“=”和一个字"),
    M(TableNotATunnelCode,
      "line {line}: the code is not a tunnel code (F040-F9FC, or a lead byte with a trail byte "
      "01-3F)",
      "第 {line} 行：这不是隧道码（应在 F040-F9FC 之间，或者是首字节加 01-3F 的尾字节）"),
    M(TableBadCharacter, "line {line}: a control character cannot be tunnelled",
      "第 {line} 行：控制字符不能用隧道码"),
    M(TableCodeTwice, "line {line}: this code already stands for another character on line {other}",
      "第 {line} 行：这个码在第 {other} 行已经代表了另一个字"),
    M(TableCharacterTwice, "line {line}: this character already has a code on line {other}",
      "第 {line} 行：这个字在第 {other} 行已经有码了"),
    M(TableLineTwice, "line {line}: the same code and character as line {other}",
      "第 {line} 行：和第 {other} 行的码和字完全相同"),
    M(TableUnreadable, "line {line}: unreadable", "第 {line} 行：读不懂"),
};

#undef M

static_assert(sizeof kMessages / sizeof kMessages[0] == static_cast<size_t>(EncoderText::Count),
              "one message for each EncoderText");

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
  encoding::AppendUtf8(c, &out);
  return out + " (" + CodePoint(c) + ")";
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string Say(Language language, EncoderText id, const MessageArgs& args) {
  return FormatMessage(kMessages[static_cast<size_t>(id)], language, args);
}

MessageTable EncoderMessages() {
  return {"typeferry-text", kMessages, sizeof kMessages / sizeof kMessages[0]};
}

std::string UsageText(Language language) { return Say(language, EncoderText::Usage); }

std::string DescribeTableError(const text::TableReadResult& read, Language language) {
  const std::string first = text::TableFirstLine();
  const MessageArgs args = {{"line", read.line},
                            {"other", read.otherLine},
                            {"first", first.substr(0, first.size() - 1)},
                            {"version", read.version},
                            {"known", text::kTableFormatVersion}};
  auto say = [&](EncoderText id) { return Say(language, id, args); };
  switch (read.error) {
    case text::TableError::None: return "";
    case text::TableError::NotATable: return say(EncoderText::TableNotATable);
    case text::TableError::NewerFormat: return say(EncoderText::TableNewerFormat);
    case text::TableError::NotUtf8: return say(EncoderText::TableNotUtf8);
    case text::TableError::BadLine: return say(EncoderText::TableBadLine);
    case text::TableError::NotATunnelCode: return say(EncoderText::TableNotATunnelCode);
    case text::TableError::BadCharacter: return say(EncoderText::TableBadCharacter);
    case text::TableError::CodeTwice: return say(EncoderText::TableCodeTwice);
    case text::TableError::CharacterTwice: return say(EncoderText::TableCharacterTwice);
    case text::TableError::LineTwice: return say(EncoderText::TableLineTwice);
  }
  return say(EncoderText::TableUnreadable);
}

namespace msg {

namespace {

std::string Unchanged(Language language) { return Say(language, EncoderText::NothingWritten); }

std::string At(const std::string& path, const TextPlace& place, Language language) {
  return Say(language, EncoderText::Place,
             {{"path", path}, {"line", place.line}, {"offset", place.offset}});
}

std::string FaceName(const fontfile::FontFace& face, Language language) {
  std::string name = face.family;
  if (!face.style.empty() && face.style != "Regular") name += " " + face.style;
  return Say(language, EncoderText::FaceName, {{"index", face.index}, {"name", Quote(name)}});
}

std::string Characters(size_t count, Language language) {
  return Say(language, count == 1 ? EncoderText::CharactersOne : EncoderText::CharactersMany,
             {{"count", count}});
}

std::string Reason(const toolio::WriteResult& why, Language language) {
  switch (why.failure) {
    case toolio::WriteFailure::Folder: return Say(language, EncoderText::WriteFolder);
    case toolio::WriteFailure::ReadOnly: return Say(language, EncoderText::WriteReadOnly);
    case toolio::WriteFailure::NoFolder: return Say(language, EncoderText::WriteNoFolder);
    case toolio::WriteFailure::None:
    case toolio::WriteFailure::System: break;
  }
  return Say(language, EncoderText::WriteSystem, {{"error", why.systemText}});
}

std::string Files(size_t files, Language language) {
  return Say(language, files == 1 ? EncoderText::FilesOne : EncoderText::FilesMany,
             {{"count", files}});
}

}  // namespace

std::string UnknownCommand(const std::string& command, Language language) {
  return Say(language, EncoderText::UnknownCommand, {{"command", Quote(command)}});
}

std::string UnknownOption(const std::string& option, const std::string& command,
                          Language language) {
  return Say(language, EncoderText::UnknownOption, {{"command", command}, {"option", option}});
}

std::string OptionNeedsValue(const std::string& option, Language language) {
  return Say(language, EncoderText::OptionNeedsValue, {{"option", option}});
}

std::string BadPools(const std::string& value, Language language) {
  return Say(language, EncoderText::BadPools, {{"value", Quote(value)}});
}

std::string WrongFiles(const std::string& command, Language language) {
  if (command == "check") return Say(language, EncoderText::CheckNeedsFontAndFiles);
  return Say(language, EncoderText::TakesTwoFiles, {{"command", command}});
}

std::string NoSuchFile(const std::string& path, Language language) {
  return Say(language, EncoderText::NoSuchFile, {{"path", path}}) + Unchanged(language);
}

std::string CannotRead(const std::string& path, Language language) {
  return Say(language, EncoderText::CannotRead, {{"path", path}}) + Unchanged(language);
}

std::string NoTable(const std::string& table, Language language) {
  return Say(language, EncoderText::NoTable, {{"table", table}}) + Unchanged(language);
}

std::string BadTable(const std::string& table, const text::TableReadResult& read,
                     Language language) {
  return Say(language, EncoderText::BadTable,
             {{"table", table}, {"error", DescribeTableError(read, language)}}) +
         Unchanged(language);
}

std::string NotUtf8(const std::string& path, const EncodeResult& result, Language language) {
  const std::string what =
      result.error == EncodeError::NulByte ? Say(language, EncoderText::NulByte)
      : result.error == EncodeError::Utf16 ? Say(language, EncoderText::Utf16)
                                           : Say(language, EncoderText::NotUtf8, {{"bytes", Hex(result.bytes)}});
  return At(path, result.place, language) + what + Unchanged(language);
}

std::string CannotTunnel(const std::string& path, const EncodeResult& result, Language language) {
  return At(path, result.place, language) +
         Say(language, EncoderText::CannotTunnel, {{"character", CodePoint(result.character)}}) +
         Unchanged(language);
}

std::string OutOfCodes(const std::string& path, const EncodeResult& result, bool lowPool,
                       Language language) {
  const bool one = result.withoutCode == 1;
  const EncoderText id = lowPool ? (one ? EncoderText::OutOfAllCodesOne
                                        : EncoderText::OutOfAllCodesMany)
                                 : (one ? EncoderText::OutOfUserCodesOne
                                        : EncoderText::OutOfUserCodesMany);
  return At(path, result.place, language) +
         Say(language, id,
             {{"character", Shown(result.character)},
              {"count", result.withoutCode},
              {"free", result.freeCodes},
              {"most", text::kUserPoolSize + text::kLowPoolSize}}) +
         Unchanged(language);
}

std::string NotShiftJis(const std::string& path, const DecodeResult& result,
                        const std::string& table, Language language) {
  const std::string what =
      result.error == DecodeError::NotInTable
          ? Say(language, EncoderText::NotInTable, {{"bytes", Hex(result.bytes)}, {"table", table}})
          : Say(language, EncoderText::NotShiftJis, {{"bytes", Hex(result.bytes)}});
  return At(path, result.place, language) + what + Unchanged(language);
}

std::string CannotWriteTable(const std::string& table, const toolio::WriteResult& why,
                             Language language) {
  return Say(language, EncoderText::CannotWriteTable,
             {{"table", table}, {"reason", Reason(why, language)}}) +
         Unchanged(language);
}

std::string CannotWriteOutput(const std::string& out, const toolio::WriteResult& why,
                              bool tableGrew, const std::string& table, Language language) {
  const std::string text = Say(language, EncoderText::CannotWriteOutput,
                               {{"out", out}, {"reason", Reason(why, language)}});
  if (!tableGrew) return text + Unchanged(language);
  return text + Say(language, EncoderText::OutputKeptTableGrew, {{"table", table}});
}

std::string SameAsInput(const std::string& out, const std::string& in, Language language) {
  return Say(language, EncoderText::SameAsInput, {{"out", out}, {"in", in}}) + Unchanged(language);
}

std::string SameAsTable(const std::string& out, const std::string& table, Language language) {
  return Say(language, EncoderText::SameAsTable, {{"out", out}, {"table", table}}) +
         Unchanged(language);
}

std::string TableBusy(const std::string& table, int seconds, Language language) {
  return Say(language, EncoderText::TableBusy, {{"table", table}, {"seconds", seconds}}) +
         Unchanged(language);
}

std::string CannotLock(const std::string& table, const std::string& lock,
                       const toolio::WriteResult& why, Language language) {
  return Say(language, EncoderText::CannotLock,
             {{"table", table}, {"lock", lock}, {"reason", Reason(why, language)}}) +
         Unchanged(language);
}

std::string BadWait(const std::string& value, Language language) {
  return Say(language, EncoderText::BadWait, {{"value", Quote(value)}});
}

std::string Encoded(const std::string& in, const std::string& out, size_t tunnelled,
                    size_t added, const std::string& table, size_t tableCodes,
                    size_t freeUser, size_t freeLow, Language language) {
  return Say(language, EncoderText::Encoded,
             {{"in", in},
              {"out", out},
              {"tunnelled", Characters(tunnelled, language)},
              {"added", added},
              {"table", table},
              {"codes", Say(language, tableCodes == 1 ? EncoderText::CodesOne : EncoderText::CodesMany,
                            {{"count", tableCodes}})},
              {"user", freeUser},
              {"low", freeLow}});
}

std::string Decoded(const std::string& in, const std::string& out, int lines,
                    Language language) {
  return Say(language, lines == 1 ? EncoderText::DecodedOne : EncoderText::DecodedMany,
             {{"in", in}, {"out", out}, {"lines", lines}});
}

std::string FontUnreadable(const std::string& font, Language language) {
  return Say(language, EncoderText::FontUnreadable, {{"font", font}});
}

std::string FontIsFolder(const std::string& font, Language language) {
  return Say(language, EncoderText::FontIsFolder, {{"font", font}});
}

std::string NotAFont(const std::string& font, Language language) {
  return Say(language, EncoderText::NotAFont, {{"font", font}});
}

std::string NoSuchFace(const std::string& font, const std::string& face,
                       const std::vector<fontfile::FontFace>& faces, Language language) {
  std::string list;
  for (const fontfile::FontFace& f : faces) {
    if (!list.empty()) list += Say(language, EncoderText::FaceSeparator);
    list += FaceName(f, language);
  }
  return Say(language, EncoderText::NoSuchFace,
             {{"font", font}, {"face", Quote(face)}, {"faces", list}});
}

std::string FaceChecked(const std::string& font, const fontfile::FontFace& face,
                        size_t characters, size_t files,
                        const std::vector<MissingCharacter>& missing, Language language) {
  const MessageArgs args = {{"font", font},
                            {"face", FaceName(face, language)},
                            {"missing", missing.size()},
                            {"count", Characters(characters, language)},
                            {"files", Files(files, language)}};
  if (missing.empty()) return Say(language, EncoderText::FaceHasAll, args);
  std::string text = Say(language, EncoderText::FaceLacks, args);
  for (const MissingCharacter& m : missing) {
    text += Say(language, m.count == 1 ? EncoderText::MissingOnce : EncoderText::MissingTimes,
                {{"character", Shown(m.character)},
                 {"count", m.count},
                 {"file", m.file},
                 {"line", m.line}});
  }
  return text;
}

}  // namespace msg
}  // namespace texttool
