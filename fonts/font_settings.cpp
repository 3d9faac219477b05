/*
 * Reads the FONT and ConditCHANGEFONT sections of hook.ini, plus TEXT/TUNNEL, into plain structs,
 * converting each face name once into every encoding the hooks and the log use. FontViewOf caches
 * the view built for the last snapshot, so repeated calls on an unchanged file share one FontView.
 */
#include "fonts/font_settings.h"

#include <mutex>

#include "encoding/code_pages.h"
#include "settings/hook_ini_schema.h"
#include "settings/ini_settings.h"

namespace {

constexpr char kFont[] = "FONT";
constexpr char kConditions[] = "ConditCHANGEFONT";

// Every key is looked up through its HookIniRow, the same schema entries that give the struct
// defaults in the header.
int32_t Number(const IniSettings& t, const char* section, const char* key) {
  return ReadNumber(t, HookIniRow(section, key));
}

std::string Text(const IniSettings& t, const char* section, const char* key) {
  return ReadText(t, HookIniRow(section, key));
}

}  // namespace

FontConditions ReadFontConditions(const IniSettings& t) {
  FontConditions c;
  c.height = Number(t, kConditions, "CHEIGHT");
  c.height2 = Number(t, kConditions, "CHEIGHT2");
  c.height3 = Number(t, kConditions, "CHEIGHT3");
  c.weight = Number(t, kConditions, "CWEIGHT");
  c.width = Number(t, kConditions, "CWIDTH");
  c.notHeight = Number(t, kConditions, "NCHEIGHT");
  c.notWeight = Number(t, kConditions, "NCWEIGHT");
  c.notWidth = Number(t, kConditions, "NCWIDTH");
  // FONTNAME is written in GBK; converting it gives the code page 932 bytes that narrow Shift-JIS
  // requests are compared against.
  c.wanted = GbkToCodePage(Text(t, kConditions, "FONTNAME").c_str(), kCodePageShiftJis);
  c.excluded =
      GbkToCodePage(Text(t, kConditions, "NFONTNAME").c_str(), kCodePageShiftJis);
  // The wide forms are read from the converted 932 bytes, not from the GBK text.
  c.wantedWide = ShiftJisToWide(c.wanted.data(), c.wanted.size());
  c.excludedWide = ShiftJisToWide(c.excluded.data(), c.excluded.size());
  c.wantedLogText = CodePageToUtf8(c.wanted, kCodePageShiftJis);
  c.wantedWideLogText = WideToUtf8(c.wantedWide);
  return c;
}

FontSettings ReadFontSettings(const IniSettings& t) {
  FontSettings s;
  s.printInfo = ReadSwitch(t, HookIniRow(kFont, "PRINTINFO"));
  s.conditional = ReadSwitch(t, HookIniRow(kFont, "ConditCHANGEFONT"));
  s.changeFace = ReadSwitch(t, HookIniRow(kFont, "CHANGEFONT"));
  s.changeCharset = ReadSwitch(t, HookIniRow(kFont, "CHANGECHARSET"));
  s.tunnel = ReadSwitch(t, HookIniRow("TEXT", "TUNNEL"));
  s.faceName = Text(t, kFont, "FONTNAME");
  // The log text reads faceName as GBK, while faceWide reads the very same bytes as Shift-JIS, so
  // the two may name different characters.
  s.faceLogText = CodePageToUtf8(s.faceName, kCodePageGbk);
  s.faceWide = ShiftJisToWide(s.faceName.data(), s.faceName.size());
  s.faceWideLogText = WideToUtf8(s.faceWide);
  s.heightScale = Number(t, kFont, "HeightScaleFactor");
  s.widthScale = Number(t, kFont, "WidthScaleFactor");
  s.scaleFactor = Number(t, kFont, "ScaleFactor");
  // ReadNumberIfSet leaves the optional empty when the key is absent, which Rewrite later uses to
  // keep the caller's value.
  s.weight = ReadNumberIfSet(t, HookIniRow(kFont, "cWeight"));
  s.escapement = ReadNumberIfSet(t, HookIniRow(kFont, "rotate"));
  return s;
}

// The lock covers only the cache check and the store; the view is built outside it, so two threads
// that miss at once each build a view and the last to store stays cached.
std::shared_ptr<const FontView> FontViewOf(const HookIniSnapshot& snapshot) {
  static std::mutex lock;
  static HookIniSnapshot lastSnapshot;  // kept alive, so its address names it alone
  static std::shared_ptr<const FontView> lastView;
  {
    std::lock_guard<std::mutex> hold(lock);
    // lastView is tested too, so a first call whose snapshot equals the default-constructed
    // lastSnapshot still builds a view.
    if (lastView && snapshot == lastSnapshot) return lastView;
  }
  // For a null snapshot the table is empty, so every field then keeps its default.
  const IniSettings& table = SettingsOf(snapshot);
  auto view = std::make_shared<const FontView>(
      FontView{ReadFontSettings(table), ReadFontConditions(table)});
  // Replacing the cached pair leaves any view handed out earlier valid, since callers hold it by
  // shared_ptr.
  std::lock_guard<std::mutex> hold(lock);
  lastSnapshot = snapshot;
  lastView = view;
  return view;
}
