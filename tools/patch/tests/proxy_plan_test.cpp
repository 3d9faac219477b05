/*
 * Tests PlanProxy, which picks a proxy DLL to copy beside a game from what the game imports,
 * refuses when that cannot work, and removes proxies on undo. Disk stands in for the file system
 * with a path-to-bytes map. It builds the proxies and games with BuildProgram, and Run hands
 * PlanProxy a reader over that map. Run then applies the plan's copy and removals to the map, so a
 * second Run sees the first one's result. Each test checks the exit code, the lines shown and the
 * files left. The last test checks IsProxyName and that an export list exists for each proxy name
 * and architecture.
 */
#include "tools/patch/proxy_plan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tools/patch/import_patch.h"
#include "tools/patch/patch_plan.h"
#include "tools/patch/tests/pe_builder.h"

namespace {

using Exports = std::vector<std::pair<uint32_t, std::string>>;

// VerFindFileA is ordinal 1 and GetFileVersionInfoSizeW ordinal 7; a game importing "#7" from
// version.dll is satisfied by the latter.
const Exports kVersion = {{1, "VerFindFileA"}, {7, "GetFileVersionInfoSizeW"}};
// Ordinal 2 is exported by ordinal only, with no name.
const Exports kWinmm = {{2, ""}, {5, "CloseDriver"}, {9, "timeGetTime"}};

// A proxy of ours: the DLL's exports and the library's own.
std::string Proxy(bool is64Bit, const std::string& name, Exports exports) {
  ProgramSpec spec{is64Bit};
  spec.isDll = true;
  spec.exportName = name + ".dll";
  // A proxy's own export at the next free ordinal. The "proxy folder holding another DLL" case
  // lacks it and is refused as not one of TypeFerry's. exports must not be empty, because of
  // back().
  exports.push_back({exports.back().first + 1, "?stratmessage@@YAXXZ"});
  spec.exports = exports;
  return BuildProgram(spec);
}

// With no functions, every library imports ExitProcess.
std::string Game(bool is64Bit, std::vector<std::string> libraries,
                 std::vector<std::string> functions = {}) {
  ProgramSpec spec{is64Bit};
  spec.libraries = std::move(libraries);
  spec.functions = std::move(functions);
  return BuildProgram(spec);
}

// Files by path: the proxies in proxies/, the game and what lies beside it
// in game/. Run carries a plan out the way the command does.
struct Disk {
  // Keyed by paths such as "proxies/winmm.dll" and "game/game.exe", the same strings PlanProxy is
  // given and returns.
  std::map<std::string, std::string> files;
  std::vector<std::string> lines;
  // The plan of the last Run, kept for tests that check its fields.
  ProxyPlan plan;

