#pragma once
// What the parameter hooks (CreateFontA / CreateFontW) pass to the system for
// one request under the settings of section FONT, without Windows.
//
// Use: load hook.ini into a table, build a FontRequest from the fourteen
// arguments, call RewriteFontRequest with a loader for the match test's own
// table, write decision.log, then call the saved entry with
// decision.request and decision.Face() (or the caller's arguments when
// decision.changed is false).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fonts/font_conditions.h"
#include "fonts/font_log.h"
#include "settings/hook_ini_schema.h"

class IniSettings;

// The fourteen parameters of one call, in the system functions' order.
template <class Char>
struct BasicFontRequest {
  int32_t cHeight = 0;
  int32_t cWidth = 0;
  int32_t cEscapement = 0;
  int32_t cOrientation = 0;
  int32_t cWeight = 0;
  uint32_t bItalic = 0;
  uint32_t bUnderline = 0;
  uint32_t bStrikeOut = 0;
  uint32_t iCharSet = 0;
  uint32_t iOutPrecision = 0;
  uint32_t iClipPrecision = 0;
  uint32_t iQuality = 0;
  uint32_t iPitchAndFamily = 0;
  const Char* pszFaceName = nullptr;  // may be null
};

using FontRequest = BasicFontRequest<char>;        // CreateFontA: narrow face
using FontRequestW = BasicFontRequest<char16_t>;   // CreateFontW: UTF-16 face

// A replaced face holds at most this many bytes (narrow) or units (wide).
constexpr size_t kRequestFaceMax = kParameterFaceLimit;

template <class Char>
struct BasicFontDecision {
  // false: the no-change verdict; the caller's arguments go on as received.
  bool changed = false;
  ConditionVerdict condition = ConditionVerdict::NotAsked;
  // With `changed`: the arguments to pass on. Its face still points at the
  // caller's face; pass Face(), which is the replaced one when there is one.
  BasicFontRequest<Char> request;
  std::optional<std::basic_string<Char>> replacedFace;  // cut to kRequestFaceMax
  FontLog log;  // every line of the decision, in order
  // With `changed`: the font gets kTunnelCharSet, so the text hooks must
  // read its bytes in the character set the game asked for.
  bool readsForGame = false;

  // Valid as long as this decision lives.
  const Char* Face() const {
    return replacedFace ? replacedFace->c_str() : request.pszFaceName;
  }
};

using FontDecision = BasicFontDecision<char>;
using FontDecisionW = BasicFontDecision<char16_t>;

// `settings` is the hook's own table of this call; `readConditions` fills the
// table of the match test and is called only when FONT/ConditCHANGEFONT is 1.
// `ansiCodePage`: the game's, which its narrow face is written in (the log shows it).
FontDecision RewriteFontRequest(const FontRequest& request, const IniSettings& settings,
                                const SettingsSource& readConditions, unsigned ansiCodePage);
FontDecisionW RewriteFontRequest(const FontRequestW& request, const IniSettings& settings,
                                 const SettingsSource& readConditions);
// The same on the values read out of one snapshot (FontViewOf), for the
// hooks: the match test reads that snapshot too.
FontDecision RewriteFontRequest(const FontRequest& request, const FontView& view,
                                unsigned ansiCodePage);
FontDecisionW RewriteFontRequest(const FontRequestW& request, const FontView& view);

// The line logged after creation: the font's face as the system holds it,
// the character set it got, and the face GDI selects for it (another than
// the font's when the system lacks that face or passed it over for the
// character set).
void AppendCreatedFace(FontLog* log, const std::u16string& face, uint32_t charset,
                       const std::u16string& selected);
