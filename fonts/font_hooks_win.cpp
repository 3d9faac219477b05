/*
 * Hooks CreateFontA/W and CreateFontIndirectA/W, and loads the patch's private font. Each hook
 * takes a FontHookGuard first and passes nested or null calls to its saved entry. Otherwise it
 * reads hook.ini, asks the shared decision and writes the decision's log lines. It then creates
 * the font from the caller's arguments or the rewritten ones. Each handle made past the guard is
 * either remembered or forgotten in the changed-font table, so no stale entry survives handle
 * reuse. The two record hooks each keep a lasting settings table across calls.
 */
#include "fonts/font_hooks_win.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>

#include "fonts/font_fields.h"
#include "fonts/font_hook_guard.h"
#include "fonts/parameter_request.h"
#include "fonts/record_request.h"
#include "fonts/private_font.h"
#include "encoding/code_pages.h"
#include "settings/hook_ini.h"
#include "settings/ini_settings.h"
#include "core/changed_fonts.h"
#include "core/log.h"

// The shell around the font decisions: take the call, load the settings, ask
// the decision, write its lines, call the saved entry with the caller's
// arguments or the rewritten ones, and return what it returns.

static_assert(sizeof(LOGFONTA) == sizeof(LogFontA), "LOGFONTA layout");
// These layouts let the hooks memcpy a system record into the decision's record type and back, and
// reinterpret WCHAR text as char16_t.
static_assert(sizeof(LOGFONTW) == sizeof(LogFontW), "LOGFONTW layout");
static_assert(offsetof(LOGFONTA, lfFaceName) == offsetof(LogFontA, lfFaceName), "face offset");
static_assert(offsetof(LOGFONTW, lfFaceName) == offsetof(LogFontW, lfFaceName), "face offset");
static_assert(sizeof(WCHAR) == sizeof(char16_t), "UTF-16 units");

namespace {

// Copies the arguments one to one. The face pointer is kept, not its text, so the request lives no
// longer than the caller's string.
template <class Char>
BasicFontRequest<Char> MakeRequest(int cHeight, int cWidth, int cEscapement, int cOrientation,
                                   int cWeight, DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut,
                                   DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                                   DWORD iQuality, DWORD iPitchAndFamily, const Char* face) {
  BasicFontRequest<Char> r;
  r.cHeight = cHeight;
  r.cWidth = cWidth;
  r.cEscapement = cEscapement;
  r.cOrientation = cOrientation;
  r.cWeight = cWeight;
  r.bItalic = bItalic;
  r.bUnderline = bUnderline;
  r.bStrikeOut = bStrikeOut;
  r.iCharSet = iCharSet;
  r.iOutPrecision = iOutPrecision;
  r.iClipPrecision = iClipPrecision;
  r.iQuality = iQuality;
  r.iPitchAndFamily = iPitchAndFamily;
  r.pszFaceName = face;
  return r;
}

const char16_t* AsChar16(LPCWSTR text) { return reinterpret_cast<const char16_t*>(text); }
LPCWSTR AsLpcwstr(const char16_t* text) { return reinterpret_cast<LPCWSTR>(text); }

// "The font is ... now.", then the character set and the face GDI selects for the font made:
// another face than the font's shows that the font mapper passed it over.
void LogCreatedFace(HFONT font, DWORD charset) {
  // A failed creation, or a handle GetObjectW cannot read, writes nothing.
  if (!font) return;
  LOGFONTW created = {};
  if (GetObjectW(font, sizeof created, &created) == 0) return;
  WCHAR selected[LF_FACESIZE] = {};
  // Selecting the font into a memory DC makes GDI report the face it actually chose. The previous
  // object goes back before the DC is deleted. Without a DC, the selected face is logged as empty.
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc) {
    const HGDIOBJ before = SelectObject(dc, font);
    GetTextFaceW(dc, LF_FACESIZE, selected);
    SelectObject(dc, before);
    DeleteDC(dc);
  }
  FontLog log;
  AppendCreatedFace(&log, FaceFieldText(AsChar16(created.lfFaceName), LF_FACESIZE), charset,
                    FaceFieldText(AsChar16(selected), LF_FACESIZE));
  WriteFontLog(log);
}

// A font the tunnel gave another character set is read for the game by the
// text hooks; any other font the hooks saw made must not keep an old entry
// of a handle the system reuses.
void NoteFont(HFONT font, bool readsForGame, DWORD askedCharset) {
  // The caller's character set is remembered with the handle, cut to the byte that lfCharSet
  // holds.
  if (readsForGame) {
    RememberChangedFont(font, static_cast<uint8_t>(askedCharset));
  } else {
    ForgetChangedFont(font);
  }
}

}  // namespace

