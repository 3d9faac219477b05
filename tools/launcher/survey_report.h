#pragma once
// What `typeferry-launch --survey` tells the translator once the game has
// ended: a short summary of the record and a starting hook.ini. No platform
// code here.

#include <cstdint>
#include <string>

#include "survey/survey_record.h"
#include "tools/language/tool_language.h"

// The MODE whose hooks cover the game's font requests. A request is covered
// when the MODE hooks its function, or a function the system called inside
// it for the request (Wine's CreateFontW goes on to CreateFontIndirectW, so
// MODE 2 changes it there). Among the MODEs that cover every request, the
// one with the fewest hooks (1 or 2 before 3); when none covers them all
// (CreateFontIndirectW together with CreateFontA or CreateFontW on a system
// where they do not go on to it), the one that covers the most requests, the
// lower number on a tie. 0 when the game asked for no font.
struct ModeChoice {
  int32_t mode = 0;
  uint32_t covered = 0;  // requests through the functions that MODE hooks
  uint32_t total = 0;    // every font request
};
ModeChoice SuggestMode(const SurveyRecord& record);

// The game's main window: the first top-level window made with a title bar
// (else the first top-level window made with a name), and its title as the
// game last set it (else the name it was made with).
struct MainWindow {
  bool found = false;
  uint32_t window = 0;
  std::string title;       // UTF-8
  bool setByText = false;  // the title came from SetWindowText, not the creation
};
MainWindow FindMainWindow(const SurveyRecord& record);

// How the game hands GDI its narrow text. An engine that cuts its lines into
// characters by the Shift-JIS lead-byte rule and draws one at a time cuts a
// GBK script apart before GDI sees it: only the tunnel shows Chinese there.
// The drawing calls are TextOutA, ExtTextOutA, TabbedTextOutA, DrawTextA,
// DrawTextExA and GetGlyphOutlineA (the measuring calls draw nothing). The
// tunnel is suggested when at least kTunnelMinimumCalls of them, and at
// least half, carried one character.
constexpr uint32_t kTunnelMinimumCalls = 8;
struct TextChoice {
  uint32_t drawingCalls = 0;
  uint32_t oneCharacterDrawingCalls = 0;
  bool tunnel = false;
};
TextChoice SuggestText(const SurveyRecord& record);

// A starting hook.ini, UTF-8: the MODE, the tunnel when the game draws
// narrow text one character at a time, a substitute face, match conditions
// on the face the game asks for most when it asks for several, the main
// window's title as WINDOWNAME. Every line reads as it is meant with the
// library's reader, so typeferry-check finds no trap in it. Its comments are
// in `language`, each on a line of its own starting with "#", so that they
// change nothing the reader sees.
std::string SuggestHookIni(const SurveyRecord& record, const std::string& gameName,
                           Language language = Language::English);

// The lines printed when the game has ended, UTF-8, each ending with "\n".
struct SurveyPaths {
  std::string gameName;    // the game's file name
  std::string recordPath;  // the full record
  std::string iniPath;     // the suggested hook.ini
};
std::string SurveySummary(const SurveyRecord& record, const SurveyPaths& paths,
                          const std::string& suggestedIni, Language language = Language::English);

// Beside the game: "game.exe" gives "game.survey.txt" and "game.survey.ini".
std::string SurveyRecordName(const std::string& gameFileName);
std::string SurveyIniName(const std::string& gameFileName);
