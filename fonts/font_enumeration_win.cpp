/*
 * Hooks the six font enumeration calls so a game that lists fonts is also shown Japanese faces.
 * Each hook passes nested calls and null arguments straight to its saved entry. Otherwise
 * Enumerate reads hook.ini and, unless ReportsJapaneseFaces holds, runs the system call unchanged.
 * When it holds, Forward wraps the game's callback, recording every face reported and whether the
 * game stopped. EnumerateWithJapaneseFaces then asks for each added face, built from the changed
 * face's own enumeration entry, renamed and marked Shift-JIS. The Wide and Narrow traits let one
 * body serve both character widths.
 */
#include "fonts/font_enumeration_win.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fonts/font_settings.h"
#include "fonts/japanese_faces.h"
#include "settings/hook_ini.h"

// The shell around the decision: the game's callback wrapped so the faces
// the system reports are seen and a stop is noticed, then each added face
// built from the changed face's own enumeration entry, renamed.

namespace {

// Copies up to the first zero unit, so `text` must end in one; WCHAR and char16_t are both 16-bit
// units on Windows.
std::u16string FromWide(const WCHAR* text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text));
}

std::u16string FromAnsi(const char* text) {
  // The first call only measures. With -1 the count includes the ending zero, so n of 1 is an
  // empty name and 0 a failed conversion, both returned as empty.
  const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 1) return std::u16string();
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], n);
  // Drops the ending zero the conversion wrote.
  return std::u16string(wide.begin(), wide.end() - 1);
}

// A face field holds at most LF_FACESIZE - 1 characters and its end.
std::u16string FaceField(const WCHAR* face) {
  // Reads at most LF_FACESIZE units, so a field lacking its zero stays inside the array. The
  // temporary string adds the zero FromWide needs.
  return FromWide(std::wstring(face, std::find(face, face + LF_FACESIZE, L'\0')).c_str());
}

std::u16string FaceField(const char* face) {
  return FromAnsi(std::string(face, std::find(face, face + LF_FACESIZE, '\0')).c_str());
}

// The narrow and the wide side, so one body serves both.
struct Wide {
  using LogFont = LOGFONTW;
  using EnumLogFont = ENUMLOGFONTEXW;
  using TextMetric = TEXTMETRICW;
  using NewTextMetric = NEWTEXTMETRICEXW;
  using Proc = FONTENUMPROCW;
  using Char = WCHAR;
  // Goes to the saved entry with no flags, so looking up the changed face does not pass through
  // the hook.
  static int SystemEnumeration(HDC dc, LogFont* request, Proc proc, LPARAM lParam) {
    return TrueEnumFontFamiliesExW(dc, request, proc, lParam, 0);
  }
  // The face CreateFontW gets: FONTNAME read as the wide font hook reads it.
  static std::optional<std::wstring> ChangedFace(const FontSettings& font) {
    // Widens each UTF-16 unit to a WCHAR. Unlike the narrow side, this always yields a value.
    return std::wstring(font.faceWide.begin(), font.faceWide.end());
  }
  static std::optional<std::wstring> Text(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
  }
};

struct Narrow {
  using LogFont = LOGFONTA;
  using EnumLogFont = ENUMLOGFONTEXA;
  using TextMetric = TEXTMETRICA;
  using NewTextMetric = NEWTEXTMETRICEXA;
  using Proc = FONTENUMPROCA;
  using Char = char;
  static int SystemEnumeration(HDC dc, LogFont* request, Proc proc, LPARAM lParam) {
    return TrueEnumFontFamiliesExA(dc, request, proc, lParam, 0);
  }
  // The face CreateFontA gets: FONTNAME's bytes as the narrow hook passes them.
  static std::optional<std::string> ChangedFace(const FontSettings& font) { return font.faceName; }
  // In the ANSI code page, or none when it cannot hold the name.
  static std::optional<std::string> Text(const std::u16string& text) {
    const std::wstring wide(text.begin(), text.end());
    BOOL lost = FALSE;
    // WC_NO_BEST_FIT_CHARS together with `lost` means a name holding any character the ANSI code
    // page lacks yields nullopt. The name is not reported with substituted characters.
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, nullptr, 0,
                                      nullptr, &lost);
    // n of 1 is the empty name; 0 is a failed conversion.
    if (n <= 1 || lost) return std::nullopt;
    std::string narrow(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, &narrow[0], n, nullptr,
                        &lost);
    // Drops the ending zero counted in n.
    narrow.pop_back();
    return narrow;
  }
};

