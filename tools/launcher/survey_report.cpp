#include "tools/launcher/survey_report.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "fonts/font_modes.h"
#include "settings/code_pages.h"
#include "text/tunnel_table.h"
#include "window/window_title.h"

namespace {

const SurveyFunction kFontFunctions[] = {SurveyFunction::CreateFontA, SurveyFunction::CreateFontW,
                                         SurveyFunction::CreateFontIndirectA,
                                         SurveyFunction::CreateFontIndirectW};
const SurveyFunction kTitleFunctions[] = {
    SurveyFunction::SetWindowTextA, SurveyFunction::SetWindowTextW, SurveyFunction::CreateWindowExA,
    SurveyFunction::CreateWindowExW};
const SurveyFunction kDrawingTextFunctions[] = {
    SurveyFunction::TextOutA,    SurveyFunction::ExtTextOutA, SurveyFunction::TabbedTextOutA,
    SurveyFunction::DrawTextA,   SurveyFunction::DrawTextExA, SurveyFunction::GetGlyphOutlineA};
const SurveyFunction kTextFunctions[] = {
    SurveyFunction::TextOutA,         SurveyFunction::ExtTextOutA,
    SurveyFunction::TabbedTextOutA,   SurveyFunction::DrawTextA,
    SurveyFunction::DrawTextExA,      SurveyFunction::GetTextExtentPoint32A,
    SurveyFunction::GetTextExtentPointA, SurveyFunction::GetTextExtentExPointA,
    SurveyFunction::GetGlyphOutlineA, SurveyFunction::GetCharWidthA,
    SurveyFunction::GetCharWidth32A,  SurveyFunction::GetCharABCWidthsA};

// A face that a translator can name in hook.ini with nothing lost: ASCII,
// which reads the same in every code page.
const char kSuggestedFace[] = "SimSun";

FontFunction AsFontFunction(SurveyFunction f) {
  return static_cast<FontFunction>(static_cast<int>(f));
}
static_assert(static_cast<int>(SurveyFunction::CreateFontIndirectW) ==
                  static_cast<int>(FontFunction::CreateFontIndirectW),
              "the survey numbers the font functions as the MODE table does");

// Whether MODE's hooks change this request on the surveyed system: they hook
// its function, or one the system called inside it for the request.
bool CoveredBy(int32_t mode, const SurveyCall& c) {
  if (HookedUnderMode(mode, AsFontFunction(c.function))) return true;
  for (SurveyFunction inner : kFontFunctions) {
    if (c.CalledInside(inner) && HookedUnderMode(mode, AsFontFunction(inner))) return true;
  }
  return false;
}

// How many of the kept requests through `function` went on to `inner`.
uint32_t KeptGoingOnTo(const SurveyRecord& record, SurveyFunction function, SurveyFunction inner,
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

bool IsNarrow(SurveyFunction f) {
  return f == SurveyFunction::CreateFontA || f == SurveyFunction::CreateFontIndirectA ||
         f == SurveyFunction::SetWindowTextA || f == SurveyFunction::CreateWindowExA;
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
std::string SizesText(const FaceUse& use) {
  std::vector<std::pair<std::pair<int32_t, int32_t>, uint32_t>> sizes(use.sizes.begin(),
                                                                      use.sizes.end());
  std::stable_sort(sizes.begin(), sizes.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string text;
  for (const auto& s : sizes) {
    text += (text.empty() ? "" : ", ") + SizeText(s.first) + " (" + std::to_string(s.second) + ")";
  }
  return text;
}

std::string FaceText(const FaceUse& use) {
  return use.named ? QuoteSurveyText(use.face) : std::string("(no face)");
}

std::string Plural(uint32_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Why `utf8` cannot stand as the value of "KEY=value" in hook.ini and reach
// the library as this same text; empty when it can.
std::string IniValueProblem(const std::string& key, const std::string& utf8) {
  if (utf8.empty()) return "it is empty";
  if (std::any_of(utf8.begin(), utf8.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
    return "it holds control characters";
  }
  if (utf8.front() == ' ' || utf8.back() == ' ') return "the reader trims its blanks";
  if (utf8.find('#') != std::string::npos) return "\"#\" starts a comment there";
  const std::string gbk = Utf8ToGbk(utf8.c_str());
  if (WideToUtf8(GbkToWide(gbk.data(), gbk.size())) != utf8) {
    return "GBK, in which the library holds its settings, lacks some of its characters";
  }
  const std::string line = key + "=" + gbk;
  if (line.find('[') != std::string::npos && line.find(']') != std::string::npos) {
    return "a line holding \"[\" and \"]\" is read as a section header";
  }
  return std::string();
}

// Why the condition FONTNAME cannot match `use`; empty when it can. The
// hooks compare faces in Shift-JIS (narrow requests: the game's own bytes).
std::string ConditionFaceProblem(const FaceUse& use, uint32_t codePage) {
  if (!use.named) return "the game gives no face name";
  const std::string problem = IniValueProblem("FONTNAME", use.face);
  if (!problem.empty()) return problem;
  const std::string shiftJis =
      GbkToCodePage(Utf8ToGbk(use.face.c_str()).c_str(), kCodePageShiftJis);
  if (WideToUtf8(ShiftJisToWide(shiftJis.data(), shiftJis.size())) != use.face) {
    return "Shift-JIS, in which the hooks compare faces, lacks some of its characters";
  }
  if (use.narrow && !IsAscii(use.face) && codePage != kCodePageShiftJis) {
    return "the game asks for it in code page " + std::to_string(codePage) +
           ", and the hooks compare narrow faces in Shift-JIS";
  }
  return std::string();
}

// Why WINDOWNAME cannot hold `title`; empty when it can.
std::string WindowNameProblem(const std::string& title) {
  const std::string problem = IniValueProblem("WINDOWNAME", title);
  if (!problem.empty()) return problem;
  const std::string gbk = Utf8ToGbk(title.c_str());
  const std::string tagged = ComposeTaggedTitle(gbk, kBuiltInModelLabel);
  const std::u16string taggedWide =
      ComposeTaggedTitleW(GbkToWide(gbk.data(), gbk.size()),
                          GbkToWide(kBuiltInModelLabel, std::strlen(kBuiltInModelLabel)));
  if (GbkToCodePage(tagged.c_str(), kCodePageShiftJis).size() >= kCreationBufferChars ||
      taggedWide.size() >= kCreationBufferChars) {
    return "with the model label and the credit it is too long for CreateWindowEx";
  }
  return std::string();
}

// "(4, each going on to CreateFontIndirectW)": what the system called inside.
std::string GoingOnText(const SurveyRecord& record, SurveyFunction function) {
  std::string text;
  for (SurveyFunction inner : kFontFunctions) {
    uint32_t kept = 0;
    const uint32_t n = KeptGoingOnTo(record, function, inner, &kept);
    if (!n) continue;
    text += std::string(", ") + (n == kept ? "each" : std::to_string(n)) + " going on to " +
            SurveyFunctionName(inner);
  }
  return text;
}

// The texts `describe` gives the functions, joined by ", "; a function it
// gives no text is left out.
template <class Describe>
std::string JoinFunctions(const SurveyFunction* functions, size_t count, Describe describe) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    const std::string part = describe(functions[i]);
    if (!part.empty()) text += (text.empty() ? "" : ", ") + part;
  }
  return text;
}

std::string FunctionCounts(const SurveyRecord& record, const SurveyFunction* functions,
                           size_t count) {
  return JoinFunctions(functions, count, [&record](SurveyFunction f) {
    const uint32_t n = record.Calls(f);
    return !n ? std::string()
              : std::string(SurveyFunctionName(f)) + " (" + std::to_string(n) +
                    GoingOnText(record, f) + ")";
  });
}

// "TextOutA (40, 38 of one character), DrawTextA (2)".
std::string TextFunctionCounts(const SurveyRecord& record, const SurveyFunction* functions,
                               size_t count) {
  return JoinFunctions(functions, count, [&record](SurveyFunction f) {
    const uint32_t n = record.Calls(f);
    const uint32_t one = record.OneCharacterCalls(f);
    return !n ? std::string()
              : std::string(SurveyFunctionName(f)) + " (" + std::to_string(n) +
                    (one ? ", " + std::to_string(one) + " of one character" : "") + ")";
  });
}

uint32_t SumOfCalls(const SurveyRecord& record, const SurveyFunction* functions, size_t count) {
  uint32_t n = 0;
  for (size_t i = 0; i < count; ++i) n += record.Calls(functions[i]);
  return n;
}

std::string ConversionsText(uint32_t n) {
  return Plural(n, "time", "times") + " (MultiByteToWideChar)";
}

std::string ConversionsLine(uint32_t n) {
  return "MultiByteToWideChar from Shift-JIS by the game's own modules: " +
         Plural(n, "call", "calls") + "\n";
}

// "TextOutA 8 of 8, GetGlyphOutlineA 8 of 9": the functions that drew one
// character at a time.
std::string OneCharacterShares(const SurveyRecord& record, const SurveyFunction* functions,
                               size_t count) {
  return JoinFunctions(functions, count, [&record](SurveyFunction f) {
    const uint32_t one = record.OneCharacterCalls(f);
    return !one ? std::string()
                : std::string(SurveyFunctionName(f)) + " " + std::to_string(one) + " of " +
                      std::to_string(record.Calls(f));
  });
}

// [TEXT]: the tunnel, when the game draws one character at a time; a hint
// when it converts Shift-JIS to UTF-16, which only the tunnel decodes too.
std::string TextSection(const SurveyRecord& record, const TextChoice& choice) {
  const uint32_t conversions = record.shiftJisConversions;
  if (choice.tunnel) {
    std::string lines =
        "[TEXT]\n"
        "# The game draws narrow text one character at a time: " +
        std::to_string(choice.oneCharacterDrawingCalls) + " of its " +
        std::to_string(choice.drawingCalls) +
        " narrow\n"
        "# drawing calls carried one character (" +
        OneCharacterShares(record, kDrawingTextFunctions, 6) +
        ").\n"
        "# It cuts a GBK script apart before GDI sees it, so CHANGECHARSET cannot\n"
        "# show it. TUNNEL=1 draws the codes of a script encoded with\n"
        "# typeferry-text encode as the characters they stand for: the table that\n"
        "# encode writes must sit beside the game, named by TABLE.\n";
    if (conversions) {
      lines += "# The game also turned Shift-JIS into UTF-16 " + ConversionsText(conversions) +
               ",\n# which the tunnel decodes too.\n";
    }
    return lines + "TUNNEL=1\nTABLE=" + text::kDefaultTableFileName + "\n";
  }
  if (!conversions) return std::string();
  return "[TEXT]\n"
         "# The game's own modules turned Shift-JIS into UTF-16 " +
         ConversionsText(conversions) +
         ".\n"
         "# If its script reaches the screen that way, a GBK script cannot show:\n"
         "# set TUNNEL=1, with a table from typeferry-text encode beside the game\n"
         "# (TABLE=" +
         text::kDefaultTableFileName +
         "), and CHANGECHARSET=0.\n"
         "TUNNEL=0\n";
}

// What [FONT] says about the character set. The tunnel keeps the script in
// Shift-JIS, and the checker refuses CHANGECHARSET=1 beside it.
std::string CharsetLines(const TextChoice& choice) {
  if (choice.tunnel) {
    return "# The tunnel keeps the script in Shift-JIS: CHANGECHARSET=1 would make GDI\n"
           "# read its codes as GBK.\n"
           "CHANGECHARSET=0\n";
  }
  if (!choice.drawingCalls) return "CHANGECHARSET=1\n";
  return "# The game hands GDI its narrow text in whole strings (" +
         std::to_string(choice.drawingCalls - choice.oneCharacterDrawingCalls) + " of " +
         std::to_string(choice.drawingCalls) +
         " drawing calls):\n"
         "# with CHANGECHARSET=1 GDI reads a script re-encoded in GBK as GBK.\n"
         "CHANGECHARSET=1\n";
}

std::string ModeLines(const SurveyRecord& record, const ModeChoice& choice) {
  if (choice.mode == 0) {
    return "# The game asked for no font while it was surveyed: no font hook.\nMODE=0\n";
  }
  std::string lines = "# The game asked for fonts through " +
                      FunctionCounts(record, kFontFunctions, 4) + ".\n";
  std::string left;
  std::string through;
  int leftCount = 0;
  for (SurveyFunction f : kFontFunctions) {
    if (!record.Calls(f) || HookedUnderMode(choice.mode, AsFontFunction(f))) continue;
    bool reached = false;
    for (SurveyFunction inner : kFontFunctions) {
      uint32_t kept = 0;
      if (HookedUnderMode(choice.mode, AsFontFunction(inner)) &&
          KeptGoingOnTo(record, f, inner, &kept) == kept && kept) {
        through += "# On this system " + std::string(SurveyFunctionName(f)) + " goes on to " +
                   SurveyFunctionName(inner) + ", so MODE=" + std::to_string(choice.mode) +
                   " changes its requests too (on another it may not).\n";
        reached = true;
        break;
      }
    }
    if (reached) continue;
    left += (left.empty() ? "" : " and ") + std::string(SurveyFunctionName(f));
    ++leftCount;
  }
  lines += "# MODE=" + std::to_string(choice.mode) + " hooks ";
  const std::vector<FontFunction>& hooked = FontFunctionsOfMode(choice.mode);
  for (size_t i = 0; i < hooked.size(); ++i) {
    lines += (i ? (i + 1 == hooked.size() ? " and " : ", ") : "") +
             std::string(FontFunctionName(hooked[i]));
  }
  if (choice.covered == choice.total) {
    lines += ": every request.\n" + through;
  } else if (left.empty()) {
    lines += ": " + std::to_string(choice.covered) + " of " + std::to_string(choice.total) +
             " requests.\n" + through;
  } else {
    lines += ": " + std::to_string(choice.covered) + " of " + std::to_string(choice.total) +
             " requests. No MODE hooks them all; " + left + (leftCount == 1 ? " stays" : " stay") +
             " as the game asks.\n" + through;
  }
  return lines + "MODE=" + std::to_string(choice.mode) + "\n";
}

std::string FontSection(const SurveyRecord& record, const ModeChoice& choice,
                        const TextChoice& text) {
  std::string lines =
      "[FONT]\n"
      "# The face the changed fonts get: one the player's system has (SimSun comes\n"
      "# with Chinese Windows), or one the patch brings in FONTFILENAME.\n"
      "CHANGEFONT=1\n"
      "FONTNAME=" +
      std::string(kSuggestedFace) + "\n" + CharsetLines(text);
  const std::vector<FaceUse> faces = FacesOf(record, choice.mode);
  if (faces.size() < 2) {
    if (!faces.empty() && faces[0].sizes.size() > 1) {
      lines += "# One face in " +
               Plural(static_cast<uint32_t>(faces[0].sizes.size()), "size", "sizes") + ": " +
               SizesText(faces[0]) +
               ". To change only some of them,\n"
               "# set ConditCHANGEFONT=1 and CHEIGHT, CHEIGHT2, CHEIGHT3 in [ConditCHANGEFONT].\n";
    }
    return lines;
  }
  std::string list;
  for (const FaceUse& use : faces) {
    list += "#   " + FaceText(use) + ": " + Plural(use.requests, "request", "requests") + "; " +
            SizesText(use) + "\n";
  }
  // A condition only for a face the game asks for more than for any other:
  // the text it shows most. Without one, or when hook.ini cannot name it so
  // that the hooks match it, every font is changed.
  const FaceUse& main = faces[0];
  const std::string problem = ConditionFaceProblem(main, record.codePage);
  if (faces[1].requests == main.requests || !problem.empty()) {
    const std::string why = problem.empty()
                                ? "none more often than the others"
                                : "and the one asked for most cannot be a condition: " + problem;
    return lines + "# The game asks for " + std::to_string(faces.size()) + " faces, " + why +
           ",\n# so every font is changed. To change only one, set ConditCHANGEFONT=1 and\n"
           "# name it as FONTNAME in [ConditCHANGEFONT]. The faces:\n" +
           list;
  }
  return lines + "# The game asks for " + std::to_string(faces.size()) +
         " faces: only the one it asks for most is changed (the\n"
         "# first below). To change another, name it in FONTNAME below; to change\n"
         "# every font, set ConditCHANGEFONT=0. The faces:\n" +
         list +
         "ConditCHANGEFONT=1\n"
         "[ConditCHANGEFONT]\n"
         "FONTNAME=" +
         main.face + "\n";
}

std::string WindowLines(const MainWindow& main, std::string* section) {
  if (!main.found) {
    return "# No main window with a title was seen: no title hook.\nCHANGEWINDOW=0\n";
  }
  const std::string problem = WindowNameProblem(main.title);
  if (!problem.empty()) {
    return "# The main window's title " + QuoteSurveyText(main.title) +
           " cannot be WINDOWNAME: " + problem + ".\nCHANGEWINDOW=0\n";
  }
  // The title hooks tag a SetWindowText of exactly WINDOWNAME, and a window
  // created with any other name; one created with exactly WINDOWNAME keeps it.
  *section =
      "[WINDOW]\n" +
      std::string(main.setByText
                      ? "# The main window's title as the game sets it (SetWindowText):\n"
                        "# CHANGEWINDOW=1 puts it there with the model label and the credit.\n"
                      : "# The name the game gives its main window when it creates it. A window\n"
                        "# created with exactly WINDOWNAME keeps it; one created with another\n"
                        "# name gets WINDOWNAME with the model label and the credit: write the\n"
                        "# translated title here to see the window tagged.\n") +
      "WINDOWNAME=" + main.title + "\n";
  return "CHANGEWINDOW=1\n";
}

std::string StripExtension(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

ModeChoice SuggestMode(const SurveyRecord& record) {
  ModeChoice best;
  for (SurveyFunction f : kFontFunctions) best.total += record.Calls(f);
  if (best.total == 0) return best;
  bool bestCoversAll = false;
  size_t bestHooks = 0;
  for (int32_t mode = 1; mode <= 3; ++mode) {
    uint32_t covered = 0;
    for (SurveyFunction f : kFontFunctions) {
      if (HookedUnderMode(mode, AsFontFunction(f))) {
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
      const bool creation = c.function == SurveyFunction::CreateWindowExA ||
                            c.function == SurveyFunction::CreateWindowExW;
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
    const bool setText = c.function == SurveyFunction::SetWindowTextA ||
                         c.function == SurveyFunction::SetWindowTextW;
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
  for (SurveyFunction f : kDrawingTextFunctions) {
    choice.drawingCalls += record.Calls(f);
    choice.oneCharacterDrawingCalls += record.OneCharacterCalls(f);
  }
  choice.tunnel = choice.oneCharacterDrawingCalls >= kTunnelMinimumCalls &&
                  uint64_t{choice.oneCharacterDrawingCalls} * 2 >= choice.drawingCalls;
  return choice;
}

std::string SuggestHookIni(const SurveyRecord& record, const std::string& gameName) {
  const ModeChoice choice = SuggestMode(record);
  const TextChoice text = SuggestText(record);
  std::string window;
  std::string ini = "# A starting hook.ini from typeferry-launch --survey " + gameName + "\n";
  ini += "[GLOBAL]\n" + ModeLines(record, choice);
  ini += WindowLines(FindMainWindow(record), &window);
  ini += TextSection(record, text);
  if (choice.mode) ini += FontSection(record, choice, text);
  return ini + window;
}

std::string SurveySummary(const SurveyRecord& record, const SurveyPaths& paths,
                          const std::string& suggestedIni) {
  const uint32_t fonts = SumOfCalls(record, kFontFunctions, 4);
  const uint32_t titles = SumOfCalls(record, kTitleFunctions, 4);
  const uint32_t texts = SumOfCalls(record, kTextFunctions, 12);
  std::string out = "Survey of " + paths.gameName + " (ANSI code page " +
                    std::to_string(record.codePage) +
                    "): " + Plural(fonts, "font request", "font requests") + ", " +
                    Plural(titles, "title call", "title calls") + ", " +
                    Plural(texts, "narrow text call", "narrow text calls") + ".\n";
  if (fonts) {
    out += "Font functions: " + FunctionCounts(record, kFontFunctions, 4) + "\n";
    out += "Faces, with their sizes (height, or height x width) and requests:\n";
    for (const FaceUse& use : FacesOf(record, 0)) {
      out += "  " + FaceText(use) + ": " + Plural(use.requests, "request", "requests") + "; " +
             SizesText(use) + "\n";
    }
  }
  if (titles) out += "Title functions: " + FunctionCounts(record, kTitleFunctions, 4) + "\n";
  if (texts) {
    out += "Narrow text functions: " + TextFunctionCounts(record, kTextFunctions, 12) + "\n";
  }
  out += ConversionsLine(record.shiftJisConversions);
  const MainWindow main = FindMainWindow(record);
  out += "Main window title: " +
         (main.found ? QuoteSurveyText(main.title) : std::string("none seen")) + "\n";
  if (!fonts && !titles && !texts) {
    out +=
        "Nothing was seen. A game that starts another program makes its calls there: survey "
        "that program.\n";
  }
  if (record.notKept) {
    out += "The record was full: " + std::to_string(record.notKept) +
           " later calls are counted above but not listed, and their faces are not shown.\n";
  }
  out += "Record: " + paths.recordPath + "\n";
  out += "Suggested hook.ini, also in " + paths.iniPath +
         " (check it with typeferry-check, then save it as hook.ini beside the game):\n";
  return out + suggestedIni;
}

std::string SurveyRecordName(const std::string& gameFileName) {
  return StripExtension(gameFileName) + ".survey.txt";
}

std::string SurveyIniName(const std::string& gameFileName) {
  return StripExtension(gameFileName) + ".survey.ini";
}
