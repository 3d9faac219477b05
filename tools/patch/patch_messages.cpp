#include "tools/patch/patch_messages.h"

namespace {

#define M(Name, English, Chinese) TF_MESSAGE(PatchText, Name, English, Chinese)

const Message kMessages[] = {
    M(Usage,
      "usage: typeferry-patch GAME.exe\n"
      "       typeferry-patch --undo GAME.exe\n"
      "       typeferry-patch --proxy [NAME] [--from DIR] GAME.exe\n"
      "       typeferry-patch --undo --proxy [NAME] GAME.exe\n"
      "  Adds TYPEFERRY.dll to the import table of GAME.exe, so the game loads it before its\n"
      "  own code in every process started from that file (the locale relaunch too). The\n"
      "  original stays beside it as GAME.exe.typeferry-backup, created once and never\n"
      "  overwritten, its size and checksum in GAME.exe.typeferry-original; --undo copies it\n"
      "  back, only if it is still that original. Patching a patched game changes nothing.\n"
      "  A read-only GAME.exe is refused; a link is patched through to its target.\n"
      "  --proxy leaves GAME.exe as it is and copies one of TypeFerry's proxies beside it\n"
      "  instead: the first of {proxies} that\n"
      "  the game imports (NAME chooses one), from the proxy folder beside typeferry-patch\n"
      "  or from DIR. With --undo, the proxies of TypeFerry beside the game are removed.\n"
      "  --lang en|zh  the language of these lines (default: the user's)\n"
      "exit code: 0 done or nothing to do, 2 wrong usage, 3 refused (nothing changed),\n"
      "           4 a file could not be read or written (the game is unchanged)\n",
      "用法：typeferry-patch GAME.exe\n"
      "      typeferry-patch --undo GAME.exe\n"
      "      typeferry-patch --proxy [名字] [--from 目录] GAME.exe\n"
      "      typeferry-patch --undo --proxy [名字] GAME.exe\n"
      "  把 TYPEFERRY.dll 加进 GAME.exe 的导入表，这样从这个文件启动的每个进程（包括转区\n"
      "  重启的进程）都会在游戏自己的代码运行前加载它。原文件备份为同一目录下的\n"
      "  GAME.exe.typeferry-backup，只创建一次，永不覆盖，其大小和校验和记在\n"
      "  GAME.exe.typeferry-original；--undo 只在它仍是那份原文件时把它复制回来。\n"
      "  只读的 GAME.exe 不做处理；符号链接则修改它指向的文件。\n"
      "  导入表已经修改过的游戏再修改一次，不会有任何改动。\n"
      "  --proxy 不改 GAME.exe，而是把 TypeFerry 的一个代理 DLL 复制到游戏目录：\n"
      "  按 {proxies} 的顺序取游戏导入的第一个（用“名字”\n"
      "  可以指定）。代理 DLL 取自 typeferry-patch 所在目录下的 proxy 目录，或 --from 指定的\n"
      "  “目录”。加 --undo 时，删除游戏目录里 TypeFerry 的代理 DLL。\n"
      "  --lang en|zh  这些提示的语言（默认跟随系统界面语言）\n"
      "退出码：0 完成或无需操作，2 用法不对，3 拒绝处理（没有任何改动），\n"
      "        4 有文件读写失败（游戏没有改动）\n"),
    M(NoSuchGame, "there is no {game}. Nothing was changed.",
      "找不到 {game}。没有做任何改动。"),
    M(CannotReadFile, "cannot read {path}. Nothing was changed.",
      "无法读取 {path}。没有做任何改动。"),
    M(CannotWriteBackup, "cannot write the backup {path}: {reason}. Nothing was changed.",
      "无法写入备份 {path}：{reason}。没有做任何改动。"),
    M(CannotWriteGame, "cannot write {game}: {reason}. Nothing was changed.",
      "无法写入 {game}：{reason}。没有做任何改动。"),
    M(CannotWriteRecord, "cannot write {path}: {reason}. Nothing was changed.",
      "无法写入 {path}：{reason}。没有做任何改动。"),
    M(GameReadOnly,
      "{game} is read-only: it is left as it is (clear its read-only attribute to patch it). "
      "Nothing was changed.",
      "{game} 是只读文件：保持原样（要修改导入表请先去掉它的只读属性）。没有做任何改动。"),
    M(WriteFolder, "it is a folder", "这是一个目录"),
    M(WriteReadOnly, "the file is read-only, and is left as it is", "这个文件是只读的，保持原样"),
    M(WriteNoFolder, "the folder it goes in does not exist", "它所在的目录不存在"),
    M(WriteSystem, "the system says: {error}", "系统报告：{error}"),

    M(Refused, "{game} {reason}. Nothing was changed.", "{game} {reason}。没有做任何改动。"),
    M(AlreadyImports, "{game} already imports {library}: nothing to do.",
      "{game} 已经导入了 {library}：无需操作。"),
    M(BackupDiffers,
      "{backup} exists and differs from {game}, which does not import {library} (a new version "
      "of the game?): the backup is never overwritten; move it away, then patch again. Nothing "
      "was changed.",
      "{backup} 已经存在，但和 {game} 不一样，而后者并没有导入 {library}（游戏更新过了？）：备份"
      "永远不会被覆盖；请先把它移走，再重新修改导入表。没有做任何改动。"),
    M(Patched,
      "Patched {game}: it loads {library} before its own code. The original is {backup}.",
      "已修改 {game} 的导入表：它会在自己的代码运行前加载 {library}。原文件备份为 {backup}。"),
    M(WarningSignature,
      "warning: {game} carries an Authenticode signature, which no longer matches the patched "
      "file: Windows treats it as unsigned.",
      "警告：{game} 带有 Authenticode 数字签名，修改导入表后签名对不上了：Windows 会把它当作没有签名"
      "的程序。"),
    M(WarningNoLibrary,
      "warning: there is no {library} beside {game}: the game does not start until the {wanted} "
      "is put there.",
      "警告：找不到 {library}，它应该和 {game} 放在同一目录：在放入 {wanted}之前，游戏无法启动。"),
    M(WarningWrongLibrary,
      "warning: the {library} beside {game} is {bits}: the game does not start until the "
      "{wanted} takes its place.",
      "警告：{library} 和 {game} 在同一目录，但它是 {bits}的：在换成 {wanted}之前，游戏无法启动。"),
    M(Wanted32, "32-bit one (dist/x86)", "32 位版本（dist/x86）"),
    M(Wanted64, "64-bit one (dist/x64)", "64 位版本（dist/x64）"),
    M(Bits32, "32-bit", "32 位"),
    M(Bits64, "64-bit", "64 位"),
    M(NoBackupToUndo, "there is no {backup} beside {game} to undo with. Nothing was changed.",
      "找不到用来还原的 {backup}，它应该和 {game} 在同一目录。没有做任何改动。"),
    M(AlreadyBackup, "{game} is already the same as {backup}: nothing to do.",
      "{game} 已经和 {backup} 完全一样：无需操作。"),
    M(NotPatchedAndDiffers,
      "{game} does not import {library} and differs from {backup} (a new version of the "
      "game?): it is not put back. Nothing was changed.",
      "{game} 没有导入 {library}，而且和 {backup} 不一样（游戏更新过了？）：不做还原。没有做任何"
      "改动。"),
    M(Restored, "Restored {game} from {backup}.", "已还原 {game}（用的是 {backup}）。"),
    M(BackupNotOriginal,
      "{backup} is not the original of {game} that was kept when it was patched (its size or "
      "checksum differs from {record}): it is not put back. Nothing was changed.",
      "{backup} 不是修改 {game} 的导入表时保存的原文件（大小或校验和与 {record} 不符）：不做还原。"
      "没有做任何改动。"),
    M(BackupNotOriginalNoRecord,
      "{backup} is not the original of {game}: patching it would not give the present {game}. "
      "It is not put back. Nothing was changed.",
      "{backup} 不是 {game} 的原文件：修改它的导入表得不到现在的 {game}。不做还原。没有做任何改动。"),

    M(NotWindowsNoMz, "is not a Windows program (no MZ header)",
      "不是 Windows 程序（没有 MZ 头）"),
    M(CutInMz, "is cut short: the file ends inside its MZ header",
      "文件不完整：在 MZ 头中间就结束了"),
    M(CutBeforePe, "is cut short: the file ends before its PE header",
      "文件不完整：还没到 PE 头就结束了"),
    M(NotWindowsNoPe, "is not a Windows program (an MZ file without a PE header)",
      "不是 Windows 程序（是没有 PE 头的 MZ 文件）"),
    M(CutInPe, "is cut short: the file ends inside its PE header",
      "文件不完整：在 PE 头中间就结束了"),
    M(OtherProcessor,
      "is a program for another processor (machine {machine}): only 32-bit and 64-bit x86 "
      "programs can be patched",
      "是其他处理器的程序（machine {machine}）：只能修改 32 位和 64 位 x86 程序的导入表"),
    M(CutInOptionalHeader, "is cut short: the file ends inside its optional header",
      "文件不完整：在可选头中间就结束了"),
    M(BadOptionalMagic, "has a damaged optional header (magic {magic} for machine {machine})",
      "的可选头已损坏（magic {magic} 与 machine {machine} 不符）"),
    M(BadOptionalSize, "has a damaged optional header ({size} bytes, too short for its fields)",
      "的可选头已损坏（只有 {size} 字节，放不下它的字段）"),
    M(BadOptionalDirectories,
      "has a damaged optional header ({count} data directories in {size} bytes)",
      "的可选头已损坏（{count} 个数据目录，却只有 {size} 字节）"),
    M(BadOptionalAlignment,
      "has a damaged optional header (file alignment {file}, section alignment {section})",
      "的可选头已损坏（文件对齐 {file}，节对齐 {section}）"),
    M(CutInSectionTable, "is cut short: the file ends inside its section table",
      "文件不完整：在节表中间就结束了"),
    M(SectionTablePastHeaders, "has a damaged header: its section table runs past SizeOfHeaders",
      "的文件头已损坏：节表超出了 SizeOfHeaders"),
    M(SectionPastEnd, "is cut short: its section {section} ends past the end of the file",
      "文件不完整：节 {section} 超出了文件末尾"),
    M(ImportsOutsideSections,
      "has a damaged import table (it runs outside the file's sections)",
      "的导入表已损坏（超出了文件的各个节）"),
    M(ImportNameOutsideSections,
      "has a damaged import table (a library name lies outside the file's sections)",
      "的导入表已损坏（有库名落在文件的各个节之外）"),
    M(ImportNameUnended, "has a damaged import table (a library name does not end)",
      "的导入表已损坏（有库名没有结尾）"),
    M(ImportFunctionsOutside,
      "has a damaged import table (the functions of {library} run outside the file's sections)",
      "的导入表已损坏（{library} 的函数表超出了文件的节）"),
    M(ImportFunctionNameOutside,
      "has a damaged import table (a function name of {library} lies outside the file's sections)",
      "的导入表已损坏（{library} 的一个函数名在文件的节之外）"),
    M(NoRoomBeforeSections,
      "has no room in its headers for another section (the section table ends at byte {end}, "
      "the first section's bytes start at {start})",
      "的文件头里没有空间再加一个节（节表结束于第 {end} 字节，第一个节的数据从第 {start} 字节"
      "开始）"),
    M(NoRoomAfterTable,
      "has no room in its headers for another section (the {size} bytes after its section table "
      "are in use)",
      "的文件头里没有空间再加一个节（节表后面的 {size} 字节已被占用）"),
    M(IsDll, "is a DLL, not a program: patch the game's .exe, which loads before any DLL",
      "是 DLL，不是程序：请修改游戏 .exe 的导入表，它比任何 DLL 都先加载"),
    M(IsDotNet,
      "is a .NET program: the .NET runtime, not its import table, decides what it loads, and "
      "TYPEFERRY.dll is made for native games",
      "是 .NET 程序：它加载什么由 .NET 运行时决定，而不是导入表；TYPEFERRY.dll 是为原生程序的"
      "游戏做的"),
    M(NoImportTable,
      "has no import table: a program that imports nothing is packed or hand-made, and is not "
      "patched",
      "没有导入表：什么都不导入的程序要么加了壳，要么是手工做的，不修改它"),
    M(TooLarge, "is too large for another section", "太大了，再加一个节就超出上限"),

    M(ProxyNameUnknown,
      "--proxy NAME takes one of {proxies}, not {name}.",
      "--proxy 后面的名字只能是 {proxies} 之一，不能是 {name}。"),
    M(ProxyWineOverride,
      "Under Wine (Proton, Steam Deck) set WINEDLLOVERRIDES={name}=n,b, or Wine loads its own "
      "{dll} instead.",
      "在 Wine（Proton、Steam Deck）下请设 WINEDLLOVERRIDES={name}=n,b，否则 Wine 会改为加载"
      "它自己的 {dll}。"),
    M(ProxyCopied,
      "Copied the proxy {dll} beside {game}: the game loads TypeFerry from its own folder, its "
      "file unchanged.",
      "已把代理 DLL {dll} 复制到 {game} 所在的目录：游戏会从自己的目录加载 TypeFerry，游戏文件本身不变。"),
    M(ProxyReplaced,
      "Replaced the proxy {dll} beside {game} with this build of it: the game loads TypeFerry "
      "from its own folder, its file unchanged.",
      "已用这一版代理 DLL {dll} 替换 {game} 所在目录里的旧版：游戏会从自己的目录加载 TypeFerry，游戏文件"
      "本身不变。"),
    M(ProxyAlreadyThere, "{game} has this proxy {dll} beside it already: nothing to do.",
      "{game} 所在的目录里已经有这个代理 DLL {dll}：无需操作。"),
    M(ProxyNotImported,
      "warning: {game} does not import {dll}: the proxy takes effect only if the game loads "
      "{dll} itself as it runs.",
      "警告：{game} 没有导入 {dll}：只有游戏运行时自己加载 {dll}，代理才会起作用。"),
    M(ProxyRemoved, "Removed the proxy {dll} from beside {game}.",
      "已删除代理 DLL {dll}，{game} 所在的目录里不再有它。"),
    M(ProxyNoneToRemove, "There is no TypeFerry proxy beside {game}: nothing to do.",
      "{game} 所在的目录里没有 TypeFerry 的代理 DLL：无需操作。"),
    M(ProxyIsDll,
      "{game} is a DLL, not a program: name the game's .exe, whose imports decide the proxy.",
      "{game} 是 DLL，不是程序：请指定游戏的 .exe，用哪个代理由它的导入表决定。"),
    M(ProxyImportsNone,
      "{game} imports none of {names} (it imports {imports}): load TypeFerry with "
      "typeferry-patch without --proxy, or with typeferry-launch.",
      "{game} 没有导入 {names} 中的任何一个（它导入的是 {imports}）：请用不带 --proxy 的 "
      "typeferry-patch，或者用 typeferry-launch 加载 TypeFerry。"),
    M(ProxyImportsNothing, "nothing", "空"),
    M(ProxyNoFile,
      "There is no {path}: name the folder of TypeFerry's proxies with --from DIR.",
      "找不到 {path}：请用 --from 目录 指定 TypeFerry 代理 DLL 所在的目录。"),
    M(ProxyNotOurs, "{path} is not one of TypeFerry's proxies.",
      "{path} 不是 TypeFerry 的代理。"),
    M(ProxyOtherArchitecture,
      "{game} is a {bits}-bit program and the proxies in {folder} are {other}-bit: take those of "
      "dist/{arch} (its typeferry-patch.exe, or --from with its proxy folder).",
      "{game} 是 {bits} 位程序，而 {folder} 里的代理是 {other} 位的：请用 dist/{arch} 里的"
      "（用那里的 typeferry-patch.exe，或者用 --from 指定那里的 proxy 目录）。"),
    M(ProxyForeign,
      "There is a {dll} beside {game} that is not TypeFerry's (another mod's?): it is left as it "
      "is. Move it away{next}.",
      "已有一个 {dll} 和 {game} 在同一目录，但它不是 TypeFerry 的（别的 mod 的？）：保持原样不动。请把它"
      "移走{next}。"),
    M(ProxyForeignNext, ", or take the next name the game imports: --proxy {name}",
      "，或者改用游戏导入的下一个名字：--proxy {name}"),
    M(ProxyForeignLeft, "The {dll} beside {game} is not TypeFerry's: it is left as it is.",
      "{dll} 和 {game} 在同一目录，但不是 TypeFerry 的：保持原样不动。"),
    M(ProxyLackingFrom, "from {dll}: {functions}", "{dll} 中的 {functions}"),
    M(ProxyLackingOrdinal, "ordinal {ordinal}", "序号 {ordinal}"),
    M(ProxiesLack,
      "{game} imports functions that TypeFerry's proxies do not have ({list}), so the game would "
      "not start with them: load TypeFerry with typeferry-patch without --proxy, or with "
      "typeferry-launch.",
      "{game} 导入了 TypeFerry 的代理没有的函数（{list}），用代理的话游戏会启动不了：请用不带 "
      "--proxy 的 typeferry-patch，或者用 typeferry-launch 加载 TypeFerry。"),
    M(ProxyNothingChanged, "{line} Nothing was changed.", "{line}没有做任何改动。"),
    M(ProxyCannotWrite,
      "cannot write {path} (is the game running, or the folder read-only?). Nothing was changed.",
      "无法写入 {path}（游戏是不是正在运行，或者目录是只读的？）。没有做任何改动。"),
    M(ProxyCannotRemove, "cannot remove {path} (is the game running?).",
      "无法删除 {path}（游戏是不是正在运行？）。"),
};

#undef M

static_assert(sizeof kMessages / sizeof kMessages[0] == static_cast<size_t>(PatchText::Count),
              "one message for each PatchText");

}  // namespace

std::string Say(Language language, PatchText id, const MessageArgs& args) {
  return FormatMessage(kMessages[static_cast<size_t>(id)], language, args);
}

Said Saying(PatchText id, MessageArgs args) {
  return {&kMessages[static_cast<size_t>(id)], std::move(args)};
}

MessageTable PatchMessages() {
  return {"typeferry-patch", kMessages, sizeof kMessages / sizeof kMessages[0]};
}
