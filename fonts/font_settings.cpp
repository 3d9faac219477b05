#include "fonts/font_settings.h"

#include <mutex>

#include "encoding/code_pages.h"
#include "settings/ini_settings.h"

namespace {

const char kFont[] = "FONT";
const char kConditions[] = "ConditCHANGEFONT";

std::optional<int32_t> OptionalInt(const IniSettings& table, const char* key) {
  const auto section = table.Sections().find(kFont);
  if (section == table.Sections().end()) return std::nullopt;
  const auto value = section->second.find(key);
  if (value == section->second.end()) return std::nullopt;
  return ReadLeadingInt(value->second);
}

}  // namespace

FontConditions ReadFontConditions(const IniSettings& t) {
  FontConditions c;
  c.height = t.GetInt(kConditions, "CHEIGHT", -1);
  c.height2 = t.GetInt(kConditions, "CHEIGHT2", -1);
  c.height3 = t.GetInt(kConditions, "CHEIGHT3", -1);
  c.weight = t.GetInt(kConditions, "CWEIGHT", -1);
  c.width = t.GetInt(kConditions, "CWIDTH", -1);
  c.notHeight = t.GetInt(kConditions, "NCHEIGHT", -1);
  c.notWeight = t.GetInt(kConditions, "NCWEIGHT", -1);
  c.notWidth = t.GetInt(kConditions, "NCWIDTH", -1);
  c.wanted = GbkToCodePage(t.GetString(kConditions, "FONTNAME", "-1").c_str(), kCodePageShiftJis);
  c.excluded =
      GbkToCodePage(t.GetString(kConditions, "NFONTNAME", "-1").c_str(), kCodePageShiftJis);
  c.wantedWide = ShiftJisToWide(c.wanted.data(), c.wanted.size());
  c.excludedWide = ShiftJisToWide(c.excluded.data(), c.excluded.size());
  c.wantedLogText = CodePageToUtf8(c.wanted, kCodePageShiftJis);
  c.wantedWideLogText = WideToUtf8(c.wantedWide);
  return c;
}

FontSettings ReadFontSettings(const IniSettings& t) {
  FontSettings s;
  s.printInfo = SwitchOn(t, kFont, "PRINTINFO");
  s.conditional = SwitchOn(t, kFont, "ConditCHANGEFONT");
  s.changeFace = SwitchOn(t, kFont, "CHANGEFONT");
  s.changeCharset = SwitchOn(t, kFont, "CHANGECHARSET");
  s.faceName = t.GetString(kFont, "FONTNAME", "");
  s.faceLogText = CodePageToUtf8(s.faceName, kCodePageGbk);
  s.faceWide = ShiftJisToWide(s.faceName.data(), s.faceName.size());
  s.faceWideLogText = WideToUtf8(s.faceWide);
  s.heightScale = t.GetInt(kFont, "HeightScaleFactor", 100);
  s.widthScale = t.GetInt(kFont, "WidthScaleFactor", 100);
  s.scaleFactor = t.GetInt(kFont, "ScaleFactor", 10);
  s.weight = OptionalInt(t, "cWeight");
  s.escapement = OptionalInt(t, "rotate");
  return s;
}

std::shared_ptr<const FontView> FontViewOf(const HookIniSnapshot& snapshot) {
  static std::mutex lock;
  static HookIniSnapshot lastSnapshot;  // kept alive, so its address names it alone
  static std::shared_ptr<const FontView> lastView;
  {
    std::lock_guard<std::mutex> hold(lock);
    if (lastView && snapshot == lastSnapshot) return lastView;
  }
  const IniSettings& table = SettingsOf(snapshot);
  auto view = std::make_shared<const FontView>(
      FontView{ReadFontSettings(table), ReadFontConditions(table)});
  std::lock_guard<std::mutex> hold(lock);
  lastSnapshot = snapshot;
  lastView = view;
  return view;
}