// The saved entries: the system function until its hook is attached, then
// the trampoline that runs it unchanged.
decltype(&CreateFontA) TrueCreateFontA = CreateFontA;

HFONT WINAPI HookCreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation,
                             int cWeight, DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut,
                             DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                             DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName) {
  // A request nested in this one on the same thread, or made inside a hook.ini load, skips the
  // decision.
  FontHookGuard guard;
  if (!guard.Outermost()) {
    return TrueCreateFontA(cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic,
                           bUnderline, bStrikeOut, iCharSet, iOutPrecision, iClipPrecision,
                           iQuality, iPitchAndFamily, pszFaceName);
  }
  const HookIniSnapshot settings = ReadHookIni();
  // The narrow decision also gets the ANSI code page; the wide one does not take it.
  const FontDecision d = RewriteFontRequest(
      MakeRequest(cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic, bUnderline,
                  bStrikeOut, iCharSet, iOutPrecision, iClipPrecision, iQuality, iPitchAndFamily,
                  pszFaceName),
      *FontViewOf(settings), GetACP());
  // The log is written before the font is made, changed or not.
  WriteFontLog(d.log);
  if (!d.changed) {
    const HFONT font =
        TrueCreateFontA(cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic, bUnderline,
                        bStrikeOut, iCharSet, iOutPrecision, iClipPrecision, iQuality,
                        iPitchAndFamily, pszFaceName);
    // An unchanged font still clears any entry its handle left, since the system reuses handles.
    ForgetChangedFont(font);
    return font;
  }
  const FontRequest& r = d.request;
  // Every argument comes from the rewritten request, except the face, which comes from d.Face().
  const HFONT font = TrueCreateFontA(r.cHeight, r.cWidth, r.cEscapement, r.cOrientation,
                                     r.cWeight, r.bItalic, r.bUnderline, r.bStrikeOut, r.iCharSet,
                                     r.iOutPrecision, r.iClipPrecision, r.iQuality,
                                     r.iPitchAndFamily, d.Face());
  // NoteFont gets the caller's own iCharSet, while LogCreatedFace gets the rewritten one.
  NoteFont(font, d.readsForGame, iCharSet);
  LogCreatedFace(font, r.iCharSet);
  return font;
}

decltype(&CreateFontW) TrueCreateFontW = CreateFontW;

HFONT WINAPI HookCreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation,
                             int cWeight, DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut,
                             DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                             DWORD iQuality, DWORD iPitchAndFamily, LPCWSTR pszFaceName) {
  FontHookGuard guard;
  if (!guard.Outermost()) {
    return TrueCreateFontW(cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic,
                           bUnderline, bStrikeOut, iCharSet, iOutPrecision, iClipPrecision,
                           iQuality, iPitchAndFamily, pszFaceName);
  }
  const HookIniSnapshot settings = ReadHookIni();
  const FontDecisionW d = RewriteFontRequest(
      MakeRequest(cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic, bUnderline,
                  bStrikeOut, iCharSet, iOutPrecision, iClipPrecision, iQuality, iPitchAndFamily,
                  AsChar16(pszFaceName)),
      *FontViewOf(settings));
  WriteFontLog(d.log);
  if (!d.changed) {
    const HFONT font =
        TrueCreateFontW(cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic, bUnderline,
                        bStrikeOut, iCharSet, iOutPrecision, iClipPrecision, iQuality,
                        iPitchAndFamily, pszFaceName);
    ForgetChangedFont(font);
    return font;
  }
  const FontRequestW& r = d.request;
  const HFONT font = TrueCreateFontW(r.cHeight, r.cWidth, r.cEscapement, r.cOrientation,
                                     r.cWeight, r.bItalic, r.bUnderline, r.bStrikeOut, r.iCharSet,
                                     r.iOutPrecision, r.iClipPrecision, r.iQuality,
                                     r.iPitchAndFamily, AsLpcwstr(d.Face()));
  NoteFont(font, d.readsForGame, iCharSet);
  LogCreatedFace(font, r.iCharSet);
  return font;
}

// Each record hook's lasting settings table, with the lock that guards it.
namespace {
// Each table is passed by address to its hook's decision, so what the decision keeps lasts across
// calls.
RecordHookTable IndirectFontSettingsA;
RecordHookTable IndirectFontSettingsW;
}  // namespace

decltype(&CreateFontIndirectA) TrueCreateFontIndirectA = CreateFontIndirectA;

