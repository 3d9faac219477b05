// Commands for the launcher's survey: run a tool with its output in a file of
// its own, look for texts in a file (the real-program inspector,
// tests/realprog, has these too), and make the narrow text calls it records.

#include <windows.h>

#include <string>
#include <vector>

#include "game.h"

GAME_COMMAND(CmdRunTo, "runto",
             "runto FILE COMMANDLINE  (runs it, its stdout and stderr into FILE, waits)") {
  if (args.size() < 2) return false;
  std::string line;
  for (size_t i = 1; i < args.size(); ++i) line += (i > 1 ? " " : "") + args[i];
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE output = CreateFileW(game::Wide(args[0]).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                              &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  game::RunAndReport("runto", line, nullptr, output);
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  return true;
}

GAME_COMMAND(CmdContains, "contains", "contains FILE TEXT...  (whether the file holds each text)") {
  if (args.size() < 2) return false;
  std::string text;
  if (!game::ReadFileBytes(args[0], &text)) {
    game::PrintF("contains: cannot read %s", args[0].c_str());
    return true;
  }
  for (size_t i = 1; i < args.size(); ++i) {
    game::PrintF("contains %s: %s", args[i].c_str(),
                 text.find(args[i]) != std::string::npos ? "yes" : "no");
  }
  return true;
}

namespace {

bool IsShiftJisLead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The text cut into characters by the Shift-JIS lead-byte rule, as an
// engine with a typewriter effect cuts its lines.
std::vector<std::string> ShiftJisCharacters(const std::string& text) {
  std::vector<std::string> characters;
  for (size_t i = 0; i < text.size();) {
    const size_t n = IsShiftJisLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    characters.push_back(text.substr(i, n));
    i += n;
  }
  return characters;
}

// A character's code as the code functions take it: lead byte << 8 | trail.
UINT CodeOf(const std::string& character) {
  UINT code = 0;
  for (unsigned char byte : character) code = code << 8 | byte;
  return code;
}

// One narrow text call of `function` with `text` (code functions: the codes
// `first` to `last`); false for a function it does not know. `glyphs` passes
// the text as glyph indices where the function takes them.
bool CallNarrowText(HDC dc, const std::string& function, const std::string& text, UINT first,
                    UINT last, bool glyphs) {
  const int n = static_cast<int>(text.size());
  RECT rect = {0, 0, 400, 200};
  SIZE size = {};
  const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS metrics = {};
  if (function == "TextOutA") {
    TextOutA(dc, 0, 0, text.c_str(), n);
  } else if (function == "ExtTextOutA") {
    const std::vector<WORD> indices(text.begin(), text.end());
    if (glyphs) {
      ExtTextOutA(dc, 0, 0, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<LPCSTR>(indices.data()),
                  static_cast<UINT>(indices.size()), nullptr);
    } else {
      ExtTextOutA(dc, 0, 0, 0, nullptr, text.c_str(), static_cast<UINT>(n), nullptr);
    }
  } else if (function == "TabbedTextOutA") {
    TabbedTextOutA(dc, 0, 0, text.c_str(), n, 0, nullptr, 0);
  } else if (function == "DrawTextA") {
    DrawTextA(dc, text.c_str(), -1, &rect, DT_NOPREFIX);  // -1: up to the zero
  } else if (function == "DrawTextExA") {
    std::string copy = text;
    DrawTextExA(dc, &copy[0], n, &rect, DT_NOPREFIX, nullptr);
  } else if (function == "GetTextExtentPoint32A") {
    GetTextExtentPoint32A(dc, text.c_str(), n, &size);
  } else if (function == "GetTextExtentPointA") {
    GetTextExtentPointA(dc, text.c_str(), n, &size);
  } else if (function == "GetTextExtentExPointA") {
    INT fit = 0;
    GetTextExtentExPointA(dc, text.c_str(), n, 1000, &fit, nullptr, &size);
  } else if (function == "GetGlyphOutlineA") {
    GetGlyphOutlineA(dc, first, GGO_METRICS | (glyphs ? GGO_GLYPH_INDEX : 0), &metrics, 0, nullptr,
                     &identity);
  } else if (function == "GetCharWidthA" || function == "GetCharWidth32A") {
    std::vector<INT> widths(last >= first ? last - first + 1 : 1);
    if (function == "GetCharWidthA") {
      GetCharWidthA(dc, first, last, widths.data());
    } else {
      GetCharWidth32A(dc, first, last, widths.data());
    }
  } else if (function == "GetCharABCWidthsA") {
    std::vector<ABC> widths(last >= first ? last - first + 1 : 1);
    GetCharABCWidthsA(dc, first, last, widths.data());
  } else {
    return false;
  }
  return true;
}

}  // namespace

// The narrow text calls the survey records, in a memory DC: `whole` calls FUNCTION once with TEXT (the code functions: the codes
// from its first character to its last; DrawTextA with -1 for the length),
// `each` once per character as the Shift-JIS lead-byte rule cuts TEXT,
// `glyphs` once with TEXT as glyph indices (ExtTextOutA, GetGlyphOutlineA).
GAME_COMMAND(CmdNarrowText, "narrowtext",
             "narrowtext whole|each|glyphs FUNCTION TEXT  (narrow text calls, TEXT as bytes)") {
  if (args.size() != 3 || (args[0] != "whole" && args[0] != "each" && args[0] != "glyphs")) {
    return false;
  }
  const std::vector<std::string> characters = ShiftJisCharacters(args[2]);
  if (characters.empty()) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  // A stock font: a font of its own would be one more font request in the survey.
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  bool known = true;
  size_t calls = 0;
  if (args[0] == "each") {
    for (const std::string& c : characters) {
      known = CallNarrowText(dc, args[1], c, CodeOf(c), CodeOf(c), false);
      if (!known) break;
      ++calls;
    }
  } else {
    known = CallNarrowText(dc, args[1], args[2], CodeOf(characters.front()),
                           CodeOf(characters.back()), args[0] == "glyphs");
    calls = 1;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  if (!known) return false;
  game::Print("narrowtext " + args[0] + " " + args[1] + ": " + std::to_string(calls) +
              (calls == 1 ? " call" : " calls"));
  return true;
}

// A conversion as games make it: the size first, then the text. In the
// game's own import table, where the survey counts conversions from Shift-JIS.
GAME_COMMAND(CmdWiden, "widen", "widen CODEPAGE TEXT  (MultiByteToWideChar of TEXT's bytes)") {
  int64_t codePage = 0;
  if (args.size() != 2 || !game::ParseInt(args[0], &codePage)) return false;
  const std::string& bytes = args[1];
  const UINT page = static_cast<UINT>(codePage);
  const int units =
      MultiByteToWideChar(page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(units > 0 ? units : 0, L'\0');
  if (units > 0) {
    MultiByteToWideChar(page, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0], units);
  }
  game::Print("widen " + args[0] + ": " + game::Utf8(wide));
  return true;
}
