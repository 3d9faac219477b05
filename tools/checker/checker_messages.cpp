/*
 * Holds the English and Simplified Chinese text of the checker's messages and finds one by its
 * CheckText value. The entries fall into groups: traps and notes about a hook.ini, lines telling
 * what a switch that is on does, the frame of the report, the --explain output, and the command's
 * usage and read error. Say turns an id into an array index and hands that entry, the language and
 * the arguments to FormatMessage, while CheckerMessages exposes the whole array under the tool's
 * name. Say finds an entry by its position alone, so the array and the enum have to gain, lose and
 * reorder entries together.
 */
#include "tools/checker/checker_messages.h"

namespace {

// Each entry is written as a name, then the English text, then the Chinese text, with CheckText
// passed to TF_MESSAGE as the enum. M is undefined right after the array so the one-letter name
// stays out of the rest of the file.
#define M(Name, English, Chinese) TF_MESSAGE(CheckText, Name, English, Chinese)

// Adjacent string literals inside one argument are joined by the compiler, so a long text can be
// split over several lines without changing it. Braced names such as {entry}, {read}, {file},
// {table} or {path} are filled by name from the arguments given to Say, as main does with
// {{"path", path}}; a name may appear twice in one text, as {read} in IntervalBelowOne or {right}
// in HeaderTypo. Some entries are fragments with no sentence of their own: TunnelCodesOne and
// TunnelCodes begin with a space and fit the {codes} slot of OnTunnel, and NotIndirectW fits after
// a function list.
const Message kMessages[] = {
    M(NotUtf8,
      "the file is not valid UTF-8 from byte {byte} of this line on (saved as GBK or ANSI?): the "
      "reader turns such bytes into \"?\". Save the file as UTF-8.",
      "从本行第 {byte} 个字节起不是有效的 UTF-8（是不是存成了 GBK 或 ANSI？）：这些字节会被读成"
      "“?”。请把文件另存为 UTF-8 编码。"),
    M(Utf16File,
      "the file is saved as UTF-16 ({what}): the library reads UTF-8 or GBK bytes and finds no "
      "setting in it. Save the file as UTF-8.",
      "这个文件存成了 UTF-16（{what}）：TYPEFERRY.dll 按 UTF-8 或 GBK 读取，读不到任何设置。请把"
      "文件另存为 UTF-8 编码。"),
    M(HeaderUnclosed,
      "{line} has no closing \"]\": the reader does not take it as a section header, so the "
      "lines below it stay in the section before. Write {fixed}.",
      "{line} 缺少右方括号“]”：读取时不会把它当成节标题，它下面的设置仍属于前一个节。请写成 "
      "{fixed}。"),
    M(NumberBeyondRange,
      "{entry} is beyond what a 32-bit number holds (-2147483648 to 2147483647): the library "
      "reads it as {read}.",
      "{entry} 超出了 32 位整数的范围（-2147483648 到 2147483647）：TYPEFERRY.dll 会把它读成 "
      "{read}。"),
    M(ScaleNotPositive,
      "{entry}: the library multiplies every size by this factor, and {read} gives sizes of 0 or "
      "turns their sign, which GDI reads as another kind of height. 100 keeps the sizes as they "
      "are (10 for ScaleFactor).",
      "{entry}：TYPEFERRY.dll 会把每个字号乘上这个系数，{read} 会让字号变成 0 或者正负颠倒，GDI "
      "会当成另一种高度来理解。100 表示字号不变（ScaleFactor 是 10）。"),
    M(FontFileIsFolder,
      "FONTFILENAME {file} is a folder, not a font file: the console will show \"Fail to Load "
      "Font!\".",
      "FONTFILENAME 指定的 {file} 是一个目录，不是字体文件：控制台会显示“Fail to Load Font!”。"),
    M(FontFileOutside,
      "FONTFILENAME {file} lies outside the game folder: a player's copy of the game has it only "
      "if the patch puts it there. A font file beside the game travels with the patch.",
      "FONTFILENAME 指定的 {file} 不在游戏目录里：玩家的游戏里只有汉化补丁放进去时才会有它。把字体"
      "文件放在游戏目录，它就会随汉化补丁一起发布。"),
    M(FontFileUnchecked,
      "FONTFILENAME {file} is a path this checker cannot look at from here: make sure the file "
      "is there on the player's system.",
      "FONTFILENAME 指定的 {file} 在这里无法检查：请确认玩家的系统上确实有这个文件。"),
    M(TableOutsideFolder,
      "TUNNEL=1 with TABLE={table}, which leaves the game folder (a drive, a leading separator, "
      "\"..\" or an empty name): the library refuses it and passes every text call through "
      "unchanged. Give a name inside the game folder, such as typeferry-text.tbl.",
      "TUNNEL=1，但 TABLE={table} 指向游戏目录之外（盘符、开头的分隔符、“..”或空名字）："
      "TYPEFERRY.dll 不会使用它，所有文字调用都原样放过。请写游戏目录里的名字，比如 "
      "typeferry-text.tbl。"),
    M(OnTunnelRefused,
      "TUNNEL=1: but the table {table} lies outside the game folder, so every text call passes "
      "through unchanged.",
      "TUNNEL=1：但码表 {table} 不在游戏目录里，所以隧道方式不起作用，所有文字调用都原样放过。"),
    M(TunnelCodesOne, " ({count} code)", "（{count} 个码）"),
    M(ByteOrderMark,
      "the file starts with a byte-order mark, which the reader keeps as part of the first line "
      "and so reads that line differently. Save as UTF-8 without BOM.",
      "文件开头带有 BOM：读取时 BOM 会算作第一行的内容，这一行因此读得不对。请另存为不带 BOM 的 "
      "UTF-8。"),
    M(EntryReadAsHeaderGbk,
      "this line is read as the section header [{section}], not as an entry: it has a character "
      "whose GBK bytes hold \"[\" or \"]\", and every line holding both brackets is a header. The "
      "entries after it land in that section.",
      "这一行被读成了节标题 [{section}]，而不是一条设置：其中有字符的 GBK 编码含有“[”或“]”这个"
      "字节，而同时含有这两种方括号的行一律算作节标题。它后面的设置都会落进这个节。"),
    M(EntryReadAsHeaderBrackets,
      "this line is read as the section header [{section}], not as an entry: it has \"[\" and "
      "\"]\" in it, and every line holding both brackets is a header. The entries after it land "
      "in that section.",
      "这一行被读成了节标题 [{section}]，而不是一条设置：它里面有“[”和“]”，而同时含有这两种方括号"
      "的行一律算作节标题。它后面的设置都会落进这个节。"),
    M(SectionRepeated,
      "section {section} is given again (first at line {first}): the reader drops the entries "
      "given before this header.",
      "节 {section} 写了两次（第一次在第 {first} 行）：读到这里时，之前写在这个节里的设置全部"
      "作废。"),
    M(HeaderCaseOrBlanks,
      "header {header} differs from [{right}] only by case or blanks: section names count every "
      "letter, case and blank, so nothing reads the keys below it. Write [{right}].",
      "节标题 {header} 和 [{right}] 只差在大小写或空格上：节名的字母、大小写和空格都必须一模一样，"
      "所以它下面的键都不会被读取。请写成 [{right}]。"),
    M(HeaderTypo,
      "header {header} is not [{right}]: section names count every letter, case and blank, so "
      "nothing reads the keys below it. Write [{right}].",
      "节标题 {header} 不是 [{right}]：节名的字母、大小写和空格都必须一模一样，所以它下面的键都不会"
      "被读取。请写成 [{right}]。"),
    M(SectionNotRead, "section {header} is not read by TypeFerry.",
      "TypeFerry 不读取节 {header}。"),
    M(EntryBeforeHeader, "{key} stands before any section header: nothing reads it.",
      "{key} 写在所有节标题之前：不会被读取。"),
    M(KeyTypo,
      "key {key} in [{section}] is not {right}: keys count case and every letter, so it is not "
      "read. Write {right}.",
      "键 {key} 写错了：[{section}] 里应该是 {right}。键名的大小写和每个字母都必须一致，所以它不会被"
      "读取。请写成 {right}。"),
    M(KeyWrongSection, "key {key} belongs in [{right}], not in [{section}]: it is not read here.",
      "键 {key} 应该放在 [{right}] 里，而不是 [{section}]：放在这里不会被读取。"),
    M(KeyNotRead, "key {key} in [{section}] is not read by TypeFerry.",
      "键 {key} 写在 [{section}] 里，但 TypeFerry 不读取它。"),
    M(KeyRepeated,
      "{key} is given again in [{section}] (first at line {first}): only this later value "
      "counts.",
      "{key} 在 [{section}] 里写了两次（第一次在第 {first} 行）：只有后面这个值有效。"),
    M(SwitchOff,
      "{entry} leaves the switch off: a switch is on only when its value is exactly 1 (this value "
      "reads as {read}). Write {key}=1 or {key}=0.",
      "{entry} 等于没开：开关只有值恰好是 1 才算打开（这个值读作 {read}）。请写 {key}=1 或 "
      "{key}=0。"),
    M(SwitchOnByChance,
      "{entry} leaves the switch on only by chance: a switch is on only when its value is "
      "exactly 1 (this value reads as {read}). Write {key}=1 or {key}=0.",
      "{entry} 只是碰巧算作打开：开关只有值恰好是 1 才算打开（这个值读作 {read}）。请写 {key}=1 "
      "或 {key}=0。"),
    M(ModeValue,
      "{entry} reads as {read}: MODE is exactly 1 (CreateFont), 2 (CreateFontIndirect), 3 (both, "
      "but not CreateFontIndirectW) or 0 (none).",
      "{entry} 读作 {read}：MODE 只能恰好是 1（CreateFont）、2（CreateFontIndirect）、"
      "3（两者都拦截，但不含 CreateFontIndirectW）或 0（都不拦截）。"),
    M(ModeValueHooksNothing,
      "{entry} reads as {read}, which hooks no font function: MODE is exactly 1 (CreateFont), 2 "
      "(CreateFontIndirect), 3 (both, but not CreateFontIndirectW) or 0 (none).",
      "{entry} 读作 {read}，不拦截任何字体函数：MODE 只能恰好是 1（CreateFont）、"
      "2（CreateFontIndirect）、3（两者都拦截，但不含 CreateFontIndirectW）或 0（都不拦截）。"),
    M(IntervalBelowOne,
      "{entry} reads as {read}: the library does not start the play-time counter with an "
      "interval below 1 (the console says \" Play time counter not started: TIMESPLIT is {read}, "
      "it must be 1 or more.\"). Write 1 or more seconds; 10 is the default.",
      "{entry} 读作 {read}：间隔小于 1 时不会启动游戏时长计时（控制台显示“ Play time counter not "
      "started: TIMESPLIT is {read}, it must be 1 or more.”）。请写 1 秒或以上，默认是 10。"),
    M(NotWholeNumber, "{entry} is not a whole number: it reads as {read}.",
      "{entry} 不是整数：会读作 {read}。"),
    M(FaceNotAscii,
      "FONTNAME {face} is not ASCII: the wide font hooks read its bytes as Shift-JIS and request "
      "{requested} (so do the narrow ones on a Japanese-locale system). Use the font's ASCII "
      "family name, e.g. SimHei or \"WenQuanYi Micro Hei\".",
      "FONTNAME {face} 不是纯英文（ASCII）名字：W 版字体钩子会把它的字节当成 Shift-JIS 来读，实际"
      "请求的是 {requested}（在日文区域的系统上 A 版钩子也一样）。请写字体的英文名，例如 SimHei 或 "
      "\"WenQuanYi Micro Hei\"。"),
    M(FaceTooLongForCreateFont,
      "FONTNAME is {length} characters long: the CreateFont hooks can pass on at most 49.",
      "FONTNAME 长 {length} 个字符：CreateFont 钩子最多只能传 49 个。"),
    M(FaceTooLongForIndirect,
      "FONTNAME is {length} characters long: the CreateFontIndirect hooks can pass on at most "
      "31.",
      "FONTNAME 长 {length} 个字符：CreateFontIndirect 钩子最多只能传 31 个。"),
    M(ConditionFaceNotShiftJis,
      "condition {key} {face} has characters Shift-JIS lacks: the hooks compare the game's face "
      "with {compared}, which no real face name equals.",
      "条件 {key} {face} 里有 Shift-JIS 没有的字符：钩子实际拿游戏的字体名去和 {compared} "
      "比较，没有哪个字体叫这个名字，永远匹配不上。"),
    M(FontFileMissing,
      "FONTFILENAME {file} does not exist in the game folder: the console will show \"Fail to "
      "Load Font!\". The name is tried in the game's current folder first, then in the game "
      "folder.",
      "游戏目录里没有 FONTFILENAME 指定的 {file}：控制台会显示“Fail to Load Font!”。这个文件名先在"
      "游戏的当前目录里找，找不到再到游戏目录里找。"),
    M(FontFileNotAscii,
      "FONTFILENAME is not ASCII: the system reads the name in the game's code page (Shift-JIS "
      "on a Japanese-locale system). An ASCII file name is safer.",
      "FONTFILENAME 不是纯英文文件名：系统会按游戏的代码页读这个名字（日文区域下就是 "
      "Shift-JIS）。用英文文件名更稳妥。"),
    M(TitleTextNotGbk,
      "{key} holds characters that GBK lacks: TypeFerry holds the settings in GBK, so the title "
      "gets {shown}.",
      "{key} 里有 GBK 没有的字符：TypeFerry 以 GBK 保存设置，所以标题里会是 {shown}。"),
    M(NoGlobalSection,
      "there is no [GLOBAL] section: every switch is off and TypeFerry changes nothing.",
      "没有 [GLOBAL] 节：所有开关都是关的，TypeFerry 什么也不会改。"),
    M(ChangeFontWithoutName,
      "CHANGEFONT=1 without a FONTNAME: every changed font asks for an empty face name and the "
      "system picks any font.",
      "CHANGEFONT=1 却没写 FONTNAME：每个被替换的字体都会请求一个空字体名，系统会随便挑一个字体。"),
    M(NoFontFile,
      "no FONT/FONTFILENAME: the console shows \"Fail to Load Font!\" at start-up; that is "
      "harmless when FONTNAME is installed on the system.",
      "没有 FONT/FONTFILENAME：启动时控制台会显示“Fail to Load Font!”；只要玩家系统里装有 "
      "FONTNAME 这个字体，就没有影响。"),
    M(FontSectionUnused, "[FONT] is not used: GLOBAL/MODE is not 1, 2 or 3.",
      "[FONT] 不起作用：GLOBAL/MODE 不是 1、2 或 3。"),
    M(ConditionsUnused,
      "[ConditCHANGEFONT] is not used: FONT/ConditCHANGEFONT is not 1, so every font is changed.",
      "[ConditCHANGEFONT] 不起作用：FONT/ConditCHANGEFONT 不是 1，所以所有字体都会被替换。"),
    M(ScaleFactorInTenths,
      "ScaleFactor counts in tenths: {scale} makes CreateFontIndirect fonts {times} times as "
      "tall.",
      "ScaleFactor 的单位是十分之一：{scale} 会让 CreateFontIndirect 的字体变成原来的 {times} "
      "倍高。"),
    M(TaggedTitleTooLongNarrow,
      "the tagged title (WINDOWNAME, a space, MODELTYPE and the credit) is {narrow} bytes in the "
      "narrow calls (code page 932): with {limit} or more, CreateWindowExA passes every window "
      "name on unchanged (SetWindowText still tags the known title). Shorten WINDOWNAME, "
      "MODELTYPE or CREDIT.",
      "加上署名后的标题（WINDOWNAME、一个空格、MODELTYPE 和署名）在 A 版调用里（代码页 932）有 "
      "{narrow} 字节：达到 {limit} 或以上时，CreateWindowExA 会把所有窗口名原样放过"
      "（SetWindowText 仍会给已知标题加署名）。请缩短 WINDOWNAME、MODELTYPE 或 CREDIT。"),
    M(TaggedTitleTooLongBoth,
      "the tagged title (WINDOWNAME, a space, MODELTYPE and the credit) is {narrow} bytes in the "
      "narrow calls (code page 932) and {wide} characters in the wide ones: with {limit} or "
      "more, CreateWindowExA and CreateWindowExW pass every window name on unchanged "
      "(SetWindowText still tags the known title). Shorten WINDOWNAME, MODELTYPE or CREDIT.",
      "加上署名后的标题（WINDOWNAME、一个空格、MODELTYPE 和署名）在 A 版调用里（代码页 932）有 "
      "{narrow} 字节，在 W 版调用里有 {wide} 个字符：达到 {limit} 或以上时，CreateWindowExA 和 "
      "CreateWindowExW 会把所有窗口名原样放过（SetWindowText 仍会给已知标题加署名）。请缩短 "
      "WINDOWNAME、MODELTYPE 或 CREDIT。"),
    M(RelaunchLosesLauncher,
      "LE=1: on a system whose code page is not 932 the game is started again through "
      "LoaderDll.dll. The new process loads TypeFerry again from a proxy in the game's folder "
      "(typeferry-patch --proxy game.exe) or from the game's import table (typeferry-patch "
      "game.exe); typeferry-launch.exe refuses this case.",
      "LE=1：在代码页不是 932 的系统上，游戏会通过 LoaderDll.dll 转区重启。重启后的进程会再次加载"
      "游戏目录里的代理 DLL（typeferry-patch --proxy game.exe）或导入表里的 TYPEFERRY.dll"
      "（typeferry-patch game.exe）；typeferry-launch.exe 会拒绝这种情况。"),

    M(FontFileNotAFont,
      "{file} is not a font file the system can open (TrueType or OpenType: .ttf, .otf, .ttc): "
      "the library cannot add it, and no face of it is drawn.",
      "{file} 不是系统能打开的字体文件（TrueType 或 OpenType：.ttf、.otf、.ttc）："
      "TYPEFERRY.dll 加载不了它，里面的字体一个也用不上。"),
    M(FontFileFace, "{file} (face {face})", "{file}（字体 {face}）"),
    M(FontHasLevelOne,
      "{where} has all {total} characters of GB2312 level 1, the common Chinese characters.",
      "{where}包含 GB2312 一级汉字（常用汉字）全部 {total} 个。"),
    M(FontLacksLevelOne,
      "{where} lacks {count} of the {total} characters of GB2312 level 1, the common Chinese "
      "characters ({examples}): the game draws them as boxes or in another font. Use a font made "
      "for Simplified Chinese.",
      "{where}缺少 {count} 个 GB2312 一级汉字（常用汉字，共 {total} 个），例如 {examples}："
      "游戏会把这些字绘制成方框，或者换用别的字体绘制。请用为简体中文设计的字体。"),
    M(TunnelWithCharset,
      "CHANGECHARSET=1 with TUNNEL=1: the changed fonts get character set 134, so GDI reads the "
      "game's Shift-JIS bytes as GBK, and the tunnel codes and the Japanese text come out as "
      "other characters. Write CHANGECHARSET=0: the tunnel draws Chinese without it.",
      "CHANGECHARSET=1 和 TUNNEL=1 同时打开：被替换的字体字符集变成 134，GDI 会把游戏的 "
      "Shift-JIS 字节当成 GBK 来读，隧道码和日文都会变成别的字。请写 CHANGECHARSET=0：隧道方式"
      "不靠它也能显示中文。"),
    M(TunnelWithoutTable,
      "TUNNEL=1, but the table {table} is not in the game folder: the library says so on its "
      "console and passes every text call through unchanged, so the tunnel codes show as other "
      "characters. Write it with typeferry-text encode and put it beside the game.",
      "TUNNEL=1，但游戏目录里没有码表 {table}：TYPEFERRY.dll 会在控制台上说明，然后原样放过所有"
      "文字调用，隧道码就会显示成别的字。请用 typeferry-text encode 生成码表，放到游戏目录。"),
    M(TunnelBadTable,
      "the table {table} cannot be used, {error}: the library says so on its console and passes "
      "every text call through unchanged.",
      "码表 {table} 用不了（{error}）：TYPEFERRY.dll 会在控制台上说明，然后原样放过所有文字"
      "调用。"),

    M(OnDebug, "DEBUG=1: opens the diagnostic console at start-up (output code page 932).",
      "DEBUG=1：启动时打开调试控制台（输出代码页 932）。"),
    M(OnMode, "MODE={mode}: registers FONT/FONTFILENAME for the game, then hooks {functions}.",
      "MODE={mode}：先为游戏注册 FONT/FONTFILENAME 字体文件，再拦截 {functions}。"),
    M(NotIndirectW, " (not CreateFontIndirectW)", "（不含 CreateFontIndirectW）"),
    M(OnChangeWindow,
      "CHANGEWINDOW=1: hooks SetWindowTextA/W and CreateWindowExA/W; the known title "
      "WINDOW/WINDOWNAME gets the model label and the credit mark.",
      "CHANGEWINDOW=1：拦截 SetWindowTextA/W 和 CreateWindowExA/W；已知标题 WINDOW/WINDOWNAME "
      "后面会加上模型标签和署名。"),
    M(OnLe,
      "LE=1: when the system's code page is not 932, starts the game again under the Japanese "
      "locale through LoaderDll.dll and ends this process.",
      "LE=1：系统代码页不是 932 时，通过 LoaderDll.dll 以日文区域重新启动游戏（转区），并结束"
      "当前进程。"),
    M(OnTimerNotStarted, "TIMER=1: but TIMESPLIT is {interval}, so the play-time counter is not "
      "started.",
      "TIMER=1：但 TIMESPLIT 是 {interval}，所以游戏时长计时不会启动。"),
    M(OnTimer, "TIMER=1: writes the play time to runtime.txt every {interval} seconds.",
      "TIMER=1：每 {interval} 秒把游戏时长写进 runtime.txt。"),
    M(OnTunnel,
      "TUNNEL=1: hooks the narrow text calls at start-up and draws the tunnel codes of the table "
      "{table}{codes} as their characters (read once, when the game starts).",
      "TUNNEL=1：启动时拦截 A 版文字函数，按码表 {table}{codes}，把隧道码绘制成对应的字（只在游戏"
      "启动时读一次）。"),
    M(TunnelCodes, " ({count} codes)", "（{count} 个码）"),
    M(OnPrintInfo, "PRINTINFO=1: logs every font request.",
      "PRINTINFO=1：在控制台记下每一次字体请求。"),
    M(OnConditions,
      "ConditCHANGEFONT=1: only requests that match [ConditCHANGEFONT] are changed: "
      "{conditions}.",
      "ConditCHANGEFONT=1：只替换符合 [ConditCHANGEFONT] 条件的请求：{conditions}。"),
    M(ConditionHeight, "height {value}", "高度 {value}"),
    M(ConditionOrHeight, "or height {value}", "或高度 {value}"),
    M(ConditionWeight, "weight {value}", "粗细 {value}"),
    M(ConditionWidth, "width {value}", "宽度 {value}"),
    M(ConditionHeightNot, "height not {value}", "高度不是 {value}"),
    M(ConditionWeightNot, "weight not {value}", "粗细不是 {value}"),
    M(ConditionWidthNot, "width not {value}", "宽度不是 {value}"),
    M(ConditionFace, "face {face}", "字体名 {face}"),
    M(ConditionFaceNot, "face not {face}", "字体名不是 {face}"),
    M(ConditionSeparator, ", ", "，"),
    M(OnChangeFont, "CHANGEFONT=1: the face becomes {face}.", "CHANGEFONT=1：字体换成 {face}。"),
    M(OnChangeCharset,
      "CHANGECHARSET=1: the character set becomes 134 (GB2312, Simplified Chinese).",
      "CHANGECHARSET=1：字符集改成 134（GB2312，简体中文）。"),
    M(OnParameterSizes, "CreateFont sizes: height x {height}%, width x {width}%.",
      "CreateFont 字号：高度 ×{height}%，宽度 ×{width}%。"),
    M(OnParameterWeight, "CreateFont weight: always {weight}.",
      "CreateFont 粗细：固定为 {weight}。"),
    M(OnParameterEscapement, "CreateFont escapement: always {rotate} tenths of a degree.",
      "CreateFont 旋转角度：固定为 {rotate}（单位 0.1 度）。"),
    M(OnRecordSizes, "CreateFontIndirect sizes: height and width x {scale}/10.",
      "CreateFontIndirect 字号：高度和宽度 ×{scale}/10。"),

    M(ReportChecked, "Checked {path}", "已检查 {path}"),
    M(ReportSwitchedOn, "Switched on:", "已打开："),
    M(ReportNothingOn, "nothing", "（无）"),
    M(ReportOff, "Off: {keys}", "未打开：{keys}"),
    M(ReportNotes, "Notes:", "提示："),
    M(ReportNoTraps, "No traps found.", "没有发现问题。"),
    M(ReportTraps, "Traps ({count}):", "问题（{count} 处）："),
    M(AtLine, "line {line}: {text}", "第 {line} 行：{text}"),

    M(ExplainedUnder, "Explained under {path}", "按 {path} 推演"),
    M(ExplainRequest,
      "Request: height {height}, width {width}, weight {weight}, face {face}, charset {charset}; "
      "narrow calls in code page {codepage}.",
      "请求：高度 {height}，宽度 {width}，粗细 {weight}，字体名 {face}，字符集 {charset}；A 版调用"
      "按代码页 {codepage}。"),
    M(ExplainFunction, "{function} (MODE {modes})", "{function}（MODE {modes}）"),
    M(ExplainModeSeparator, ", ", "、"),
    M(ExplainNotHooked, ": not hooked under this file's MODE; if it were:",
      "：这个文件的 MODE 不拦截它；假如拦截："),
    M(ExplainMatched, "the request matches [ConditCHANGEFONT]", "请求符合 [ConditCHANGEFONT]"),
    M(ExplainNotMatched,
      "the request does not match [ConditCHANGEFONT]: passed on unchanged",
      "请求不符合 [ConditCHANGEFONT]：原样放行"),
    M(ExplainNoCondition, "no condition test (FONT/ConditCHANGEFONT is not 1)",
      "不做条件判断（FONT/ConditCHANGEFONT 不是 1）"),
    M(ExplainValues,
      "height {height}, width {width}, weight {weight}, escapement {escapement}, charset "
      "{charset}",
      "高度 {height}，宽度 {width}，粗细 {weight}，旋转角度 {escapement}，字符集 {charset}"),
    M(ExplainFace, "face {face}", "字体名 {face}"),
    M(ExplainConsole, "console:", "控制台："),

    M(Usage,
      "usage: typeferry-check [PATH]\n"
      "       typeferry-check [PATH] --explain HEIGHT WIDTH WEIGHT FACE\n"
      "  PATH       the hook.ini to check (default: hook.ini in the current folder);\n"
      "             FONTFILENAME is looked for beside it, in the game folder.\n"
      "  --explain  what each font hook passes to the system for a request of that\n"
      "             height, width, weight and face (a Japanese game: charset 128,\n"
      "             narrow calls in code page 932)\n"
      "  --lang     en or zh: the language of these lines (default: the user's)\n"
      "exit code: 0 clean, 1 traps found, 2 file not readable or wrong usage\n",
      "用法：typeferry-check [路径]\n"
      "      typeferry-check [路径] --explain 高度 宽度 粗细 字体名\n"
      "  路径       要检查的 hook.ini（默认：当前目录下的 hook.ini）；\n"
      "             FONTFILENAME 在 hook.ini 所在的目录（也就是游戏目录）里查找。\n"
      "  --explain  对这个高度、宽度、粗细和字体名的请求，每个字体钩子会把什么交给\n"
      "             系统（按日文游戏算：字符集 128，A 版调用按代码页 932）\n"
      "  --lang     en 或 zh：输出的语言（默认跟随系统界面语言）\n"
      "退出码：0 没有问题，1 发现问题，2 文件读不了或用法不对\n"),
    M(CannotRead, "typeferry-check: cannot read {path}", "typeferry-check：无法读取 {path}"),
};

#undef M

// Compares only the number of entries with Count, the enum's last value. Two entries swapped, or
// one removed and another added, still pass, so a new message goes at the same position in the
// enum and in the array.
static_assert(sizeof kMessages / sizeof kMessages[0] == static_cast<size_t>(CheckText::Count),
              "one message for each CheckText");

}  // namespace

// Indexes the array by the enum value, so an id is matched to its text by position only; Count
// names no message and indexes one past the end of the array. The arguments default to empty in
// the declaration, which suits texts with no braced name, such as ReportSwitchedOn or ReportNotes.
std::string Say(Language language, CheckText id, const MessageArgs& args) {
  return FormatMessage(kMessages[static_cast<size_t>(id)], language, args);
}

// Gives the tool name, the array and its length computed from sizeof, so a caller can walk every
// message. kMessages is a const array at namespace scope with static storage, so whatever the
// table keeps of it stays valid for the whole run.
MessageTable CheckerMessages() {
  return {"typeferry-check", kMessages, sizeof kMessages / sizeof kMessages[0]};
}