  // Each Disk starts with the winmm and version proxies built for the given architecture and no
  // game.
  explicit Disk(bool is64Bit = false) {
    files["proxies/version.dll"] = Proxy(is64Bit, "version", kVersion);
    files["proxies/winmm.dll"] = Proxy(is64Bit, "winmm", kWinmm);
  }
  Language language = Language::English;
  int Run(const std::string& forced = "", bool undo = false) {
    ProxyRequest request;
    request.language = language;
    request.game = "game/game.exe";
    request.forcedName = forced;
    request.proxyFolder = "proxies";
    request.undo = undo;
    // Any path not in the map reads as std::nullopt, which is how PlanProxy sees a missing file.
    plan = PlanProxy(request, files["game/game.exe"], [this](const std::string& path) {
      const auto found = files.find(path);
      return found == files.end() ? std::nullopt : std::optional<std::string>(found->second);
    });
    if (!plan.copyTo.empty()) {
      // replaces must be true exactly when something already lies at copyTo.
      EXPECT_EQ(files.count(plan.copyTo) != 0, plan.replaces) << "only a file of ours is replaced";
      files[plan.copyTo] = plan.copyBytes;
    }
    for (const std::string& path : plan.remove) files.erase(path);
    // Warnings go before the other lines, so a test's expected vector lists a warning first.
    lines = plan.warnings;
    lines.insert(lines.end(), plan.lines.begin(), plan.lines.end());
    return plan.exitCode;
  }
};

const char kWineWinmm[] =
    "Under Wine (Proton, Steam Deck) set WINEDLLOVERRIDES=winmm=n,b, or Wine loads its own "
    "winmm.dll instead.";
const char kWineVersion[] =
    "Under Wine (Proton, Steam Deck) set WINEDLLOVERRIDES=version=n,b, or Wine loads its own "
    "version.dll instead.";

// winmm wins though VERSION.dll comes first in the game's imports. The order of the proxy list
// decides, as the refusal message below shows: winmm.dll comes before version.dll.
TEST(ProxyPlan, TakesTheFirstNameOfTheListThatTheGameImports) {
  for (bool is64Bit : {false, true}) {
    Disk disk(is64Bit);
    // version comes first in the game's table, winmm first in the list.
    disk.files["game/game.exe"] = Game(is64Bit, {"KERNEL32.dll", "VERSION.dll", "WINMM.dll"},
                                       {"ExitProcess", "GetFileVersionInfoSizeW", "timeGetTime"});
    const std::string game = disk.files["game/game.exe"];
    EXPECT_EQ(disk.Run(), kPatchDone);
    EXPECT_EQ(disk.lines, (std::vector<std::string>{
                              "Copied the proxy winmm.dll beside game.exe: the game loads "
                              "TypeFerry from its own folder, its file unchanged.",
                              kWineWinmm}));
    EXPECT_EQ(disk.files["game/winmm.dll"], disk.files["proxies/winmm.dll"]);
    // The game's bytes are compared whole: a proxy leaves the executable untouched.
    EXPECT_EQ(disk.files["game/game.exe"], game);
    EXPECT_EQ(disk.files.count("game/version.dll"), 0u);

    // The copy of the first Run is identical to the proxy, so the plan has nothing to copy.
    EXPECT_EQ(disk.Run(), kPatchDone);  // once more: nothing to do
    EXPECT_EQ(disk.lines[0], "game.exe has this proxy winmm.dll beside it already: nothing to do.");
    EXPECT_TRUE(disk.plan.copyTo.empty());

    // A forced name adds version.dll beside the winmm.dll already there; the Wine hint then names
    // version.
    EXPECT_EQ(disk.Run("version"), kPatchDone);  // --proxy version as well
    EXPECT_EQ(disk.files["game/version.dll"], disk.files["proxies/version.dll"]);
    EXPECT_EQ(disk.lines.back(), kWineVersion);
  }
}

// The version.dll already beside the game exports only ordinal 1 plus the proxy's own export, and
// still counts as ours and is replaced. The game imports only KERNEL32, so the forced name brings
// a warning.
TEST(ProxyPlan, AnOlderProxyOfOursIsReplacedAndAForcedNameNotImportedIsWarnedAbout) {
  Disk disk;
  disk.files["game/game.exe"] = Game(false, {"KERNEL32.dll"});
  disk.files["game/version.dll"] = Proxy(false, "version", {{1, "VerFindFileA"}});
  EXPECT_EQ(disk.Run("version"), kPatchDone);
  EXPECT_TRUE(disk.plan.replaces);
  EXPECT_EQ(disk.files["game/version.dll"], disk.files["proxies/version.dll"]);
  EXPECT_EQ(disk.lines, (std::vector<std::string>{
                            "warning: game.exe does not import version.dll: the proxy takes "
                            "effect only if the game loads version.dll itself as it runs.",
                            "Replaced the proxy version.dll beside game.exe with this build of "
                            "it: the game loads TypeFerry from its own folder, its file unchanged.",
                            kWineVersion}));
}

// mciSendStringA is not among kWinmm's names, so winmm is skipped. "#7" from VERSION.dll matches
// ordinal 7 of kVersion, so version.dll is copied.
TEST(ProxyPlan, FunctionsByNameAndOrdinalMustAllBeExported) {
  Disk disk;
  // winmm.dll lacks mciSendStringA: the next name the game imports is taken.
  disk.files["game/game.exe"] =
      Game(false, {"WINMM.dll", "VERSION.dll"}, {"mciSendStringA", "#7"});
  EXPECT_EQ(disk.Run(), kPatchDone);
  EXPECT_EQ(disk.plan.copyTo, "game/version.dll");
  // Forced, the lacking function refuses.
  EXPECT_EQ(disk.Run("winmm"), kPatchRefused);
  EXPECT_EQ(disk.lines[0],
            "game.exe imports functions that TypeFerry's proxies do not have (from winmm.dll: "
            "mciSendStringA), so the game would not start with them: load TypeFerry with "
            "typeferry-patch without --proxy, or with typeferry-launch. Nothing was changed.");
  // No name fits: each lack is listed.
  disk.files.erase("game/version.dll");
  // The version.dll copied above is gone. version's ordinals are 1, 7 and 8, so "#3" misses, and
  // winmm lacks mciSendStringA. The refusal lists winmm before version, the proxy list's order,
  // not the import order.
  disk.files["game/game.exe"] = Game(false, {"VERSION.dll", "WINMM.dll"}, {"#3", "mciSendStringA"});
  EXPECT_EQ(disk.Run(), kPatchRefused);
  EXPECT_NE(disk.lines[0].find("(from winmm.dll: mciSendStringA; from version.dll: ordinal 3)"),
            std::string::npos)
      << disk.lines[0];
}

// One refusal: a label for failure output, a setup on a fresh Disk, the forced name, and the
// single line expected.
struct Refused {
  const char* what;
  std::function<void(Disk&)> setUp;
  const char* forced;
  const char* line;
};

TEST(ProxyPlan, RefusalsChangeNothing) {
  const Refused kCases[] = {
      {"imports none of the names",
       [](Disk& d) { d.files["game/game.exe"] = Game(false, {"KERNEL32.dll", "USER32.dll"}); }, "",
       "game.exe imports none of winmm.dll, version.dll, dinput8.dll, d3d9.dll, ddraw.dll, "
       "dsound.dll, xinput1_3.dll (it imports KERNEL32.dll, USER32.dll): load TypeFerry with "
       "typeferry-patch without --proxy, or with typeferry-launch. Nothing was changed."},
      {"a foreign file in the way",
       [](Disk& d) {
         // winmm is the first name that fits, so the foreign winmm.dll blocks it. The message
         // offers the next imported name, version.
         d.files["game/game.exe"] =
             Game(false, {"version.dll", "winmm.dll"}, {"VerFindFileA", "timeGetTime"});
         // An ordinary program in the way, not a proxy.
         d.files["game/winmm.dll"] = Game(false, {"KERNEL32.dll"});
       },
       "",
       "There is a winmm.dll beside game.exe that is not TypeFerry's (another mod's?): it is "
       "left as it is. Move it away, or take the next name the game imports: --proxy version. "
       "Nothing was changed."},
      {"a foreign file in the way of the only name",
       [](Disk& d) {
         // WINMM.dll is the game's only import, so the message has no other name to offer.
         d.files["game/game.exe"] = Game(false, {"WINMM.dll"}, {"#2"});
         // Bytes that are not a PE file count as foreign too.
         d.files["game/winmm.dll"] = "not a DLL";
       },
       "",
       "There is a winmm.dll beside game.exe that is not TypeFerry's (another mod's?): it is left "
       "as it is. Move it away. Nothing was changed."},
      {"a 64-bit game and 32-bit proxies",
       [](Disk& d) { d.files["game/game.exe"] = Game(true, {"VERSION.dll"}); }, "",
       "game.exe is a 64-bit program and the proxies in proxies are 32-bit: take those of "
       "dist/x64 (its typeferry-patch.exe, or --from with its proxy folder). Nothing was changed."},
      {"a 32-bit game and 64-bit proxies",
       [](Disk& d) {
         d.files["game/game.exe"] = Game(false, {"WINMM.dll"});
         // Replaces the 32-bit winmm proxy of the default Disk with a 64-bit build.
         d.files["proxies/winmm.dll"] = Proxy(true, "winmm", kWinmm);
       },
       "",
       "game.exe is a 32-bit program and the proxies in proxies are 64-bit: take those of "
       "dist/x86 (its typeferry-patch.exe, or --from with its proxy folder). Nothing was changed."},
      {"no such proxy in the folder",
       [](Disk& d) { d.files["game/game.exe"] = Game(false, {"DSOUND.dll"}); }, "",
       "There is no proxies/dsound.dll: name the folder of TypeFerry's proxies with --from DIR. "
       "Nothing was changed."},
      {"a proxy folder holding another DLL",
       [](Disk& d) {
         // VERSION.dll is imported and a version.dll exists in the proxy folder. That file lacks
         // the proxy's own export, so it is rejected.
         d.files["game/game.exe"] = Game(false, {"VERSION.dll"});
         ProgramSpec other{false};
         other.isDll = true;
         other.exports = {{1, "VerFindFileA"}};
         d.files["proxies/version.dll"] = BuildProgram(other);
       },
       "", "proxies/version.dll is not one of TypeFerry's proxies. Nothing was changed."},
      {"a DLL for a game",
       [](Disk& d) { d.files["game/game.exe"] = Proxy(false, "winmm", kWinmm); }, "",
       "game/game.exe is a DLL, not a program: name the game's .exe, whose imports decide the "
       "proxy. Nothing was changed."},
      {"a text file for a game", [](Disk& d) { d.files["game/game.exe"] = "[GLOBAL]\n"; }, "",
       "game/game.exe is not a Windows program (no MZ header). Nothing was changed."},
  };
  // Each case starts from a fresh Disk; the snapshot taken after setup must equal the files after
  // Run, so a refusal may neither copy nor remove.
  for (const Refused& c : kCases) {
    Disk disk;
    c.setUp(disk);
    const std::map<std::string, std::string> before = disk.files;
    EXPECT_EQ(disk.Run(c.forced), kPatchRefused) << c.what;
    EXPECT_TRUE(disk.plan.error) << c.what;
    EXPECT_EQ(disk.lines, std::vector<std::string>{c.line}) << c.what;
    EXPECT_EQ(disk.files, before) << c.what;
  }
}

TEST(ProxyPlan, UndoRemovesOnlyOurProxies) {
  Disk disk;
  // version.dll is a byte copy of the proxy. dsound.dll is a proxy with no copy in proxies/, and
  // winmm.dll is another mod's program.
  disk.files["game/game.exe"] = Game(false, {"VERSION.dll", "WINMM.dll"});
  disk.files["game/version.dll"] = disk.files["proxies/version.dll"];
  disk.files["game/dsound.dll"] = Proxy(false, "dsound", {{1, "DirectSoundCreate"}});
  disk.files["game/winmm.dll"] = Game(false, {"KERNEL32.dll"});  // another mod's
  EXPECT_EQ(disk.Run("", true), kPatchDone);
  // version comes before dsound, not in the map's path order, which would put dsound first.
  EXPECT_EQ(disk.lines, (std::vector<std::string>{
                            "Removed the proxy version.dll from beside game.exe.",
                            "Removed the proxy dsound.dll from beside game.exe."}));
  EXPECT_EQ(disk.files.count("game/version.dll") + disk.files.count("game/dsound.dll"), 0u);
  EXPECT_EQ(disk.files.count("game/winmm.dll"), 1u);

  // After the removals only the foreign winmm.dll is left, which undo does not count as a proxy.
  EXPECT_EQ(disk.Run("", true), kPatchDone);
  EXPECT_EQ(disk.lines,
            std::vector<std::string>{"There is no TypeFerry proxy beside game.exe: nothing to do."});
  // Naming the foreign file in undo is refused, and the file stays.
  EXPECT_EQ(disk.Run("winmm", true), kPatchRefused);
  EXPECT_EQ(disk.lines, std::vector<std::string>{"The winmm.dll beside game.exe is not "
                                                 "TypeFerry's: it is left as it is. Nothing was "
                                                 "changed."});
  EXPECT_EQ(disk.files.count("game/winmm.dll"), 1u);
}

// A Chinese user reads the same plan in Chinese: a copy, a refusal naming
// what the game imports, and the architecture that differs.
TEST(ProxyPlan, TheLinesInChinese) {
  // A 64-bit Disk for a 64-bit game, so the first Run copies winmm.dll.
  Disk disk(true);
  disk.language = Language::Chinese;
  disk.files["game/game.exe"] = Game(true, {"KERNEL32.dll", "WINMM.dll"}, {"ExitProcess", "timeGetTime"});
  EXPECT_EQ(disk.Run(), kPatchDone);
  EXPECT_EQ(disk.lines, (std::vector<std::string>{
                            "已把代理 DLL winmm.dll 复制到 game.exe 所在的目录：游戏会从自己的目录加载 "
                            "TypeFerry，游戏文件本身不变。",
                            "在 Wine（Proton、Steam Deck）下请设 WINEDLLOVERRIDES=winmm=n,b，否则 "
                            "Wine 会改为加载它自己的 winmm.dll。"}));

  disk.files["game/game.exe"] = Game(true, {"KERNEL32.dll"}, {"ExitProcess"});
  EXPECT_EQ(disk.Run(), kPatchRefused);
  EXPECT_EQ(disk.lines, std::vector<std::string>{
                            "game.exe 没有导入 winmm.dll, version.dll, dinput8.dll, d3d9.dll, "
                            "ddraw.dll, dsound.dll, xinput1_3.dll 中的任何一个（它导入的是 "
                            "KERNEL32.dll）：请用不带 --proxy 的 typeferry-patch，或者用 "
                            "typeferry-launch 加载 TypeFerry。没有做任何改动。"});

  // A 32-bit Disk for a 64-bit game, to get the architecture refusal in Chinese.
  Disk other(false);
  other.language = Language::Chinese;
  other.files["game/game.exe"] = Game(true, {"WINMM.dll"}, {"timeGetTime"});
  EXPECT_EQ(other.Run(), kPatchRefused);
  EXPECT_EQ(other.lines, std::vector<std::string>{
                             "game.exe 是 64 位程序，而 proxies 里的代理是 32 位的：请用 dist/x64 "
                             "里的（用那里的 typeferry-patch.exe，或者用 --from 指定那里的 proxy "
                             "目录）。没有做任何改动。"});
}

TEST(ProxyNames, EachHasTheExportListsItsBuildNeeds) {
  std::string canonical;
  // The match ignores case and takes a ".dll" suffix, and the canonical name comes back in lower
  // case without it.
  EXPECT_TRUE(IsProxyName("XInput1_3.DLL", &canonical));
  EXPECT_EQ(canonical, "xinput1_3");
  EXPECT_FALSE(IsProxyName("d3d11", &canonical));
  for (const std::string& name : proxy::kProxyNames) {
    for (const char* arch : {"x86", "x64"}) {
      // The path is relative to the working directory, so the test needs to run from a folder two
      // levels below the one holding proxy/.
      EXPECT_TRUE(std::ifstream(std::string("../../proxy/exports/") + arch + "/" + name + ".exports").good())
          << arch << " " << name;
    }
  }
}

}  // namespace