template <class Text, class Char>
void CopyField(const Text& text, Char* field, size_t size) {
  // Room is kept for the zero: at most size - 1 units are copied and the rest of the field is
  // zero-filled. A 40-unit name in a 32-unit field keeps 31 units.
  const size_t n = std::min(text.size(), size - 1);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), field);
  std::fill(field + n, field + size, Char{});
}

// The changed face as the system enumerates it; its Shift-JIS entry when it
// has one.
template <class K>
struct ChangedFaceEntry {
  // Set once any entry has been taken; the other fields are copies of that entry.
  bool found = false;
  typename K::EnumLogFont logFont = {};
  typename K::NewTextMetric metric = {};
  DWORD type = 0;
};

template <class K>
int CALLBACK TakeChangedFace(const typename K::LogFont* logFont,
                             const typename K::TextMetric* metric, DWORD type, LPARAM context) {
  auto* entry = reinterpret_cast<ChangedFaceEntry<K>*>(context);
  // Once an entry is held, only a Shift-JIS entry replaces it. Until one arrives, the first entry
  // of any set is kept.
  if (entry->found && logFont->lfCharSet != SHIFTJIS_CHARSET) return 1;
  std::memcpy(&entry->logFont, logFont, sizeof entry->logFont);
  // Only a TrueType face comes with the larger NEWTEXTMETRICEX record.
  entry->metric = {};
  // A non-TrueType entry copies only TEXTMETRIC's size into the zeroed record, so the
  // NEWTEXTMETRICEX tail stays zero and no more is read than the smaller record holds.
  std::memcpy(&entry->metric, metric,
              type & TRUETYPE_FONTTYPE ? sizeof entry->metric : sizeof *metric);
  entry->type = type;
  entry->found = true;
  // Returning 0 ends the enumeration at the first Shift-JIS entry; any other set lets it go on
  // looking for one.
  return logFont->lfCharSet == SHIFTJIS_CHARSET ? 0 : 1;
}

template <class K>
ChangedFaceEntry<K> FindChangedFace(HDC dc, const FontSettings& font) {
  ChangedFaceEntry<K> entry;
  const auto face = K::ChangedFace(font);
  // With no changed face set, `found` stays false and every added face is skipped.
  if (!face || face->empty()) return entry;
  typename K::LogFont request = {};
  // DEFAULT_CHARSET asks for the face in every character set, so TakeChangedFace can prefer its
  // Shift-JIS entry.
  request.lfCharSet = DEFAULT_CHARSET;
  CopyField(*face, request.lfFaceName, LF_FACESIZE);
  K::SystemEnumeration(dc, &request, TakeChangedFace<K>, reinterpret_cast<LPARAM>(&entry));
  return entry;
}

// The game's callback, seen on its way.
template <class K>
struct Forwarding {
  // The game's callback and context, passed on unchanged to every call Forward makes.
  typename K::Proc proc;
  LPARAM lParam;
  // The faces seen so far, in report order, including the one the game stopped on.
  std::vector<std::u16string> faces;
  bool stopped = false;
};

template <class K>
int CALLBACK Forward(const typename K::LogFont* logFont, const typename K::TextMetric* metric,
                     DWORD type, LPARAM context) {
  auto* forwarding = reinterpret_cast<Forwarding<K>*>(context);
  // Records the face before the game sees it, so a face the game stops on is still counted as
  // reported.
  forwarding->faces.push_back(FaceField(logFont->lfFaceName));
  int answer;
  {
    // The GameCallback object spans only the game's own call; it ends with the block, before
    // `stopped` is set.
    FontEnumerationGuard::GameCallback callback;
    answer = forwarding->proc(logFont, metric, type, forwarding->lParam);
  }
  // Zero is the enumeration API's stop answer. It goes back to the system and is noted for
  // EnumerateWithJapaneseFaces.
  if (answer == 0) forwarding->stopped = true;
  return answer;
}

