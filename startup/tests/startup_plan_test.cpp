/*
 * Tests the start-up plan by driving RunAttachStep, RunDetachStep and InstallHooks against
 * RecordingPlatform, a fake that appends one string per platform request and answers queries from
 * its public fields. Expected lists are built from helpers: Transaction makes one begin/update
 * thread/attach/commit block, Join concatenates lists, and Tunnel builds the text tunnel's
 * sequence. The parameterised SwitchTable feeds one hook.ini per row and compares the exact
 * requests, with the pin and the two loads wrapped around them. The remaining tests cover a
 * console that cannot be allocated, relaunching under another code page, the counter, survey mode
 * and a second copy of the library.
 */
#include "startup/startup_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "settings/ini_settings.h"
#include "text/tunnel_settings.h"

namespace {

using Events = std::vector<std::string>;

// Records every request of the start-up steps as one line.
class RecordingPlatform : public StartupPlatform {
 public:
  // nullopt: hook.ini is missing.
  std::optional<std::string> file;
  // The answer AllocConsole gives; false makes the plan skip attaching stdout but go on with the
  // other switches.
  bool consoleAvailable = true;
  // What AnsiCodePage reports: with the default 932, LE=1 asks for the code page and stops there,
  // while 1252 or 936 lead on to a relaunch.
  unsigned codePage = 932;
  // The answer RelaunchUnderLocale gives: true ends the process with exit code 0, false lets
  // start-up go on.
  bool relaunchStarts = true;
  bool survey = false;  // the launcher made a survey block for this process
  // The answer ClaimProcess gives; false makes attach and detach request nothing, not even the
  // pin.
  bool firstCopy = true;  // no other copy of the library attached before
  Events events;