HFONT WINAPI HookCreateFontIndirectA(const LOGFONTA* lplf) {
  FontHookGuard guard;
  // A null record is handed on as it came.
  if (!lplf || !guard.Outermost()) return TrueCreateFontIndirectA(lplf);
  LogFontA record;
  // The caller's record is only read. A rewritten record goes to the system as a local copy.
  std::memcpy(&record, lplf, sizeof record);
  const LogFontDecisionA d =
      DecideCreateFontIndirect(&IndirectFontSettingsA, record, ReadHookIni, GetACP());
  WriteFontLog(d.log);
  if (!d.changed) {
    // Unchanged: the caller's own pointer is passed on.
    const HFONT font = TrueCreateFontIndirectA(lplf);
    ForgetChangedFont(font);
    return font;
  }
  LOGFONTA copy;
  std::memcpy(&copy, &d.record, sizeof copy);
  const HFONT font = TrueCreateFontIndirectA(&copy);
  // lplf->lfCharSet is the character set the game asked for, not the rewritten one.
  NoteFont(font, d.readsForGame, lplf->lfCharSet);
  return font;
}

decltype(&CreateFontIndirectW) TrueCreateFontIndirectW = CreateFontIndirectW;

HFONT WINAPI HookCreateFontIndirectW(const LOGFONTW* lplf) {
  FontHookGuard guard;
  if (!lplf || !guard.Outermost()) return TrueCreateFontIndirectW(lplf);
  LogFontW record;
  std::memcpy(&record, lplf, sizeof record);
  const LogFontDecisionW d =
      DecideCreateFontIndirect(&IndirectFontSettingsW, record, ReadHookIni);
  WriteFontLog(d.log);
  if (!d.changed) {
    const HFONT font = TrueCreateFontIndirectW(lplf);
    ForgetChangedFont(font);
    return font;
  }
  LOGFONTW copy;
  std::memcpy(&copy, &d.record, sizeof copy);
  const HFONT font = TrueCreateFontIndirectW(&copy);
  NoteFont(font, d.readsForGame, lplf->lfCharSet);
  return font;
}

namespace {

std::wstring FullPath(const std::wstring& path) {
  // The first call returns the size including the ending zero, and the second the length without
  // it. A failure, or a result that no longer fits, falls back to the input path.
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD n = GetFullPathNameW(path.c_str(), size, &full[0], nullptr);
  full.resize(n < size ? n : 0);
  return full.empty() ? path : full;
}

std::wstring GameFolder() {
  // 32768 units cover the longest extended path. A failed or truncated read leaves an empty
  // string. With no backslash, rfind's npos plus one wraps to 0, so the folder is empty as well.
  std::wstring path(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
  path.resize(n < path.size() ? n : 0);
  return path.substr(0, path.rfind(L'\\') + 1);
}

// The name read as AddFontResourceExA read it: in the ANSI code page.
std::wstring AsAnsiReadsIt(const std::string& bytes) {
  // The byte length is given instead of -1, so the result carries no ending zero.
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                    nullptr, 0);
  std::wstring wide(n > 0 ? static_cast<size_t>(n) : 0, L'\0');
  if (n > 0) {
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0], n);
  }
  return wide;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  // Compares ordinally, ignoring case.
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

void LoadPrivateFont() {
  const std::string fileName = PrivateFontFileName(SettingsOf(ReadHookIni()));
  // FR_PRIVATE limits the font to this process.
  const int added = AddFontResourceExA(fileName.c_str(), FR_PRIVATE, nullptr);
  // A success, or a name TriesGameFolder rules out, logs the first try alone.
  if (added != 0 || !TriesGameFolder(fileName)) {
    LogText(PrivateFontLogLines(fileName, added));
    return;
  }
  // Started from another folder (a shortcut's "start in", a launcher): the
  // file that comes with the patch sits beside the game, as hook.ini does.
  const std::wstring name = AsAnsiReadsIt(fileName);
  const std::wstring inGameFolder = FullPath(GameFolder() + name);
  // FullPath(name) resolves against the current directory. Equal paths mean the first try already
  // looked in the game folder, so its failure is logged as it stands.
  if (SamePath(inGameFolder, FullPath(name))) {
    LogText(PrivateFontLogLines(fileName, added));
    return;
  }
  GameFolderTry retry;
  // The retry uses the wide call with the full path, so the folder's characters need not fit the
  // ANSI code page.
  retry.fontsAdded = AddFontResourceExW(inGameFolder.c_str(), FR_PRIVATE, nullptr);
  // The logged path is UTF-8, alongside the count the retry added.
  retry.path = WideToUtf8(std::u16string(inGameFolder.begin(), inGameFolder.end()));
  LogText(PrivateFontLogLines(fileName, added, &retry));
}