// One enumeration of the game's. `system` runs the system's call with the
// callback and context it is given.
template <class K, class System>
int Enumerate(HDC dc, const FaceEnumeration& request, typename K::Proc proc, LPARAM lParam,
              System system) {
  // Settings are read once per enumeration, not once per face.
  const HookIniSnapshot settings = ReadHookIni();
  const std::shared_ptr<const FontView> view = FontViewOf(settings);
  const FontSettings& font = view->font;
  // Without the Japanese faces, the game's callback goes straight to the system and nothing is
  // recorded.
  if (!ReportsJapaneseFaces(font)) return system(proc, lParam);
  Forwarding<K> forwarding{proc, lParam, {}, false};
  std::optional<ChangedFaceEntry<K>> changed;
  // The first lambda runs the system enumeration through Forward and returns its result, stop flag
  // and faces. The second reports one added face and returns the game's answer, or nullopt when
  // the face cannot be reported.
  return EnumerateWithJapaneseFaces(
      request, *view,
      [&] {
        SystemEnumeration pass;
        pass.result = system(Forward<K>, reinterpret_cast<LPARAM>(&forwarding));
        pass.stopped = forwarding.stopped;
        pass.faces = std::move(forwarding.faces);
        return pass;
      },
      [&](const std::u16string& face) -> std::optional<int> {
        // The changed face is looked up lazily, once per enumeration and only if some face is
        // added. `changed` also holds a not-found result, so the lookup is never repeated.
        if (!changed) changed = FindChangedFace<K>(dc, font);
        const auto name = K::Text(face);
        // Nothing is reported when the changed face was not found, or, on the narrow side, when
        // the name does not fit the ANSI code page.
        if (!changed->found || !name) return std::nullopt;
        // These are copies, so the changed face's metrics and font type carry over while the held
        // entry stays intact for the next face.
        typename K::EnumLogFont logFont = changed->logFont;
        typename K::NewTextMetric metric = changed->metric;
        CopyField(*name, logFont.elfLogFont.lfFaceName, LF_FACESIZE);
        CopyField(*name, logFont.elfFullName, LF_FULLFACESIZE);
        CopyField(std::string("Japanese"), logFont.elfScript, LF_FACESIZE);
        logFont.elfLogFont.lfCharSet = SHIFTJIS_CHARSET;
        metric.ntmTm.tmCharSet = SHIFTJIS_CHARSET;
        // The OR keeps the face's other code page bits.
        metric.ntmFontSig.fsCsb[0] |= 1u << 17;  // code page 932
        FontEnumerationGuard::GameCallback callback;
        // The extended records are passed where the plain ones are expected. Each begins with the
        // LOGFONT or TEXTMETRIC fields, as in the system's own callbacks.
        return proc(reinterpret_cast<const typename K::LogFont*>(&logFont),
                    reinterpret_cast<const typename K::TextMetric*>(&metric), changed->type,
                    lParam);
      });
}

FaceEnumeration RequestOf(const LOGFONTW& logFont) {
  // The Ex calls pass a record, so the request carries its face and character set; the `true`
  // field sets them apart from the older calls.
  return FaceEnumeration{FaceField(logFont.lfFaceName), true, logFont.lfCharSet};
}

FaceEnumeration RequestOf(const LOGFONTA& logFont) {
  return FaceEnumeration{FaceField(logFont.lfFaceName), true, logFont.lfCharSet};
}

// The older calls: a face name or none, every character set.
FaceEnumeration RequestOf(const WCHAR* face) {
  // A null name becomes the empty one, with the default character set.
  return FaceEnumeration{face ? FromWide(face) : std::u16string(), false, kDefaultCharset};
}

FaceEnumeration RequestOf(const char* face) {
  return FaceEnumeration{face ? FromAnsi(face) : std::u16string(), false, kDefaultCharset};
}

}  // namespace

// Starts as the system function; once the hook is attached it is the trampoline.
decltype(&EnumFontFamiliesExA) TrueEnumFontFamiliesExA = EnumFontFamiliesExA;

