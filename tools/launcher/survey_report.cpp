#include "tools/launcher/survey_report.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "fonts/font_modes.h"
#include "settings/code_pages.h"
#include "text/tunnel_table.h"
#include "tools/launcher/launcher_messages.h"
#include "window/window_title.h"

namespace {

using Functions = std::vector<HookedFunction>;
const Functions kFontFunctions = FunctionsDoing({FunctionJob::RequestsFont});
const Functions kTitleFunctions = FunctionsDoing({FunctionJob::SetsTitle});
const Functions kDrawingTextFunctions = FunctionsDoing({FunctionJob::Draws});
const Functions kTextFunctions = FunctionsDoing({FunctionJob::Draws, FunctionJob::Measures});

// A face that a translator can name in hook.ini with nothing lost: ASCII,
// which reads the same in every code page.
const char kSuggestedFace[] = "SimSun";

// Whether MODE's hooks change this request on the surveyed system: they hook
// its function, or one the system called inside it for the request.
bool CoveredBy(int32_t mode, const SurveyCall& c) {
  if (HookedUnderMode(mode, c.function)) return true;
  for (HookedFunction inner : kFontFunctions) {
    if (c.CalledInside(inner) && HookedUnderMode(mode, inner)) return true;
  }
  return false;
}

// How many of the kept requests through `function` went on to `inner`.
uint32_t KeptGoingOnTo(const SurveyRecord& record, HookedFunction function, HookedFunction inner,
                       uint32_t* kept) {
  uint32_t n = 0;
  *kept = 0;
  for (const SurveyCall& c : record.kept) {
    if (c.function != function) continue;
    ++*kept;
    if (c.CalledInside(inner)) ++n;
  }
  return n;
}

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// One face and the sizes it was asked for in.
struct FaceUse {
  std::string face;  // UTF-8; empty for a request without one
  bool named = false;
  bool narrow = false;  // asked for through a narrow function at least once
  uint32_t requests = 0;
  std::map<std::pair<int32_t, int32_t>, uint32_t> sizes;  // (height, width) -> requests
};

// The faces of the kept font requests, the most requested first. With
// `onlyMode` above 0, only requests through the functions that MODE hooks.
std::vector<FaceUse> FacesOf(const SurveyRecord& record, int32_t onlyMode) {
  std::map<std::string, FaceUse> byFace;
  for (const SurveyCall& c : record.kept) {
    if (!IsFontFunction(c.function)) continue;
    if (onlyMode > 0 && !CoveredBy(onlyMode, c)) continue;
    const bool named = c.textKind == SurveyTextKind::Text && !c.text.empty();
    FaceUse& use = byFace[named ? "+" + c.text : std::string()];
    use.face = named ? c.text : std::string();
    use.named = named;
    use.narrow = use.narrow || IsNarrow(c.function);
    ++use.requests;
    ++use.sizes[{c.height, c.width}];
  }
  std::vector<FaceUse> faces;
  for (auto& entry : byFace) faces.push_back(std::move(entry.second));
  std::stable_sort(faces.begin(), faces.end(),
                   [](const FaceUse& a, const FaceUse& b) { return a.requests > b.requests; });
  return faces;
}

std::string SizeText(const std::pair<int32_t, int32_t>& size) {
  return std::to_string(size.first) + (size.second ? "x" + std::to_string(size.second) : "");
}

// "20 (2), 12 (1)": the sizes most asked for first.
std::string SizesText(const FaceUse& use, Language language) {
  std::vector<std::pair<std::pair<int32_t, int32_t>, uint32_t>> sizes(use.sizes.begin(),
                                                                      use.sizes.end());
  std::stable_sort(sizes.begin(), sizes.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string text;
  for (const auto& s : sizes) {
    if (!text.empty()) text += Say(language, LaunchText::SizeSeparator);
    text +=
        Say(language, LaunchText::SizeCount, {{"size", SizeText(s.first)}, {"count", s.second}});
  }
  return text;
}

std::string FaceText(const FaceUse& use, Language language) {
  return use.named ? QuoteSurveyText(use.face) : Say(language, LaunchText::NoFace);
}

std::string Plural(Language language, uint32_t n, LaunchText one, LaunchText many) {
  return Say(language, n == 1 ? one : many, {{"count", n}});
}

// "  "Arial": 2 requests; 12 (1), 20 (1)" in the summary, after "#" in hook.ini.
std::string FaceLine(const FaceUse& use, Language language) {
  return Say(language, LaunchText::FaceLine,
             {{"face", FaceText(use, language)},
              {"requests",
               Plural(language, use.requests, LaunchText::RequestsOne, LaunchText::RequestsMany)},
              {"sizes", SizesText(use, language)}});
}

// Why `utf8` cannot stand as the value of "KEY=value" in hook.ini and reach
// the library as this same text; empty when it can.
std::string IniValueProblem(const std::string& key, const std::string& utf8, Language language) {
  auto problem = [language](LaunchText id) { return Say(language, id); };
  if (utf8.empty()) return problem(LaunchText::ProblemEmpty);
  if (std::any_of(utf8.begin(), utf8.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
    return problem(LaunchText::ProblemControl);
  }
  if (utf8.front() == ' ' || utf8.back() == ' ') return problem(LaunchText::ProblemBlanks);
  if (utf8.find('#') != std::string::npos) return problem(LaunchText::ProblemHash);
  const std::string gbk = Utf8ToGbk(utf8.c_str());
  if (WideToUtf8(GbkToWide(gbk.data(), gbk.size())) != utf8) {
    return problem(LaunchText::ProblemNotGbk);
  }
  const std::string line = key + "=" + gbk;
  if (line.find('[') != std::string::npos && line.find(']') != std::string::npos) {
    return problem(LaunchText::ProblemBrackets);
  }
  return std::string();
}

// Why the condition FONTNAME cannot match `use`; empty when it can. The
// hooks compare faces in Shift-JIS (narrow requests: the game's own bytes).
std::string ConditionFaceProblem(const FaceUse& use, uint32_t codePage, Language language) {
  if (!use.named) return Say(language, LaunchText::ProblemNoFaceName);
  const std::string problem = IniValueProblem("FONTNAME", use.face, language);
  if (!problem.empty()) return problem;
  const std::string shiftJis =
      GbkToCodePage(Utf8ToGbk(use.face.c_str()).c_str(), kCodePageShiftJis);
  if (WideToUtf8(ShiftJisToWide(shiftJis.data(), shiftJis.size())) != use.face) {
    return Say(language, LaunchText::ProblemNotShiftJis);
  }
  if (use.narrow && !IsAscii(use.face) && codePage != kCodePageShiftJis) {
    return Say(language, LaunchText::ProblemNarrowCodePage, {{"codepage", codePage}});
  }
  return std::string();
}

// Why WINDOWNAME cannot hold `title`; empty when it can.
std::string WindowNameProblem(const std::string& title, Language language) {
  const std::string problem = IniValueProblem("WINDOWNAME", title, language);
  if (!problem.empty()) return problem;
  const std::string gbk = Utf8ToGbk(title.c_str());
  const std::string tagged = ComposeTaggedTitle(gbk, kBuiltInModelLabel);
  const std::u16string taggedWide =
      ComposeTaggedTitleW(GbkToWide(gbk.data(), gbk.size()),
                          GbkToWide(kBuiltInModelLabel, std::strlen(kBuiltInModelLabel)));
  if (GbkToCodePage(tagged.c_str(), kCodePageShiftJis).size() >= kCreationBufferChars ||
      taggedWide.size() >= kCreationBufferChars) {
    return Say(language, LaunchText::ProblemTooLong);
  }
  return std::string();
}

// "(4, each going on to CreateFontIndirectW)": what the system called inside.
std::string GoingOnText(const SurveyRecord& record, HookedFunction function, Language language) {
  std::string text;
  for (HookedFunction inner : kFontFunctions) {
    uint32_t kept = 0;
    const uint32_t n = KeptGoingOnTo(record, function, inner, &kept);
    if (!n) continue;
    text += n == kept
                ? Say(language, LaunchText::GoingOnEach, {{"inner", HookedFunctionName(inner)}})
                : Say(language, LaunchText::GoingOnSome,
                      {{"count", n}, {"inner", HookedFunctionName(inner)}});
  }
  return text;
}

// The texts `describe` gives the functions, joined by the language's
// separator; a function it gives no text is left out.
template <class Describe>
std::string JoinFunctions(const Functions& functions, Language language, Describe describe) {
  std::string text;
  for (HookedFunction f : functions) {
    const std::string part = describe(f);
    if (part.empty()) continue;
    if (!text.empty()) text += Say(language, LaunchText::FunctionSeparator);
    text += part;
  }
  return text;
}

std::string FunctionCounts(const SurveyRecord& record, const Functions& functions,
                           Language language) {
  return JoinFunctions(functions, language, [&](HookedFunction f) {
    const uint32_t n = record.Calls(f);
    return !n ? std::string()
              : Say(language, LaunchText::FunctionCount,
                    {{"function", HookedFunctionName(f)},
                     {"count", n},
                     {"goingOn", GoingOnText(record, f, language)}});
  });
}

// "TextOutA (40, 38 of one character), DrawTextA (2)".
std::string TextFunctionCounts(const SurveyRecord& record, const Functions& functions,
                               Language language) {
  return JoinFunctions(functions, language, [&](HookedFunction f) {
    const uint32_t n = record.Calls(f);
    const uint32_t one = record.OneCharacterCalls(f);
    return !n ? std::string()
              : Say(language, LaunchText::TextFunctionCount,
                    {{"function", HookedFunctionName(f)},
                     {"count", n},
                     {"oneCharacter",
                      one ? Say(language, LaunchText::OfOneCharacter, {{"count", one}}) : ""}});
  });
}

uint32_t SumOfCalls(const SurveyRecord& record, const Functions& functions) {
  uint32_t n = 0;
  for (HookedFunction f : functions) n += record.Calls(f);
  return n;
}

// "TextOutA 8 of 8, GetGlyphOutlineA 8 of 9": the functions that drew one
// character at a time.
std::string OneCharacterShares(const SurveyRecord& record, const Functions& functions,
                               Language language) {
  return JoinFunctions(functions, language, [&](HookedFunction f) {
    const uint32_t one = record.OneCharacterCalls(f);
    return !one ? std::string()
                : Say(language, LaunchText::OneCharacterShare,
                      {{"function", HookedFunctionName(f)},
                       {"one", one},
                       {"calls", record.Calls(f)}});
  });
}

// [TEXT]: the tunnel, when the game draws one character at a time; a hint
// when it converts Shift-JIS to UTF-16, which only the tunnel decodes too.
std::string TextSection(const SurveyRecord& record, const TextChoice& choice, Language language) {
  const uint32_t conversions = record.shiftJisConversions;
  const std::string times =
      Plural(language, conversions, LaunchText::TimesOne, LaunchText::TimesMany);
  if (choice.tunnel) {
    std::string lines =
        "[TEXT]\n" +
        Say(language, LaunchText::TunnelOneCharacter,
            {{"one", choice.oneCharacterDrawingCalls},
             {"drawing", choice.drawingCalls},
             {"shares", OneCharacterShares(record, kDrawingTextFunctions, language)}}) +
        "\n";
    if (conversions) {
      lines += Say(language, LaunchText::TunnelAlsoConversions, {{"times", times}}) + "\n";
    }
    return lines + "TUNNEL=1\nTABLE=" + text::kDefaultTableFileName + "\n";
  }
  if (!conversions) return std::string();
  return "[TEXT]\n" +
         Say(language, LaunchText::ConversionsHint,
             {{"times", times}, {"table", text::kDefaultTableFileName}}) +
         "\nTUNNEL=0\n";
}

// What [FONT] says about the character set. The tunnel keeps the script in
// Shift-JIS, and the checker refuses CHANGECHARSET=1 beside it.
std::string CharsetLines(const TextChoice& choice, Language language) {
  if (choice.tunnel) return Say(language, LaunchText::CharsetTunnel) + "\nCHANGECHARSET=0\n";
  if (!choice.drawingCalls) return "CHANGECHARSET=1\n";
  return Say(language, LaunchText::CharsetWholeStrings,
             {{"whole", choice.drawingCalls - choice.oneCharacterDrawingCalls},
              {"drawing", choice.drawingCalls}}) +
         "\nCHANGECHARSET=1\n";
}

std::string ModeLines(const SurveyRecord& record, const ModeChoice& choice, Language language) {
  if (choice.mode == 0) return Say(language, LaunchText::NoFontAsked) + "\nMODE=0\n";
  std::string lines = Say(language, LaunchText::AskedThrough,
                          {{"functions", FunctionCounts(record, kFontFunctions, language)}}) +
                      "\n";
  std::vector<std::string> left;
  std::string through;
  for (HookedFunction f : kFontFunctions) {
    if (!record.Calls(f) || HookedUnderMode(choice.mode, f)) continue;
    bool reached = false;
    for (HookedFunction inner : kFontFunctions) {
      uint32_t kept = 0;
      if (HookedUnderMode(choice.mode, inner) &&
          KeptGoingOnTo(record, f, inner, &kept) == kept && kept) {
        through += Say(language, LaunchText::GoesOnTo,
                       {{"function", HookedFunctionName(f)},
                        {"inner", HookedFunctionName(inner)},
                        {"mode", choice.mode}}) +
                   "\n";
        reached = true;
        break;
      }
    }
    if (reached) continue;
    left.push_back(HookedFunctionName(f));
  }
  std::vector<std::string> hooked;
  for (HookedFunction f : FontFunctionsOfMode(choice.mode)) hooked.push_back(HookedFunctionName(f));
  const MessageArgs args = {{"mode", choice.mode},
                            {"functions", JoinList(hooked, language)},
                            {"covered", choice.covered},
                            {"total", choice.total},
                            {"left", JoinList(left, language)}};
  const LaunchText covers = choice.covered == choice.total ? LaunchText::ModeCoversEvery
                            : left.empty()                 ? LaunchText::ModeCoversSome
                            : left.size() == 1             ? LaunchText::ModeCoversSomeLeftOne
                                                           : LaunchText::ModeCoversSomeLeftMany;
  lines += Say(language, covers, args) + "\n" + through;
  return lines + "MODE=" + std::to_string(choice.mode) + "\n";
}

std::string FontSection(const SurveyRecord& record, const ModeChoice& choice,
                        const TextChoice& text, Language language) {
  std::string lines = "[FONT]\n" + Say(language, LaunchText::SubstituteFace) +
                      "\n"
                      "CHANGEFONT=1\n"
                      "FONTNAME=" +
                      std::string(kSuggestedFace) + "\n" + CharsetLines(text, language);
  const std::vector<FaceUse> faces = FacesOf(record, choice.mode);
  if (faces.size() < 2) {
    if (!faces.empty() && faces[0].sizes.size() > 1) {
      const uint32_t sizes = static_cast<uint32_t>(faces[0].sizes.size());
      lines += Say(language, LaunchText::OneFaceSizes,
                   {{"sizes", Plural(language, sizes, LaunchText::SizesOne, LaunchText::SizesMany)},
                    {"list", SizesText(faces[0], language)}}) +
               "\n";
    }
    return lines;
  }
  std::string list;
  for (const FaceUse& use : faces) list += "#   " + FaceLine(use, language) + "\n";
  // A condition only for a face the game asks for more than for any other:
  // the text it shows most. Without one, or when hook.ini cannot name it so
  // that the hooks match it, every font is changed.
  const FaceUse& main = faces[0];
  const std::string problem = ConditionFaceProblem(main, record.codePage, language);
  const MessageArgs count = {{"count", faces.size()}, {"problem", problem}};
  if (faces[1].requests == main.requests || !problem.empty()) {
    const LaunchText every =
        problem.empty() ? LaunchText::FacesEveryFontNoneMore : LaunchText::FacesEveryFontProblem;
    return lines + Say(language, every, count) + "\n" + list;
  }
  return lines + Say(language, LaunchText::FacesOnlyMain, count) + "\n" + list +
         "ConditCHANGEFONT=1\n"
         "[ConditCHANGEFONT]\n"
         "FONTNAME=" +
         main.face + "\n";
}

std::string WindowLines(const MainWindow& main, Language language, std::string* section) {
  if (!main.found) return Say(language, LaunchText::NoMainWindow) + "\nCHANGEWINDOW=0\n";
  const std::string problem = WindowNameProblem(main.title, language);
  if (!problem.empty()) {
    return Say(language, LaunchText::TitleCannotBe,
               {{"title", QuoteSurveyText(main.title)}, {"problem", problem}}) +
           "\nCHANGEWINDOW=0\n";
  }
  // The title hooks tag a SetWindowText of exactly WINDOWNAME, and a window
  // created with any other name; one created with exactly WINDOWNAME keeps it.
  *section =
      "[WINDOW]\n" +
      Say(language, main.setByText ? LaunchText::TitleSetByText : LaunchText::TitleFromCreation) +
      "\nWINDOWNAME=" + main.title + "\n";
  return "CHANGEWINDOW=1\n";
}

std::string StripExtension(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

ModeChoice SuggestMode(const SurveyRecord& record) {
  ModeChoice best;
  for (HookedFunction f : kFontFunctions) best.total += record.Calls(f);
  if (best.total == 0) return best;
  bool bestCoversAll = false;
  size_t bestHooks = 0;
  for (int32_t mode = 1; mode <= 3; ++mode) {
    uint32_t covered = 0;
    for (HookedFunction f : kFontFunctions) {
      if (HookedUnderMode(mode, f)) {
        covered += record.Calls(f);
        continue;
      }
      // Reached through a function called inside: the kept requests tell how
      // often, and a full record's later ones are taken to go the same way.
      uint32_t kept = 0;
      uint32_t reached = 0;
      for (const SurveyCall& c : record.kept) {
        if (c.function != f) continue;
        ++kept;
        if (CoveredBy(mode, c)) ++reached;
      }
      if (kept) covered += static_cast<uint32_t>(uint64_t{record.Calls(f)} * reached / kept);
    }
    const bool coversAll = covered == best.total;
    const size_t hooks = FontFunctionsOfMode(mode).size();
    const bool better = best.mode == 0 || (coversAll && !bestCoversAll) ||
                        (coversAll && bestCoversAll && hooks < bestHooks) ||
                        (!coversAll && !bestCoversAll && covered > best.covered);
    if (better) {
      best.mode = mode;
      best.covered = covered;
      bestCoversAll = coversAll;
      bestHooks = hooks;
    }
  }
  return best;
}

MainWindow FindMainWindow(const SurveyRecord& record) {
  MainWindow main;
  for (int pass = 0; pass < 2 && !main.found; ++pass) {
    for (const SurveyCall& c : record.kept) {
      const bool creation = c.function == HookedFunction::CreateWindowExA ||
                            c.function == HookedFunction::CreateWindowExW;
      if (!creation || c.Child() || c.window == 0) continue;
      const bool titleBar = (c.style & kWindowCaptionStyle) == kWindowCaptionStyle;
      const bool named = c.textKind == SurveyTextKind::Text && !c.text.empty();
      if (pass == 0 ? titleBar : named) {
        main.found = true;
        main.window = c.window;
        main.title = c.textKind == SurveyTextKind::Text ? c.text : std::string();
        break;
      }
    }
  }
  if (!main.found) return main;
  for (const SurveyCall& c : record.kept) {
    const bool setText = c.function == HookedFunction::SetWindowTextA ||
                         c.function == HookedFunction::SetWindowTextW;
    if (setText && c.window == main.window && c.textKind == SurveyTextKind::Text) {
      main.title = c.text;
      main.setByText = true;
    }
  }
  // A window made and left without a title is no help to WINDOWNAME.
  main.found = !main.title.empty();
  return main;
}

TextChoice SuggestText(const SurveyRecord& record) {
  TextChoice choice;
  for (HookedFunction f : kDrawingTextFunctions) {
    choice.drawingCalls += record.Calls(f);
    choice.oneCharacterDrawingCalls += record.OneCharacterCalls(f);
  }
  choice.tunnel = choice.oneCharacterDrawingCalls >= kTunnelMinimumCalls &&
                  uint64_t{choice.oneCharacterDrawingCalls} * 2 >= choice.drawingCalls;
  return choice;
}

std::string SuggestHookIni(const SurveyRecord& record, const std::string& gameName,
                           Language language) {
  const ModeChoice choice = SuggestMode(record);
  const TextChoice text = SuggestText(record);
  std::string window;
  std::string ini = Say(language, LaunchText::IniHeading, {{"game", gameName}}) + "\n";
  ini += "[GLOBAL]\n" + ModeLines(record, choice, language);
  ini += WindowLines(FindMainWindow(record), language, &window);
  ini += TextSection(record, text, language);
  if (choice.mode) ini += FontSection(record, choice, text, language);
  return ini + window;
}

std::string SurveySummary(const SurveyRecord& record, const SurveyPaths& paths,
                          const std::string& suggestedIni, Language language) {
  auto say = [language](LaunchText id, const MessageArgs& args = {}) {
    return Say(language, id, args);
  };
  const uint32_t fonts = SumOfCalls(record, kFontFunctions);
  const uint32_t titles = SumOfCalls(record, kTitleFunctions);
  const uint32_t texts = SumOfCalls(record, kTextFunctions);
  std::string out =
      say(LaunchText::SummaryHeading,
          {{"game", paths.gameName},
           {"codepage", record.codePage},
           {"fonts",
            Plural(language, fonts, LaunchText::FontRequestsOne, LaunchText::FontRequestsMany)},
           {"titles",
            Plural(language, titles, LaunchText::TitleCallsOne, LaunchText::TitleCallsMany)},
           {"texts",
            Plural(language, texts, LaunchText::TextCallsOne, LaunchText::TextCallsMany)}}) +
      "\n";
  if (fonts) {
    out += say(LaunchText::FontFunctions,
               {{"functions", FunctionCounts(record, kFontFunctions, language)}}) +
           "\n";
    out += say(LaunchText::FacesHeading) + "\n";
    for (const FaceUse& use : FacesOf(record, 0)) out += "  " + FaceLine(use, language) + "\n";
  }
  if (titles) {
    out += say(LaunchText::TitleFunctions,
               {{"functions", FunctionCounts(record, kTitleFunctions, language)}}) +
           "\n";
  }
  if (texts) {
    out += say(LaunchText::TextFunctions,
               {{"functions", TextFunctionCounts(record, kTextFunctions, language)}}) +
           "\n";
  }
  out += say(LaunchText::ConversionsLine,
             {{"calls", Plural(language, record.shiftJisConversions, LaunchText::CallsOne,
                               LaunchText::CallsMany)}}) +
         "\n";
  const MainWindow main = FindMainWindow(record);
  out += say(LaunchText::MainWindowTitle,
             {{"title", main.found ? QuoteSurveyText(main.title) : say(LaunchText::NoneSeen)}}) +
         "\n";
  if (!fonts && !titles && !texts) out += say(LaunchText::NothingSeen) + "\n";
  if (record.notKept) out += say(LaunchText::RecordFull, {{"count", record.notKept}}) + "\n";
  out += say(LaunchText::RecordPath, {{"path", paths.recordPath}}) + "\n";
  out += say(LaunchText::SuggestedFile, {{"path", paths.iniPath}}) + "\n";
  return out + suggestedIni;
}

std::string SurveyRecordName(const std::string& gameFileName) {
  return StripExtension(gameFileName) + ".survey.txt";
}

std::string SurveyIniName(const std::string& gameFileName) {
  return StripExtension(gameFileName) + ".survey.ini";
}
