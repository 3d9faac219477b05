/*
 * Holds the launcher's message catalog, one entry for each LaunchText, each with an English and a
 * Chinese text, and looks entries up by id. Say formats the entry for an id in the requested
 * language with named values, and LauncherMessages hands out the whole table under the tool's
 * name. The table's order must follow LaunchText, because Say indexes it by the id's numeric
 * value; the static_assert catches a wrong count at compile time but not a wrong order.
 */
#include "tools/launcher/launcher_messages.h"

namespace {

// Shortens each entry to its name and its two texts, naming LaunchText as the enum every entry
// belongs to; it is undefined right after the table so the short name stays out of later code.
#define M(Name, English, Chinese) TF_MESSAGE(LaunchText, Name, English, Chinese)

// Placeholders in braces, such as {option} or {codepage}, appear under the same name in both texts
// and must match the names in the args callers give. The One and Many pairs carry the same Chinese
// text, as Chinese does not mark the plural. Entries starting with "#" are hook.ini comment lines;
// multi-line ones repeat "#" after each "\n" so every line stays a comment. Separators differ per
// language (", " against "、"), and the Problem entries are phrases meant for the {problem} slot of
// TitleCannotBe and FacesEveryFontProblem.
const Message kMessages[] = {
    M(Usage,
      "usage: typeferry-launch.exe [--survey] [--lang en|zh] [--dll PATH] [--cwd DIR] game.exe "
      "[game arguments...]\n"
      "  Starts game.exe with TYPEFERRY.dll loaded before the game's own code runs.\n"
      "  --survey    changes nothing and reads no hook.ini: records the fonts, window\n"
      "              titles and narrow text the game asks for, and when it ends writes\n"
      "              game.survey.txt and a suggested hook.ini, game.survey.ini, beside it\n"
      "              and prints a summary\n"
      "  --lang      en or zh: the language of these lines and of the suggested hook.ini's\n"
      "              comments (default: the user's)\n"
      "  --dll PATH  the library (default: TYPEFERRY.dll in the game's folder, else beside\n"
      "              this launcher)\n"
      "  --cwd DIR   the game's working folder (default: the game's folder)\n"
      "  The game's arguments are passed on unchanged; the launcher waits for the game\n"
      "  and exits with its exit code. Errors: 2 usage, 3 missing or unsuitable file,\n"
      "  4 locale relaunch would lose the library, 5 start or injection failed,\n"
      "  6 survey not recorded or not written.\n",
      "用法：typeferry-launch.exe [--survey] [--lang en|zh] [--dll 路径] [--cwd 目录] game.exe "
      "[游戏参数...]\n"
      "  启动 game.exe，并在游戏自己的代码运行之前加载 TYPEFERRY.dll。\n"
      "  --survey    探测模式：什么也不改，也不读 hook.ini，只记下游戏请求的字体、窗口\n"
      "              标题和 A 版文字调用；游戏退出后在游戏目录写出 game.survey.txt 和一份建议的\n"
      "              hook.ini（game.survey.ini），并输出摘要\n"
      "  --lang      en 或 zh：这些提示和建议 hook.ini 里注释的语言（默认跟随系统界面语言）\n"
      "  --dll 路径  要加载的库（默认：游戏目录下的 TYPEFERRY.dll，没有的话用启动器所在目录的）\n"
      "  --cwd 目录  游戏的工作目录（默认：游戏所在的目录）\n"
      "  游戏参数原样传给游戏；启动器会等游戏退出，并返回游戏的退出码。出错时的退出码：\n"
      "  2 用法不对，3 文件缺失或不合适，4 转区重启会丢掉 TYPEFERRY.dll，5 启动或注入失败，\n"
      "  6 探测结果没记录下来或没能写出。\n"),
    M(NoGameGiven, "no game given", "没有指定游戏"),
    M(NeedsValue, "{option} needs a value", "{option} 后面要跟一个值"),
    M(UnknownOption, "unknown option {option}", "不认识的选项 {option}"),
    M(RelaunchLosesLibrary,
      "hook.ini asks for the Japanese-locale relaunch (GLOBAL/LE=1) and this system's code page "
      "is {codepage}, not 932: the game would restart through LoaderDll.dll without "
      "TYPEFERRY.dll. Nothing was started. Instead: give the launcher a Japanese locale (system "
      "code page 932), or set LE=0, or load it with a proxy (\"typeferry-patch --proxy "
      "game.exe\") or through the game's import table (\"typeferry-patch game.exe\"): both "
      "survive the relaunch.",
      "hook.ini 要求转区重启（GLOBAL/LE=1），而本系统的代码页是 {codepage}，不是 932：游戏会通过 "
      "LoaderDll.dll 重启，重启后的进程里就没有 TYPEFERRY.dll 了。所以这次什么也没有启动。可以任选"
      "一种办法：在日文区域（系统代码页 932）下运行启动器；或者设 LE=0；或者改用代理 DLL"
      "（\"typeferry-patch --proxy game.exe\"）或导入表修改（\"typeferry-patch game.exe\"），"
      "这两种方式在转区重启后都会再次加载。"),
    M(GameNotFound, "game not found: {path}", "找不到游戏：{path}"),
    M(LibraryNotFound, "library not found: {path} (give it with --dll PATH)",
      "找不到库文件：{path}（可以用 --dll 路径 指定）"),
    M(CannotReadFile, "cannot read {path} ({error})", "无法读取 {path}（{error}）"),
    M(NotWindowsProgram, "{path} is not a Windows program", "{path} 不是 Windows 程序"),
    M(NotWindowsLibrary, "{path} is not a Windows library (DLL)",
      "{path} 不是 Windows 库文件（DLL）"),
    M(ArchitecturesDiffer,
      "{game} is a {bits} program but {dll} is a {dllBits} library: use the {bits} "
      "TYPEFERRY.dll ({folder})",
      "{game} 是 {bits}程序，而 {dll} 是 {dllBits}库：请改用 {bits}的 TYPEFERRY.dll"
      "（{folder}）"),
    M(FileCutShort,
      "{path} is cut short: its sections run to byte {end}, past the end of the file (a copy "
      "broken off?); copy it again",
      "{path} 不完整：它的节一直延伸到第 {end} 字节，超出了文件末尾（是不是没复制完？）；请重新"
      "复制这个文件"),
    M(OtherProcessor,
      "{game} is a program for another processor (machine {machine}), not for x86: TypeFerry "
      "runs only in 32-bit and 64-bit x86 games",
      "{game} 是给别的处理器用的程序（machine {machine}），不是 x86 程序：TypeFerry 只能用于 32 "
      "位和 64 位的 x86 游戏"),
    M(WrongLauncher,
      "{game} is a {bits} program: start it with the {bits} typeferry-launch.exe ({folder})",
      "{game} 是 {bits}程序：请用 {bits}的 typeferry-launch.exe 启动它（{folder}）"),
    M(Bits32, "32-bit", "32 位"),
    M(Bits64, "64-bit", "64 位"),
    M(BitsOther, "non-x86", "x86 以外的"),
    M(BitsNotWindows, "non-Windows", "Windows 以外的"),

    M(CannotStartGame, "cannot start {game} ({error})", "无法启动 {game}（{error}）"),
    M(CannotReserveMemory, "cannot reserve memory in the game ({error})",
      "无法在游戏进程里分配内存（{error}）"),
    M(CannotWriteIntoGame, "cannot write into the game ({error})",
      "无法写入游戏进程（{error}）"),
    M(CannotStartLoadingThread, "cannot start the loading thread in the game ({error})",
      "无法在游戏进程里启动加载线程（{error}）"),
    M(LoadingTimedOut, "loading the library did not finish within 60 seconds",
      "加载库文件 60 秒内没有完成"),
    M(CannotLearnLoaded, "cannot learn whether the library loaded ({error})",
      "无法得知库文件是否加载成功（{error}）"),
    M(GameCouldNotLoad,
      "the game could not load {dll} (its entry refused, or a library it needs is missing)",
      "游戏没能加载 {dll}（它的入口函数拒绝了加载，或者缺少它依赖的库）"),
    M(CannotResume, "cannot resume the game ({error})", "无法让游戏继续运行（{error}）"),
    M(GameStopped, "{why}; the game was stopped", "{why}；游戏已被终止"),
    M(SystemError, "error {code}", "错误 {code}"),
    M(SystemErrorText, "error {code}: {text}", "错误 {code}：{text}"),

    M(SurveyMemoryFailed, "cannot make the survey's shared memory ({error})",
      "无法创建探测用的共享内存（{error}）"),
    M(SurveyMemoryExists, "the survey's shared memory {name} exists already",
      "探测用的共享内存 {name} 已经存在"),
    M(SurveyMemoryUnmapped, "cannot map the survey's shared memory ({error})",
      "无法映射探测用的共享内存（{error}）"),
    M(SurveyNothingRecorded,
      "the game ran, but {dll} recorded nothing: it did not take up the survey (is it older than "
      "this launcher?)",
      "游戏运行过了，但 {dll} 什么也没有记录：它没有进入探测模式（是不是比这个启动器旧？）"),
    M(CannotWriteFiles, "cannot write {files}", "无法写入 {files}"),
    M(FileAndError, "{path} ({error})", "{path}（{error}）"),

    M(SummaryHeading, "Survey of {game} (ANSI code page {codepage}): {fonts}, {titles}, {texts}.",
      "{game} 的探测结果（ANSI 代码页 {codepage}）：{fonts}，{titles}，{texts}。"),
    M(FontRequestsOne, "{count} font request", "字体请求 {count} 次"),
    M(FontRequestsMany, "{count} font requests", "字体请求 {count} 次"),
    M(TitleCallsOne, "{count} title call", "标题调用 {count} 次"),
    M(TitleCallsMany, "{count} title calls", "标题调用 {count} 次"),
    M(TextCallsOne, "{count} narrow text call", "A 版文字调用 {count} 次"),
    M(TextCallsMany, "{count} narrow text calls", "A 版文字调用 {count} 次"),
    M(RequestsOne, "{count} request", "请求 {count} 次"),
    M(RequestsMany, "{count} requests", "请求 {count} 次"),
    M(FontFunctions, "Font functions: {functions}", "字体函数：{functions}"),
    M(FunctionCount, "{function} ({count}{goingOn})", "{function}（{count} 次{goingOn}）"),
    M(GoingOnEach, ", each going on to {inner}", "，每次都转给 {inner}"),
    M(GoingOnSome, ", {count} going on to {inner}", "，其中 {count} 次转给 {inner}"),
    M(FunctionSeparator, ", ", "、"),
    M(FacesHeading, "Faces, with their sizes (height, or height x width) and requests:",
      "字体名，以及各字号（高度，或 高度x宽度）和请求次数："),
    M(FaceLine, "{face}: {requests}; {sizes}", "{face}：{requests}；{sizes}"),
    M(SizeCount, "{size} ({count})", "{size}（{count} 次）"),
    M(SizeSeparator, ", ", "，"),
    M(NoFace, "(no face)", "（没有字体名）"),
    M(TitleFunctions, "Title functions: {functions}", "标题函数：{functions}"),
    M(TextFunctions, "Narrow text functions: {functions}", "A 版文字函数：{functions}"),
    M(TextFunctionCount, "{function} ({count}{oneCharacter})", "{function}（{count} 次{oneCharacter}）"),
    M(OfOneCharacter, ", {count} of one character", "，其中 {count} 次只带一个字符"),
    M(EnumerationsLine, "Font enumerations (the game looking for a face): {enumerations}",
      "字体枚举（游戏查找字体）：{enumerations}"),
    M(EnumerationCount, "{function} {face} with character set {charset} ({count})",
      "{function} {face}，字符集 {charset}（{count} 次）"),
    M(EveryFace, "of every face", "所有字体"),
    M(ConversionsLine, "MultiByteToWideChar from Shift-JIS by the game's own modules: {calls}",
      "游戏自己的模块调用 MultiByteToWideChar 从 Shift-JIS 转换：{calls}"),
    M(CallsOne, "{count} call", "{count} 次"),
    M(CallsMany, "{count} calls", "{count} 次"),
    M(MainWindowTitle, "Main window title: {title}", "主窗口标题：{title}"),
    M(NoneSeen, "none seen", "没有见到"),
    M(NothingSeen,
      "Nothing was seen. A game that starts another program makes its calls there: survey that "
      "program.",
      "什么也没有记录到。如果游戏其实是由它启动的另一个程序在运行，调用都发生在那个程序里："
      "请探测那个程序。"),
    M(RecordFull,
      "The record was full: {count} later calls are counted above but not listed, and their "
      "faces are not shown.",
      "记录已满：后面还有 {count} 次调用计入了上面的次数，但没有逐条记下，它们的字体名也没有"
      "列出。"),
    M(RecordPath, "Record: {path}", "完整记录：{path}"),
    M(SuggestedFile,
      "Suggested hook.ini, also in {path} (check it with typeferry-check, then save it as "
      "hook.ini beside the game):",
      "建议的 hook.ini 如下，也已保存为 {path}（先用 typeferry-check 检查，再改名为 hook.ini "
      "放到游戏目录）："),

    M(IniHeading, "# A starting hook.ini from typeferry-launch --survey {game}",
      "# 由 typeferry-launch --survey {game} 生成的初始 hook.ini"),
    M(NoFontAsked, "# The game asked for no font while it was surveyed: no font hook.",
      "# 探测期间游戏没有请求任何字体：不拦截字体函数。"),
    M(AskedThrough, "# The game asked for fonts through {functions}.",
      "# 游戏请求字体用的函数：{functions}。"),
    M(GoesOnTo,
      "# On this system {function} goes on to {inner}, so MODE={mode} changes its requests too "
      "(on another it may not).",
      "# 在本系统上 {function} 会转给 {inner}，所以 MODE={mode} 也能替换它的请求（换个系统"
      "就不一定）。"),
    M(ModeCoversEvery, "# MODE={mode} hooks {functions}: every request.",
      "# MODE={mode} 拦截 {functions}：覆盖全部请求。"),
    M(ModeCoversSome, "# MODE={mode} hooks {functions}: {covered} of {total} requests.",
      "# MODE={mode} 拦截 {functions}：覆盖 {covered} 次请求（共 {total} 次）。"),
    M(ModeCoversSomeLeftOne,
      "# MODE={mode} hooks {functions}: {covered} of {total} requests. No MODE hooks them all; "
      "{left} stays as the game asks.",
      "# MODE={mode} 拦截 {functions}：覆盖 {covered} 次请求（共 {total} 次）。没有哪个 MODE "
      "能全部拦截；{left} 保持游戏原来的请求。"),
    M(ModeCoversSomeLeftMany,
      "# MODE={mode} hooks {functions}: {covered} of {total} requests. No MODE hooks them all; "
      "{left} stay as the game asks.",
      "# MODE={mode} 拦截 {functions}：覆盖 {covered} 次请求（共 {total} 次）。没有哪个 MODE "
      "能全部拦截；{left} 保持游戏原来的请求。"),
    M(SubstituteFace,
      "# The face the changed fonts get: one the player's system has (SimSun comes\n"
      "# with Chinese Windows), or one the patch brings in FONTFILENAME.",
      "# 替换后用的字体：可以是玩家系统里有的字体（中文 Windows 自带 SimSun，\n"
      "# 即宋体），也可以是汉化补丁用 FONTFILENAME 自带的字体文件。"),
    M(LooksForJapaneseFaces,
      "# The game looks for {faces} before it makes its fonts: with CHANGEFONT=1\n"
      "# it finds each on a system that lacks it, drawn in FONTNAME.",
      "# 游戏建立字体之前先查找 {faces}：CHANGEFONT=1 时，\n"
      "# 系统里没有也能找到，用 FONTNAME 绘制。"),
    M(SizesOne, "{count} size", "{count} 种字号"),
    M(SizesMany, "{count} sizes", "{count} 种字号"),
    M(OneFaceSizes,
      "# One face in {sizes}: {list}. To change only some of them,\n"
      "# set ConditCHANGEFONT=1 and CHEIGHT, CHEIGHT2, CHEIGHT3 in [ConditCHANGEFONT].",
      "# 只有一个字体名，共 {sizes}：{list}。只想替换其中一部分时，\n"
      "# 设 ConditCHANGEFONT=1，并在 [ConditCHANGEFONT] 里写 CHEIGHT、CHEIGHT2、CHEIGHT3。"),
    M(FacesEveryFontNoneMore,
      "# The game asks for {count} faces, none more often than the others,\n"
      "# so every font is changed. To change only one, set ConditCHANGEFONT=1 and\n"
      "# name it as FONTNAME in [ConditCHANGEFONT]. The faces:",
      "# 游戏请求了 {count} 个字体名，没有哪个比其他的更常用，\n"
      "# 所以替换所有字体。只想替换其中一个时，设 ConditCHANGEFONT=1，\n"
      "# 并在 [ConditCHANGEFONT] 里把它写成 FONTNAME。这些字体名是："),
    M(FacesEveryFontProblem,
      "# The game asks for {count} faces, and the one asked for most cannot be a condition: "
      "{problem},\n"
      "# so every font is changed. To change only one, set ConditCHANGEFONT=1 and\n"
      "# name it as FONTNAME in [ConditCHANGEFONT]. The faces:",
      "# 游戏请求了 {count} 个字体名，但请求最多的那个不能用作条件：{problem}，\n"
      "# 所以替换所有字体。只想替换其中一个时，设 ConditCHANGEFONT=1，\n"
      "# 并在 [ConditCHANGEFONT] 里把它写成 FONTNAME。这些字体名是："),
    M(FacesOnlyMain,
      "# The game asks for {count} faces: only the one it asks for most is changed (the\n"
      "# first below). To change another, name it in FONTNAME below; to change\n"
      "# every font, set ConditCHANGEFONT=0. The faces:",
      "# 游戏请求了 {count} 个字体名：只替换请求最多的那个（下面第一个）。\n"
      "# 想换别的，就改下面的 FONTNAME；想替换所有字体，设 ConditCHANGEFONT=0。\n"
      "# 这些字体名是："),
    M(NoMainWindow, "# No main window with a title was seen: no title hook.",
      "# 没有见到带标题的主窗口：不拦截窗口标题。"),
    M(TitleCannotBe, "# The main window's title {title} cannot be WINDOWNAME: {problem}.",
      "# 主窗口标题 {title} 不能写成 WINDOWNAME：{problem}。"),
    M(TitleSetByText,
      "# The main window's title as the game sets it (SetWindowText):\n"
      "# CHANGEWINDOW=1 puts it there with the model label and the credit.",
      "# 游戏（用 SetWindowText）设置的主窗口标题：\n"
      "# CHANGEWINDOW=1 时，窗口标题会变成它再加上模型标签和署名。"),
    M(TitleFromCreation,
      "# The name the game gives its main window when it creates it. A window\n"
      "# created with exactly WINDOWNAME keeps it; one created with another\n"
      "# name gets WINDOWNAME with the model label and the credit: write the\n"
      "# translated title here to see the window tagged.",
      "# 游戏创建主窗口时给的名字。名字恰好等于 WINDOWNAME 的窗口保持原样；\n"
      "# 用别的名字创建的窗口，标题会变成 WINDOWNAME 加上模型标签和署名：\n"
      "# 把翻译好的标题写在这里，就能看到窗口标题加上署名。"),
    M(TunnelOneCharacter,
      "# The game draws narrow text one character at a time: {one} of its {drawing} narrow\n"
      "# drawing calls carried one character ({shares}).\n"
      "# It cuts a GBK script apart before GDI sees it, so CHANGECHARSET cannot\n"
      "# show it. TUNNEL=1 draws the codes of a script encoded with\n"
      "# typeferry-text encode as the characters they stand for: the table that\n"
      "# encode writes must sit beside the game, named by TABLE.",
      "# 游戏逐字绘制 A 版文字：{one} 次 A 版绘制调用（共 {drawing} 次）\n"
      "# 每次只带一个字符（{shares}）。\n"
      "# 它会在 GDI 看到之前把 GBK 脚本的字拆开，所以 CHANGECHARSET 显示不了。\n"
      "# TUNNEL=1 会把用 typeferry-text encode 编码的脚本里的隧道码绘制成它们代表的字：\n"
      "# encode 写出的码表必须放在游戏目录，文件名由 TABLE 指定。"),
    M(OneCharacterShare, "{function} {one} of {calls}", "{function}：{one} 次（共 {calls} 次）"),
    M(TunnelAlsoConversions,
      "# The game also turned Shift-JIS into UTF-16 {times} (MultiByteToWideChar),\n"
      "# which the tunnel decodes too.",
      "# 游戏还把 Shift-JIS 转成 UTF-16 {times}（MultiByteToWideChar），\n"
      "# 隧道也会解码这些转换。"),
    M(ConversionsHint,
      "# The game's own modules turned Shift-JIS into UTF-16 {times} (MultiByteToWideChar).\n"
      "# If its script reaches the screen that way, a GBK script cannot show:\n"
      "# set TUNNEL=1, with a table from typeferry-text encode beside the game\n"
      "# (TABLE={table}), and CHANGECHARSET=0.",
      "# 游戏自己的模块把 Shift-JIS 转成 UTF-16 {times}（MultiByteToWideChar）。\n"
      "# 如果脚本是这样显示到屏幕上的，GBK 脚本就显示不出来：\n"
      "# 请设 TUNNEL=1，把 typeferry-text encode 生成的码表放在游戏目录\n"
      "# （TABLE={table}），并设 CHANGECHARSET=0。"),
    M(TimesOne, "{count} time", "{count} 次"),
    M(TimesMany, "{count} times", "{count} 次"),
    M(CharsetTunnel,
      "# The tunnel keeps the script in Shift-JIS: CHANGECHARSET=1 would make GDI\n"
      "# read its codes as GBK.",
      "# 隧道方式让脚本保持 Shift-JIS：设 CHANGECHARSET=1 会让 GDI\n"
      "# 把隧道码当成 GBK 来读。"),
    M(CharsetWholeStrings,
      "# The game hands GDI its narrow text in whole strings ({whole} of {drawing} drawing calls):\n"
      "# with CHANGECHARSET=1 GDI reads a script re-encoded in GBK as GBK.",
      "# 游戏把 A 版文字整串交给 GDI（{whole} 次绘制调用，共 {drawing} 次）：\n"
      "# 设 CHANGECHARSET=1 时，GDI 会把改用 GBK 编码的脚本按 GBK 读取。"),

    M(ProblemEmpty, "it is empty", "它是空的"),
    M(ProblemControl, "it holds control characters", "它含有控制字符"),
    M(ProblemBlanks, "the reader trims its blanks", "读取时会去掉首尾的空格"),
    M(ProblemHash, "\"#\" starts a comment there", "“#”在那里会被当成注释的开头"),
    M(ProblemNotGbk,
      "GBK, in which the library holds its settings, lacks some of its characters",
      "其中有 GBK 里没有的字符（TYPEFERRY.dll 按 GBK 保存设置）"),
    M(ProblemBrackets, "a line holding \"[\" and \"]\" is read as a section header",
      "同时含有“[”和“]”的行会被读成节标题"),
    M(ProblemNoFaceName, "the game gives no face name", "游戏没有给出字体名"),
    M(ProblemNotShiftJis,
      "Shift-JIS, in which the hooks compare faces, lacks some of its characters",
      "其中有 Shift-JIS 里没有的字符（钩子按 Shift-JIS 比较字体名）"),
    M(ProblemNarrowCodePage,
      "the game asks for it in code page {codepage}, and the hooks compare narrow faces in "
      "Shift-JIS",
      "游戏按代码页 {codepage} 请求它，而钩子按 Shift-JIS 比较 A 版调用的字体名"),
    M(ProblemTooLong, "with the model label and the credit it is too long for CreateWindowEx",
      "加上模型标签和署名后，对 CreateWindowEx 来说太长"),
};

#undef M

// Adding or removing an entry without changing LaunchText, or the other way round, stops the
// build; the check compares only the count, so a swapped pair of entries still compiles.
static_assert(sizeof kMessages / sizeof kMessages[0] == static_cast<size_t>(LaunchText::Count),
              "one message for each LaunchText");

}  // namespace

// The id, cast to size_t, is the index into the table with no range check, so it must be below
// LaunchText::Count; Count itself would read past the end. FormatMessage then gets the entry, the
// language and the named values that fill its braces.
std::string Say(Language language, LaunchText id, const MessageArgs& args) {
  return FormatMessage(kMessages[static_cast<size_t>(id)], language, args);
}

// The count is the array's own length, the same one the static_assert checks, and the pointer
// refers to a namespace-scope array that lives for the whole program.
MessageTable LauncherMessages() {
  return {"typeferry-launch", kMessages, sizeof kMessages / sizeof kMessages[0]};
}