int WINAPI HookEnumFontFamiliesExA(HDC hdc, LPLOGFONTA lpLogfont, FONTENUMPROCA lpProc,
                                   LPARAM lParam, DWORD dwFlags) {
  FontEnumerationGuard guard;
  // Nested calls on this thread, a null record or a null callback go to the saved entry with the
  // caller's arguments.
  if (!guard.Outermost() || !lpLogfont || !lpProc) {
    return TrueEnumFontFamiliesExA(hdc, lpLogfont, lpProc, lParam, dwFlags);
  }
  return Enumerate<Narrow>(hdc, RequestOf(*lpLogfont), lpProc, lParam,
                           [&](FONTENUMPROCA proc, LPARAM context) {
                             return TrueEnumFontFamiliesExA(hdc, lpLogfont, proc, context, dwFlags);
                           });
}

decltype(&EnumFontFamiliesExW) TrueEnumFontFamiliesExW = EnumFontFamiliesExW;

int WINAPI HookEnumFontFamiliesExW(HDC hdc, LPLOGFONTW lpLogfont, FONTENUMPROCW lpProc,
                                   LPARAM lParam, DWORD dwFlags) {
  FontEnumerationGuard guard;
  if (!guard.Outermost() || !lpLogfont || !lpProc) {
    return TrueEnumFontFamiliesExW(hdc, lpLogfont, lpProc, lParam, dwFlags);
  }
  return Enumerate<Wide>(hdc, RequestOf(*lpLogfont), lpProc, lParam,
                         [&](FONTENUMPROCW proc, LPARAM context) {
                           return TrueEnumFontFamiliesExW(hdc, lpLogfont, proc, context, dwFlags);
                         });
}

decltype(&EnumFontFamiliesA) TrueEnumFontFamiliesA = EnumFontFamiliesA;

int WINAPI HookEnumFontFamiliesA(HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam) {
  FontEnumerationGuard guard;
  // A null face name still goes through the decision; only a null callback or a nested call is
  // passed straight through.
  if (!guard.Outermost() || !lpProc) return TrueEnumFontFamiliesA(hdc, lpLogfont, lpProc, lParam);
  return Enumerate<Narrow>(hdc, RequestOf(lpLogfont), lpProc, lParam,
                           [&](FONTENUMPROCA proc, LPARAM context) {
                             return TrueEnumFontFamiliesA(hdc, lpLogfont, proc, context);
                           });
}

decltype(&EnumFontFamiliesW) TrueEnumFontFamiliesW = EnumFontFamiliesW;

int WINAPI HookEnumFontFamiliesW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam) {
  FontEnumerationGuard guard;
  if (!guard.Outermost() || !lpProc) return TrueEnumFontFamiliesW(hdc, lpLogfont, lpProc, lParam);
  return Enumerate<Wide>(hdc, RequestOf(lpLogfont), lpProc, lParam,
                         [&](FONTENUMPROCW proc, LPARAM context) {
                           return TrueEnumFontFamiliesW(hdc, lpLogfont, proc, context);
                         });
}

decltype(&EnumFontsA) TrueEnumFontsA = EnumFontsA;

int WINAPI HookEnumFontsA(HDC hdc, LPCSTR lpLogfont, FONTENUMPROCA lpProc, LPARAM lParam) {
  FontEnumerationGuard guard;
  if (!guard.Outermost() || !lpProc) return TrueEnumFontsA(hdc, lpLogfont, lpProc, lParam);
  return Enumerate<Narrow>(hdc, RequestOf(lpLogfont), lpProc, lParam,
                           [&](FONTENUMPROCA proc, LPARAM context) {
                             return TrueEnumFontsA(hdc, lpLogfont, proc, context);
                           });
}

decltype(&EnumFontsW) TrueEnumFontsW = EnumFontsW;

int WINAPI HookEnumFontsW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam) {
  FontEnumerationGuard guard;
  if (!guard.Outermost() || !lpProc) return TrueEnumFontsW(hdc, lpLogfont, lpProc, lParam);
  return Enumerate<Wide>(hdc, RequestOf(lpLogfont), lpProc, lParam,
                         [&](FONTENUMPROCW proc, LPARAM context) {
                           return TrueEnumFontsW(hdc, lpLogfont, proc, context);
                         });
}