  // ClaimProcess and SurveyRequested record no event, so a second copy's list stays empty.
  bool ClaimProcess() override { return firstCopy; }
  void PinLibrary() override { events.push_back("pin"); }
  bool SurveyRequested() override { return survey; }
  // The file is read again on every call, so a test can edit it between calls and see whether a
  // later step loads it.
  void LoadSettings(IniSettings* table) override {
    events.push_back(file ? "load" : "load: missing");
    if (file) table->LoadFromText(*file);
  }
  bool AllocConsole() override {
    events.push_back("alloc console");
    return consoleAvailable;
  }
  void AttachStdoutToConsole() override { events.push_back("stdout to console"); }
  void LoadPrivateFont() override { events.push_back("private font"); }
  void TransactionBegin() override { events.push_back("begin"); }
  void UpdateThread() override { events.push_back("update thread"); }
  void Attach(HookedFunction hook) override {
    events.push_back(std::string("attach ") + HookedFunctionName(hook));
  }
  void AttachSurveyHook(HookedFunction function) override {
    events.push_back(std::string("attach survey ") + HookedFunctionName(function));
  }
  void HookSurveyImports() override { events.push_back("hook survey imports"); }
  void TransactionCommit() override { events.push_back("commit"); }
  void StartTunnelTable(const IniSettings& settings) override {
    events.push_back("tunnel table " + text::TableSetting(settings));
  }
  void AttachTextHook(HookedFunction function) override {
    events.push_back(std::string("attach ") + HookedFunctionName(function));
  }
  void HandUntaggedTitlesToTunnel() override { events.push_back("titles to the tunnel"); }
  // Recorded under the name of the one import that is hooked.
  void HookTextImports() override { events.push_back("imports MultiByteToWideChar"); }
  void Log(const char* text) override { events.push_back(std::string("log ") + text); }
  void SetJapaneseLocaleProfile() override { events.push_back("locale profile"); }
  // Recorded as "acp" so the tests see when the plan asks for the code page.
  unsigned AnsiCodePage() override {
    events.push_back("acp");
    return codePage;
  }
  bool RelaunchUnderLocale() override {
    events.push_back("relaunch");
    return relaunchStarts;
  }
  void ExitProcess(unsigned exitCode) override {
    events.push_back("exit " + std::to_string(exitCode));
  }
  void StartCounter(int32_t intervalSeconds) override {
    events.push_back("start counter " + std::to_string(intervalSeconds));
  }
  void StopCounter(bool processExit) override {
    events.push_back(processExit ? "stop counter at exit" : "stop counter");
  }
};

// One transaction as the plan issues it; Transaction({"CreateFontA"}) gives {"begin", "update
// thread", "attach CreateFontA", "commit"}.
Events Transaction(std::initializer_list<const char*> hooks) {
  Events events = {"begin", "update thread"};
  for (const char* hook : hooks) events.push_back(std::string("attach ") + hook);
  events.push_back("commit");
  return events;
}

// Concatenates the parts in order: Join({{"a"}, {"b", "c"}}) gives {"a", "b", "c"}.
Events Join(std::initializer_list<Events> parts) {
  Events all;
  for (const Events& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The four title hooks share one transaction, and unlike Transaction it carries a log line between
// the thread update and the first attach.
const Events kWindowTransaction = {"begin",
                                   "update thread",
                                   "log Window Text func HOOKED!\n",
                                   "attach SetWindowTextA",
                                   "attach SetWindowTextW",
                                   "attach CreateWindowExA",
                                   "attach CreateWindowExW",
                                   "commit"};

// The tunnel: its table, one transaction per decoding hook (the narrow
// calls, the titles, then the wide calls that map private-use characters),
// then the game's imports of MultiByteToWideChar. With the title hooks on,
// the tunnel hooks no title function: the title hooks hand it the titles
// they leave alone.
Events Tunnel(const char* table, bool titleHooksOn) {
  // The table name comes first, before any hook transaction.
  Events events = {std::string("tunnel table ") + table};
  for (const char* hook : {"TextOutA", "ExtTextOutA", "TabbedTextOutA", "DrawTextA", "DrawTextExA",
                           "GetTextExtentPoint32A", "GetTextExtentPointA", "GetTextExtentExPointA",
                           "GetGlyphOutlineA", "GetCharWidthA", "GetCharWidth32A",
                           "GetCharABCWidthsA", "MessageBoxA", "SetWindowTextA",
                           "CreateWindowExA", "TextOutW", "ExtTextOutW", "TabbedTextOutW",
                           "DrawTextW", "DrawTextExW", "GetTextExtentPoint32W",
                           "GetTextExtentExPointW", "GetGlyphOutlineW", "GetCharWidth32W",
                           "GetCharABCWidthsW", "GetCharacterPlacementW", "GetGlyphIndicesW"}) {
    // Only the two narrow title functions are skipped, so with the title hooks on, the 27 names
    // give 25 transactions.
    const bool title = std::string(hook) == "SetWindowTextA" || std::string(hook) == "CreateWindowExA";
    if (title && titleHooksOn) continue;
    const Events one = Transaction({hook});
    events.insert(events.end(), one.begin(), one.end());
  }
  // Emitted only with the title hooks on, and always before the import hook.
  if (titleHooksOn) events.push_back("titles to the tunnel");
  events.push_back("imports MultiByteToWideChar");
  return events;
}

// The attach step on a file with one GLOBAL switch, without the pin and the
// loads that every row has: the first load is InstallHooks', the one after
// the install requests is StartupSettings'.
Events AttachEvents(const std::optional<std::string>& file) {
  // A fresh platform per call, so no events carry over from one row to the next.
  RecordingPlatform platform;
  platform.file = file;
  // Filled by the step but not inspected; the rows compare events only.
  IniSettings startupSettings;
  RunAttachStep(platform, startupSettings);
  return platform.events;
}

// One hook.ini and the requests it must cause; name becomes the test name through the lambda at
// the end of the instantiation.
struct SwitchRow {
  const char* name;
  std::optional<std::string> file;
  Events installRequests;  // between InstallHooks' load and the StartupSettings load
};

class SwitchTable : public testing::TestWithParam<SwitchRow> {};

TEST_P(SwitchTable, AttachRequestsExactlyTheRowsActions) {
  const SwitchRow& row = GetParam();
  const char* load = row.file ? "load" : "load: missing";
  // For Mode1 this is {"pin", "load", "private font", the CreateFontA and CreateFontW
  // transactions, "load"}; a missing file gives "load: missing" in both places.
  const Events expected = Join({{"pin", load}, row.installRequests, {load}});
  EXPECT_EQ(AttachEvents(row.file), expected);
}

// For rows that cause only the pin and the two loads.
const Events kNothing = {};
// MODE=1 loads the private font, then hooks CreateFontA and CreateFontW, each in its own
// transaction; MODE=2 does the same with the two Indirect functions.
const Events kMode1 = Join({{"private font"}, Transaction({"CreateFontA"}),
                            Transaction({"CreateFontW"})});
const Events kMode2 = Join({{"private font"}, Transaction({"CreateFontIndirectA"}),
                            Transaction({"CreateFontIndirectW"})});
// MODE=3 hooks three functions: both CreateFont forms and CreateFontIndirectA, but not
// CreateFontIndirectW.
const Events kMode3 =
    Join({{"private font"}, Transaction({"CreateFontA"}), Transaction({"CreateFontW"}),
          Transaction({"CreateFontIndirectA"})});

// With the face changed, the six font enumerations after the font hooks.
const Events kEnumerations =
    Join({Transaction({"EnumFontFamiliesExA"}), Transaction({"EnumFontFamiliesExW"}),
          Transaction({"EnumFontFamiliesA"}), Transaction({"EnumFontFamiliesW"}),
          Transaction({"EnumFontsA"}), Transaction({"EnumFontsW"})});

// The rows pin down the parsing: keys are case-sensitive (mode=1 does nothing), DEBUG and
// CHANGEWINDOW act only on 1, MODE acts only on 1 to 3, "2 fonts" reads as 2, TUNNEL is read only
// from [TEXT], and the font enumerations are added only when a MODE is set as well.
INSTANTIATE_TEST_SUITE_P(
    Global, SwitchTable,
    testing::Values(
        SwitchRow{"MissingFile", std::nullopt, kNothing},
        SwitchRow{"EmptyFile", std::string(""), kNothing},
        SwitchRow{"NoGlobalSection", std::string("[FONT]\nMODE=1\nDEBUG=1\n"), kNothing},
        SwitchRow{"Mode0", std::string("[GLOBAL]\nMODE=0\n"), kNothing},
        SwitchRow{"Mode1", std::string("[GLOBAL]\nMODE=1\n"), kMode1},
        SwitchRow{"Mode2", std::string("[GLOBAL]\nMODE=2\n"), kMode2},
        SwitchRow{"Mode3", std::string("[GLOBAL]\nMODE=3\n"), kMode3},
        SwitchRow{"Mode4", std::string("[GLOBAL]\nMODE=4\n"), kNothing},
        SwitchRow{"ModeMinus1", std::string("[GLOBAL]\nMODE=-1\n"), kNothing},
        SwitchRow{"ModeWithTrailingText", std::string("[GLOBAL]\nMODE=2 fonts\n"), kMode2},
        SwitchRow{"Mode1ChangedFace", std::string("[GLOBAL]\nMODE=1\n[FONT]\nCHANGEFONT=1\n"),
                  Join({kMode1, kEnumerations})},
        SwitchRow{"Mode2ChangedFace", std::string("[GLOBAL]\nMODE=2\n[FONT]\nCHANGEFONT=1\n"),
                  Join({kMode2, kEnumerations})},
        SwitchRow{"ChangedFaceWithoutMode", std::string("[FONT]\nCHANGEFONT=1\n"), kNothing},
        SwitchRow{"Mode3FaceSwitch2", std::string("[GLOBAL]\nMODE=3\n[FONT]\nCHANGEFONT=2\n"),
                  kMode3},
        SwitchRow{"ModeLowerCaseKey", std::string("[GLOBAL]\nmode=1\n"), kNothing},
        SwitchRow{"Debug1", std::string("[GLOBAL]\nDEBUG=1\n"),
                  {"alloc console", "stdout to console"}},
        SwitchRow{"Debug2", std::string("[GLOBAL]\nDEBUG=2\n"), kNothing},
        SwitchRow{"ChangeWindow1", std::string("[GLOBAL]\nCHANGEWINDOW=1\n"), kWindowTransaction},
        SwitchRow{"ChangeWindow2", std::string("[GLOBAL]\nCHANGEWINDOW=2\n"), kNothing},
        SwitchRow{"LeOnJapaneseSystem", std::string("[GLOBAL]\nLE=1\n"),
                  {"locale profile", "acp"}},
        SwitchRow{"Le0", std::string("[GLOBAL]\nLE=0\n"), kNothing},
        SwitchRow{"Tunnel1", std::string("[TEXT]\nTUNNEL=1\n"),
                  Tunnel("typeferry-text.tbl", false)},
        SwitchRow{"TunnelWithTable", std::string("[TEXT]\nTUNNEL=1\nTABLE=data\\zh.tbl\n"),
                  Tunnel("data\\zh.tbl", false)},
        SwitchRow{"TunnelAfterTheTitleHooks",
                  std::string("[TEXT]\nTUNNEL=1\n[GLOBAL]\nCHANGEWINDOW=1\n"),
                  Join({kWindowTransaction, Tunnel("typeferry-text.tbl", true)})},
        SwitchRow{"Tunnel0", std::string("[TEXT]\nTUNNEL=0\nTABLE=zh.tbl\n"), kNothing},
        SwitchRow{"TunnelInGlobal", std::string("[GLOBAL]\nTUNNEL=1\n"), kNothing},
        // Console first, then fonts, then windows, the tunnel, then the locale.
        SwitchRow{"AllTogether",
                  std::string("[GLOBAL]\nLE=1\nCHANGEWINDOW=1\nMODE=3\nDEBUG=1\n"
                              "[TEXT]\nTUNNEL=1\n"),
                  Join({{"alloc console", "stdout to console"}, kMode3, kWindowTransaction,
                        Tunnel("typeferry-text.tbl", true), {"locale profile", "acp"}})}),
    [](const testing::TestParamInfo<SwitchRow>& info) { return std::string(info.param.name); });

// InstallHooks alone does one load and no pin; a failed console skips "stdout to console", and the
// title hooks are still installed.
TEST(StartupPlan, ConsoleThatCannotBeAllocatedIsLeftAloneAndStartUpGoesOn) {
  RecordingPlatform platform;
  platform.file = "[GLOBAL]\nDEBUG=1\nCHANGEWINDOW=1\n";
  platform.consoleAvailable = false;
  EXPECT_EQ(InstallHooks(platform), InstallOutcome::GoOn);
  EXPECT_EQ(platform.events, Join({{"load", "alloc console"}, kWindowTransaction}));
}

// On code page 1252 the MODE and title hooks go in first; the successful relaunch exits with 0
// before the StartupSettings load, so TIMER=1 starts no counter and the settings stay empty.
TEST(StartupPlan, RelaunchOnOtherCodePageEndsProcessAfterHooksAndBeforeStartupSettings) {
  RecordingPlatform platform;
  platform.file = "[GLOBAL]\nMODE=1\nCHANGEWINDOW=1\nLE=1\nTIMER=1\n";
  platform.codePage = 1252;
  IniSettings startupSettings;
  RunAttachStep(platform, startupSettings);
  EXPECT_EQ(platform.events,
            Join({{"pin", "load"}, kMode1, kWindowTransaction,
                  {"locale profile", "acp", "relaunch", "exit 0"}}));
  EXPECT_TRUE(startupSettings.Sections().empty());
}

// A relaunch that fails leaves the process running: the StartupSettings load, the timer's third
// load and the default 10-second counter follow.
TEST(StartupPlan, FailedRelaunchGoesOnWithTheCounter) {
  RecordingPlatform platform;
  platform.file = "[GLOBAL]\nLE=1\nTIMER=1\n";
  platform.codePage = 936;
  platform.relaunchStarts = false;
  IniSettings startupSettings;
  RunAttachStep(platform, startupSettings);
  EXPECT_EQ(platform.events, (Events{"pin", "load", "locale profile", "acp", "relaunch", "load",
                                     "load", "start counter 10"}));
}

// The same platform is reused: InstallHooks loads the file again and reports ProcessEnded only
// while the relaunch succeeds.
TEST(StartupPlan, InstallHooksReportsTheEndedProcess) {
  RecordingPlatform platform;
  platform.file = "[GLOBAL]\nLE=1\n";
  platform.codePage = 1252;
  EXPECT_EQ(InstallHooks(platform), InstallOutcome::ProcessEnded);
  platform.relaunchStarts = false;
  EXPECT_EQ(InstallHooks(platform), InstallOutcome::GoOn);
}

// One TIMER case: the file and the counter event it must end with.
struct TimerRow {
  const char* file;
  const char* counter;  // the last event; nullptr: no counter
};

// A missing TIMESPLIT gives 10, a non-numeric one 0, and -5 is passed on unchanged; without
// TIMER=1 there is no third load and no counter.
TEST(StartupPlan, TimerReadsTimeSplitFromAThirdLoad) {
  const TimerRow rows[] = {
      {"[GLOBAL]\nTIMER=1\n", "start counter 10"},
      {"[GLOBAL]\nTIMER=1\n[TIMER]\nTIMESPLIT=3\n", "start counter 3"},
      {"[GLOBAL]\nTIMER=1\n[TIMER]\nTIMESPLIT=soon\n", "start counter 0"},
      {"[GLOBAL]\nTIMER=1\n[TIMER]\nTIMESPLIT=-5\n", "start counter -5"},
      {"[GLOBAL]\nTIMER=2\n[TIMER]\nTIMESPLIT=3\n", nullptr},
      {"[TIMER]\nTIMESPLIT=3\n", nullptr},
  };
  for (const TimerRow& row : rows) {
    // The pin and two loads that every row has; the third load happens only when the counter
    // starts.
    Events expected = {"pin", "load", "load"};
    if (row.counter) {
      expected.push_back("load");
      expected.push_back(row.counter);
    }
    EXPECT_EQ(AttachEvents(std::string(row.file)), expected) << row.file;
  }
}

// Detach must stop the counter exactly when attach started it, both at process exit and otherwise,
// whatever the file now says.
TEST(StartupPlan, DetachStopsTheCounterExactlyWhenAttachStartedIt) {
  struct Row {
    const char* file;
    bool started;
  };
  for (const Row& row : {Row{"[GLOBAL]\nTIMER=1\n", true}, Row{"[GLOBAL]\nTIMER=0\n", false},
                         Row{"[GLOBAL]\n", false}, Row{"", false}}) {
    const char* file = row.file;
    const bool started = row.started;
    RecordingPlatform platform;
    platform.file = file;
    IniSettings startupSettings;
    RunAttachStep(platform, startupSettings);
    ASSERT_EQ(platform.events.back() == "start counter 10", started) << file;

    // Edited while the game runs: detach must not read the file again.
    platform.file = started ? "[GLOBAL]\nTIMER=0\n" : "[GLOBAL]\nTIMER=1\n";
    // Events are cleared each time, so only the detach step's requests are compared.
    for (bool processExit : {false, true}) {
      platform.events.clear();
      RunDetachStep(platform, startupSettings, processExit);
      const Events expected =
          started ? Events{processExit ? "stop counter at exit" : "stop counter"} : Events{};
      EXPECT_EQ(platform.events, expected) << file;
    }
  }
}

// A survey records and changes nothing, whatever hook.ini says: no load, no
// console, no MODE or title hook, no relaunch, no counter.
TEST(StartupPlan, SurveyAttachesTheRecordingHooksAndNothingElse) {
  // The same list is expected for a missing file and for one with every switch on.
  for (const std::optional<std::string>& file :
       {std::optional<std::string>(), std::optional<std::string>(
            "[GLOBAL]\nDEBUG=1\nMODE=2\nCHANGEWINDOW=1\nLE=1\nTIMER=1\n[TEXT]\nTUNNEL=1\n")}) {
    RecordingPlatform platform;
    platform.file = file;
    platform.survey = true;
    // 1252 would lead to a relaunch if the locale switch were read.
    platform.codePage = 1252;
    IniSettings startupSettings;
    RunAttachStep(platform, startupSettings);
    Events expected = {"pin"};
    // The 26 recording hooks in order: four font creators, four title functions, twelve narrow
    // text calls and six font enumerations.
    for (const char* hook :
         {"CreateFontA", "CreateFontW", "CreateFontIndirectA", "CreateFontIndirectW",
          "SetWindowTextA", "SetWindowTextW", "CreateWindowExA", "CreateWindowExW", "TextOutA",
          "ExtTextOutA", "TabbedTextOutA", "DrawTextA", "DrawTextExA", "GetTextExtentPoint32A",
          "GetTextExtentPointA", "GetTextExtentExPointA", "GetGlyphOutlineA", "GetCharWidthA",
          "GetCharWidth32A", "GetCharABCWidthsA", "EnumFontFamiliesExA", "EnumFontFamiliesExW",
          "EnumFontFamiliesA", "EnumFontFamiliesW", "EnumFontsA", "EnumFontsW"}) {
      // One transaction each: a function the kit cannot hook leaves the others recording.
      expected.insert(expected.end(), {"begin", "update thread",
                                       std::string("attach survey ") + hook, "commit"});
    }
    // The import hook comes after every transaction.
    expected.push_back("hook survey imports");
    EXPECT_EQ(platform.events, expected);
    // The survey loads nothing, so the start-up settings stay empty.
    EXPECT_TRUE(startupSettings.Sections().empty());
    platform.events.clear();
    // Detach after a survey requests nothing, even at process exit.
    RunDetachStep(platform, startupSettings, true);
    EXPECT_TRUE(platform.events.empty());
  }
}

// A second copy of the library (a proxy beside a patched game, proxies under
// two names) does nothing at all, survey or not: the first one did it.
TEST(StartupPlan, ASecondCopyInTheProcessAttachesNothing) {
  // Checked with and without a survey block: a second copy skips both paths.
  for (bool survey : {false, true}) {
    RecordingPlatform platform;
    platform.file = "[GLOBAL]\nDEBUG=1\nMODE=3\nCHANGEWINDOW=1\nLE=1\nTIMER=1\n";
    platform.codePage = 1252;
    platform.survey = survey;
    platform.firstCopy = false;
    IniSettings startupSettings;
    RunAttachStep(platform, startupSettings);
    EXPECT_EQ(platform.events, Events{}) << "survey " << survey;
    EXPECT_TRUE(startupSettings.Sections().empty());
    RunDetachStep(platform, startupSettings, false);
    EXPECT_EQ(platform.events, Events{}) << "survey " << survey;
  }
}

// TIMER=1 never started a counter because the relaunch ended start-up first, so detach has nothing
// to stop.
TEST(StartupPlan, DetachAfterRelaunchStopsNothing) {
  RecordingPlatform platform;
  platform.file = "[GLOBAL]\nLE=1\nTIMER=1\n";
  platform.codePage = 1252;
  IniSettings startupSettings;
  RunAttachStep(platform, startupSettings);
  platform.events.clear();
  RunDetachStep(platform, startupSettings, true);
  EXPECT_TRUE(platform.events.empty());
}

}  // namespace
