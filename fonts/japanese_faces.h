#pragma once
// The Japanese faces that games look for before they draw. Windows outside
// Japan lacks them unless its Japanese fonts are installed, and a game that
// enumerates its face first then falls back, offers nothing or stops, before
// any CreateFont the font hooks could change. With CHANGEFONT=1 the
// enumeration hooks report each face the system lacks as present, with
// SHIFTJIS_CHARSET and the metrics of the changed face that a CreateFont of it
// gets. No platform code here: the Windows side is font_enumeration_win.cpp.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct FontSettings;
struct FontView;

constexpr uint32_t kShiftJisCharset = 128;  // SHIFTJIS_CHARSET
constexpr uint32_t kDefaultCharset = 1;     // DEFAULT_CHARSET: every character set

// The one table of reported faces, in the order they are reported: the
// Japanese names, the English names of the same faces, then the "@" vertical
// form of each.
const std::vector<std::u16string>& ReportedJapaneseFaces();

// The table's spelling of `face` when the table holds it (compared as GDI
// compares faces: ASCII letters in any case); none otherwise.
std::optional<std::u16string> ReportedJapaneseFace(const std::u16string& face);

// One enumeration as the game asked for it.
struct FaceEnumeration {
  std::u16string face;      // empty (or null): every face
  bool hasCharset = false;  // EnumFontFamiliesEx names one; the older calls take every one
  uint32_t charset = kDefaultCharset;
};

// Whether the enumeration hooks add faces at all: CHANGEFONT=1, so that a
// CreateFont of the face gets the changed face.
bool ReportsJapaneseFaces(const FontSettings& font);

// Whether a CreateFont of `face` gets the changed face: CHANGEFONT=1 and,
// with ConditCHANGEFONT=1, the condition's face tests pass. Its size tests
// cannot be known before the game makes its font, so they keep no face out.
bool CreateFontChangesFace(const FontView& view, const std::u16string& face);

// The faces to add after the system's own, in table order: only for every
// character set or SHIFTJIS_CHARSET; the asked face when the table holds it
// and the system did not report it; for every face, each face of the table
// the system did not report. `systemFaces` are the faces the system reported.
std::vector<std::u16string> JapaneseFacesToAdd(const FaceEnumeration& request,
                                               const std::vector<std::u16string>& systemFaces);

// The system's part of one enumeration, the game's callback wrapped.
struct SystemEnumeration {
  int result = 0;        // what the system's call returned
  bool stopped = false;  // the game's callback returned 0: nothing more may follow
  std::vector<std::u16string> faces;  // every face the system reported
};

// One whole enumeration: the system's faces first, then each added face
// that a CreateFont changes and the platform can report (`reportFace` calls
// the game's callback and gives its result; none when the face cannot be
// reported), until the game's callback stops it. Returns what the API
// returns: the system's result, or that of the last callback of an added face.
int EnumerateWithJapaneseFaces(const FaceEnumeration& request, const FontView& view,
                               const std::function<SystemEnumeration()>& system,
                               const std::function<std::optional<int>(const std::u16string&)>&
                                   reportFace);

// Where an enumeration hook is entered from inside the system's own work
// (Wine's EnumFontFamiliesW calls EnumFontFamiliesExW; the metrics of the
// changed face come from one more enumeration), it passes the call through.
// The game's callback runs outside the guard: a game that enumerates again
// in it, or creates its font there, is served as at the top.
class FontEnumerationGuard {
 public:
  FontEnumerationGuard();
  ~FontEnumerationGuard();
  FontEnumerationGuard(const FontEnumerationGuard&) = delete;
  FontEnumerationGuard& operator=(const FontEnumerationGuard&) = delete;
  bool Outermost() const { return outermost_; }

  // Leaves the guard for the game's callback, and takes it again after.
  class GameCallback {
   public:
    GameCallback();
    ~GameCallback();
    GameCallback(const GameCallback&) = delete;
    GameCallback& operator=(const GameCallback&) = delete;

   private:
    bool wasInside_;
  };

 private:
  bool outermost_;
};
