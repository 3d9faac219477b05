#include "tools/launcher/survey_report.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "encoding/code_pages.h"
#include "fonts/font_modes.h"
#include "fonts/japanese_faces.h"
#include "settings/ini_settings.h"
#include "text/tunnel_table.h"
#include "window/window_title.h"

namespace {

using Functions = std::vector<HookedFunction>;

// The text calls the survey records: the narrow ones.
Functions Surveyed(const Functions& functions) {
  Functions surveyed;
  for (HookedFunction f : functions) {
    if (IsSurveyed(f)) surveyed.push_back(f);
  }
  return surveyed;
}

const Functions kFontFunctions = FunctionsDoing({FunctionJob::RequestsFont});
const Functions kTitleFunctions = FunctionsDoing({FunctionJob::SetsTitle});
const Functions kDrawingTextFunctions = Surveyed(FunctionsDoing({FunctionJob::Draws}));
const Functions kTextFunctions =
    Surveyed(FunctionsDoing({FunctionJob::Draws, FunctionJob::Measures}));
const Functions kEnumerationFunctions = FunctionsDoing({FunctionJob::EnumeratesFonts});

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
    if (!text.empty()) text += SayIn(language, "clauses", ", ");
    text += Say(language, "{size} ({count})", {{"size", SizeText(s.first)}, {"count", s.second}});
  }
  return text;
}

std::string FaceText(const FaceUse& use, Language language) {
  return use.named ? QuoteSurveyText(use.face) : Say(language, "(no face)");
}

// "  "Arial": 2 requests; 12 (1), 20 (1)" in the summary, after "#" in hook.ini.
std::string FaceLine(const FaceUse& use, Language language) {
  return Say(language, "{face}: {requests}; {sizes}",
             {{"face", FaceText(use, language)},
              {"requests", SayPlural(language, "{count} request", "{count} requests", use.requests,
                                     {{"count", use.requests}})},
              {"sizes", SizesText(use, language)}});
}

// Why `utf8` cannot stand as the value of "KEY=value" in hook.ini and reach
// the library as this same text; empty when it can. The line is read back
// with the library's own reader.
std::string IniValueProblem(const std::string& key, const std::string& utf8, Language language) {
  if (utf8.empty()) return Say(language, "it is empty");
  // Not the reader's concern, but no one could see or type them in the file.
  if (std::any_of(utf8.begin(), utf8.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
    return Say(language, "it holds control characters");
  }
  IniSettings read;
  read.LoadFromText(key + "=" + utf8);
  const auto section = read.Sections().find(std::string());
  const bool entry = section != read.Sections().end() && section->second.count(key);
  if (!entry) {  // read as a header
    return Say(language, "a line holding \"[\" and \"]\" is read as a section header");
  }
  const std::string& value = section->second.at(key);
  const std::string gbk = Utf8ToGbk(utf8.c_str());
  if (value != gbk) {
    return value == TrimBlanks(gbk) ? Say(language, "the reader trims its blanks")
                                    : Say(language, "\"#\" starts a comment there");
  }
  if (WideToUtf8(GbkToWide(value.data(), value.size())) != utf8) {
    return Say(language,
               "GBK, in which the library holds its settings, lacks some of its characters");
  }
  return std::string();
}

// Why the condition FONTNAME cannot match `use`; empty when it can. The
// hooks compare faces in Shift-JIS (narrow requests: the game's own bytes).
std::string ConditionFaceProblem(const FaceUse& use, uint32_t codePage, Language language) {
  if (!use.named) return Say(language, "the game gives no face name");
  const std::string problem = IniValueProblem("FONTNAME", use.face, language);
  if (!problem.empty()) return problem;
  const std::string shiftJis =
      GbkToCodePage(Utf8ToGbk(use.face.c_str()).c_str(), kCodePageShiftJis);
  if (WideToUtf8(ShiftJisToWide(shiftJis.data(), shiftJis.size())) != use.face) {
    return Say(language,
               "Shift-JIS, in which the hooks compare faces, lacks some of its characters");
  }
  if (use.narrow && !IsAscii(use.face) && codePage != kCodePageShiftJis) {
    return Say(language,
               "the game asks for it in code page {codepage}, and the hooks compare narrow faces "
               "in Shift-JIS",
               {{"codepage", codePage}});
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
    return Say(language, "with the model label and the credit it is too long for CreateWindowEx");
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
    text += n == kept ? Say(language, ", each going on to {inner}",
                            {{"inner", HookedFunctionName(inner)}})
                      : Say(language, ", {count} going on to {inner}",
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
    if (!text.empty()) text += ListSeparator(language);
    text += part;
  }
  return text;
}

std::string FunctionCounts(const SurveyRecord& record, const Functions& functions,
                           Language language) {
  return JoinFunctions(functions, language, [&](HookedFunction f) {
    const uint32_t n = record.Calls(f);
    return !n ? std::string()
              : Say(language, "{function} ({count}{goingOn})",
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
              : Say(language, "{function} ({count}{oneCharacter})",
                    {{"function", HookedFunctionName(f)},
                     {"count", n},
                     {"oneCharacter",
                      one ? Say(language, ", {count} of one character", {{"count", one}}) : ""}});
  });
}

// "EnumFontFamiliesExW "ＭＳ ゴシック" with character set 128 (2), ...": each
// kept enumeration by function, face and character set, in the order first
// seen.
std::string EnumerationCounts(const SurveyRecord& record, Language language) {
  struct Looked {
    HookedFunction function;
    std::string face;  // empty: every face
    uint32_t charset;
    uint32_t count;
  };
  std::vector<Looked> looked;
  for (const SurveyCall& c : record.kept) {
    if (!IsEnumerationFunction(c.function)) continue;
    const std::string face = c.textKind == SurveyTextKind::Text ? c.text : std::string();
    auto same = std::find_if(looked.begin(), looked.end(), [&](const Looked& l) {
      return l.function == c.function && l.face == face && l.charset == c.charset;
    });
    if (same == looked.end()) {
      looked.push_back({c.function, face, c.charset, 1});
    } else {
      ++same->count;
    }
  }
  std::string text;
  for (const Looked& l : looked) {
    if (!text.empty()) text += ListSeparator(language);
    text += Say(language, "{function} {face} with character set {charset} ({count})",
                {{"function", HookedFunctionName(l.function)},
                 {"face", l.face.empty() ? Say(language, "of every face")
                                         : QuoteSurveyText(l.face)},
                 {"charset", l.charset},
                 {"count", l.count}});
  }
  return text;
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
                : Say(language, "{function} {one} of {calls}",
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
      SayPlural(language, "{count} time", "{count} times", conversions, {{"count", conversions}});
  if (choice.tunnel) {
    std::string lines =
        "[TEXT]\n" +
        Say(language,
            "# The game draws narrow text one character at a time: {one} of its {drawing} narrow\n"
            "# drawing calls carried one character ({shares}).\n"
            "# It cuts a GBK script apart before GDI sees it, so CHANGECHARSET cannot\n"
            "# show it. TUNNEL=1 draws the codes of a script encoded with\n"
            "# typeferry-text encode as the characters they stand for: the table that\n"
            "# encode writes must sit beside the game, named by TABLE.",
            {{"one", choice.oneCharacterDrawingCalls},
             {"drawing", choice.drawingCalls},
             {"shares", OneCharacterShares(record, kDrawingTextFunctions, language)}}) +
        "\n";
    if (conversions) {
      lines += Say(language,
                   "# The game also turned Shift-JIS into UTF-16 {times} (MultiByteToWideChar),\n"
                   "# which the tunnel decodes too.",
                   {{"times", times}}) +
               "\n";
    }
    return lines + "TUNNEL=1\nTABLE=" + text::kDefaultTableFileName + "\n";
  }
  if (!conversions) return std::string();
  return "[TEXT]\n" +
         Say(language,
             "# The game's own modules turned Shift-JIS into UTF-16 {times} "
             "(MultiByteToWideChar).\n"
             "# If its script reaches the screen that way, a GBK script cannot show:\n"
             "# set TUNNEL=1, with a table from typeferry-text encode beside the game\n"
             "# (TABLE={table}), and CHANGECHARSET=0.",
             {{"times", times}, {"table", text::kDefaultTableFileName}}) +
         "\nTUNNEL=0\n";
}

// What [FONT] says about the character set. The tunnel keeps the script in
// Shift-JIS, and the checker refuses CHANGECHARSET=1 beside it; under the
// tunnel any face is kept, under the GBK way only one that declares 936.
std::string CharsetLines(const TextChoice& choice, Language language) {
  if (choice.tunnel)
    return Say(language,
               "# The tunnel keeps the script in Shift-JIS: CHANGECHARSET=1 would make GDI\n"
               "# read its codes as GBK. The changed fonts get DEFAULT_CHARSET, so GDI keeps\n"
               "# FONTNAME whatever code pages its file declares.") +
           "\nCHANGECHARSET=0\n";
  if (!choice.drawingCalls) return "CHANGECHARSET=1\n";
  return Say(language,
             "# The game hands GDI its narrow text in whole strings ({whole} of {drawing} drawing "
             "calls):\n"
             "# with CHANGECHARSET=1 GDI reads a script re-encoded in GBK as GBK. FONTNAME\n"
             "# must declare code page 936, or GDI passes it over (typeferry-check tells).",
             {{"whole", choice.drawingCalls - choice.oneCharacterDrawingCalls},
              {"drawing", choice.drawingCalls}}) +
         "\nCHANGECHARSET=1\n";
}

std::string ModeLines(const SurveyRecord& record, const ModeChoice& choice, Language language) {
  if (choice.mode == 0)
    return Say(language, "# The game asked for no font while it was surveyed: no font hook.") +
           "\nMODE=0\n";
  std::string lines = Say(language, "# The game asked for fonts through {functions}.",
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
        through += Say(language,
                       "# On this system {function} goes on to {inner}, so MODE={mode} changes its "
                       "requests too (on another it may not).",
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
  const std::string covers =
      choice.covered == choice.total
          ? Say(language, "# MODE={mode} hooks {functions}: every request.", args)
      : left.empty()
          ? Say(language, "# MODE={mode} hooks {functions}: {covered} of {total} requests.", args)
          : SayPlural(language,
                      "# MODE={mode} hooks {functions}: {covered} of {total} requests. No MODE "
                      "hooks them all; {left} stays as the game asks.",
                      "# MODE={mode} hooks {functions}: {covered} of {total} requests. No MODE "
                      "hooks them all; {left} stay as the game asks.",
                      left.size(), args);
  lines += covers + "\n" + through;
  return lines + "MODE=" + std::to_string(choice.mode) + "\n";
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The faces the game looked for by name that the enumerations report when
// the system lacks them, as the table spells them, in the order first seen.
std::vector<std::string> LookedForJapaneseFaces(const SurveyRecord& record) {
  std::vector<std::string> faces;
  for (const SurveyCall& c : record.kept) {
    if (!IsEnumerationFunction(c.function) || c.textKind != SurveyTextKind::Text) continue;
    for (const std::u16string& reported : ReportedJapaneseFaces()) {
      const std::string name = WideToUtf8(reported);
      const bool same = name.size() == c.text.size() &&
                        std::equal(name.begin(), name.end(), c.text.begin(),
                                   [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
      if (same && std::find(faces.begin(), faces.end(), name) == faces.end()) {
        faces.push_back(name);
      }
    }
  }
  return faces;
}

std::string FontSection(const SurveyRecord& record, const ModeChoice& choice,
                        const TextChoice& text, Language language) {
  std::string looksFor;
  const std::vector<std::string> japanese = LookedForJapaneseFaces(record);
  if (!japanese.empty()) {
    std::vector<std::string> quoted;
    for (const std::string& face : japanese) quoted.push_back(QuoteSurveyText(face));
    looksFor = Say(language,
                   "# The game looks for {faces} before it makes its fonts: with CHANGEFONT=1\n"
                   "# it finds each on a system that lacks it, drawn in FONTNAME.",
                   {{"faces", JoinList(quoted, language)}}) +
               "\n";
  }
  std::string lines =
      "[FONT]\n" +
      Say(language,
          "# The face the changed fonts get: one the player's system has (SimSun comes\n"
          "# with Chinese Windows), or one the patch brings in FONTFILENAME.") +
      "\n" + looksFor +
      "CHANGEFONT=1\n"
      "FONTNAME=" +
      std::string(kSuggestedFace) + "\n" + CharsetLines(text, language);
  const std::vector<FaceUse> faces = FacesOf(record, choice.mode);
  if (faces.size() < 2) {
    if (!faces.empty() && faces[0].sizes.size() > 1) {
      const uint32_t sizes = static_cast<uint32_t>(faces[0].sizes.size());
      lines +=
          Say(language,
              "# One face in {sizes}: {list}. To change only some of them,\n"
              "# set ConditCHANGEFONT=1 and CHEIGHT, CHEIGHT2, CHEIGHT3 in [ConditCHANGEFONT].",
              {{"sizes",
                SayPlural(language, "{count} size", "{count} sizes", sizes, {{"count", sizes}})},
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
    const std::string every =
        problem.empty()
            ? Say(language,
                  "# The game asks for {count} faces, none more often than the others,\n"
                  "# so every font is changed. To change only one, set ConditCHANGEFONT=1 and\n"
                  "# name it as FONTNAME in [ConditCHANGEFONT]. The faces:",
                  count)
            : Say(language,
                  "# The game asks for {count} faces, and the one asked for most cannot be a "
                  "condition: {problem},\n"
                  "# so every font is changed. To change only one, set ConditCHANGEFONT=1 and\n"
                  "# name it as FONTNAME in [ConditCHANGEFONT]. The faces:",
                  count);
    return lines + every + "\n" + list;
  }
  return lines +
         Say(language,
             "# The game asks for {count} faces: only the one it asks for most is changed (the\n"
             "# first below). To change another, name it in FONTNAME below; to change\n"
             "# every font, set ConditCHANGEFONT=0. The faces:",
             count) +
         "\n" + list +
         "ConditCHANGEFONT=1\n"
         "[ConditCHANGEFONT]\n"
         "FONTNAME=" +
         main.face + "\n";
}

std::string WindowLines(const MainWindow& main, Language language, std::string* section) {
  if (!main.found)
    return Say(language, "# No main window with a title was seen: no title hook.") +
           "\nCHANGEWINDOW=0\n";
  const std::string problem = WindowNameProblem(main.title, language);
  if (!problem.empty()) {
    return Say(language, "# The main window's title {title} cannot be WINDOWNAME: {problem}.",
               {{"title", QuoteSurveyText(main.title)}, {"problem", problem}}) +
           "\nCHANGEWINDOW=0\n";
  }
  // The title hooks tag a SetWindowText of exactly WINDOWNAME, and a window
  // created with any other name; one created with exactly WINDOWNAME keeps it.
  *section = "[WINDOW]\n" +
             (main.setByText
                  ? Say(language,
                        "# The main window's title as the game sets it (SetWindowText):\n"
                        "# CHANGEWINDOW=1 puts it there with the model label and the credit.")
                  : Say(language,
                        "# The name the game gives its main window when it creates it. A window\n"
                        "# created with exactly WINDOWNAME keeps it; one created with another\n"
                        "# name gets WINDOWNAME with the model label and the credit: write the\n"
                        "# translated title here to see the window tagged.")) +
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
  std::string ini = Say(language, "# A starting hook.ini from typeferry-launch --survey {game}",
                        {{"game", gameName}}) +
                    "\n";
  ini += "[GLOBAL]\n" + ModeLines(record, choice, language);
  ini += WindowLines(FindMainWindow(record), language, &window);
  ini += TextSection(record, text, language);
  if (choice.mode) ini += FontSection(record, choice, text, language);
  return ini + window;
}

std::string SurveySummary(const SurveyRecord& record, const SurveyPaths& paths,
                          const std::string& suggestedIni, Language language) {
  auto say = [language](const char* english, const MessageArgs& args = {}) {
    return Say(language, english, args);
  };
  const uint32_t fonts = SumOfCalls(record, kFontFunctions);
  const uint32_t titles = SumOfCalls(record, kTitleFunctions);
  const uint32_t texts = SumOfCalls(record, kTextFunctions);
  std::string out =
      say("Survey of {game} (ANSI code page {codepage}): {fonts}, {titles}, {texts}.",
          {{"game", paths.gameName},
           {"codepage", record.codePage},
           {"fonts", SayPlural(language, "{count} font request", "{count} font requests", fonts,
                               {{"count", fonts}})},
           {"titles", SayPlural(language, "{count} title call", "{count} title calls", titles,
                                {{"count", titles}})},
           {"texts", SayPlural(language, "{count} narrow text call", "{count} narrow text calls",
                               texts, {{"count", texts}})}}) +
      "\n";
  if (fonts) {
    out += say("Font functions: {functions}",
               {{"functions", FunctionCounts(record, kFontFunctions, language)}}) +
           "\n";
    out += say("Faces, with their sizes (height, or height x width) and requests:") + "\n";
    for (const FaceUse& use : FacesOf(record, 0)) out += "  " + FaceLine(use, language) + "\n";
  }
  if (titles) {
    out += say("Title functions: {functions}",
               {{"functions", FunctionCounts(record, kTitleFunctions, language)}}) +
           "\n";
  }
  if (texts) {
    out += say("Narrow text functions: {functions}",
               {{"functions", TextFunctionCounts(record, kTextFunctions, language)}}) +
           "\n";
  }
  if (SumOfCalls(record, kEnumerationFunctions)) {
    out += say("Font enumerations (the game looking for a face): {enumerations}",
               {{"enumerations", EnumerationCounts(record, language)}}) +
           "\n";
  }
  out += say("MultiByteToWideChar from Shift-JIS by the game's own modules: {calls}",
             {{"calls",
               SayPlural(language, "{count} call", "{count} calls", record.shiftJisConversions,
                         {{"count", record.shiftJisConversions}})}}) +
         "\n";
  const MainWindow main = FindMainWindow(record);
  out += say("Main window title: {title}",
             {{"title", main.found ? QuoteSurveyText(main.title) : say("none seen")}}) +
         "\n";
  if (!fonts && !titles && !texts)
    out += say("Nothing was seen. A game that starts another program makes its calls there: survey "
               "that program.") +
           "\n";
  if (record.notKept)
    out += say("The record was full: {count} later calls are counted above but not listed, and "
               "their faces are not shown.",
               {{"count", record.notKept}}) +
           "\n";
  out += say("Record: {path}", {{"path", paths.recordPath}}) + "\n";
  out += say("Suggested hook.ini, also in {path} (check it with typeferry-check, then save it as "
             "hook.ini beside the game):",
             {{"path", paths.iniPath}}) +
         "\n";
  return out + suggestedIni;
}

std::string SurveyRecordName(const std::string& gameFileName) {
  return StripExtension(gameFileName) + ".survey.txt";
}

std::string SurveyIniName(const std::string& gameFileName) {
  return StripExtension(gameFileName) + ".survey.ini";
}
