// Window-title calls the basic commands cannot make: a null title or window
// name, child windows, windows of the game's own classes (registered narrow or
// wide), and the title as GetWindowTextA reads it back.

#include <windows.h>

#include <string>
#include <vector>

#include "game.h"

namespace {

// Accepts only the exact tokens "A" and "W"; anything else, including lowercase or an empty token,
// is a usage error and leaves *wide as the caller set it.
bool ParseForm(const std::string& text, bool* wide) {
  if (text != "A" && text != "W") return false;
  *wide = text == "W";
  return true;
}

// Reads the title through the wide call whatever form set it, so each command prints the text as
// UTF-8 converted from UTF-16. Titles over 1023 characters are cut, and the length printed is what
// GetWindowTextW returned, 0 for an empty title.
void PrintTitle(const char* command, HWND window) {
  wchar_t text[1024] = {};
  const int length = GetWindowTextW(window, text, 1024);
  game::PrintF("%s: title length %d \"%s\"", command, length, game::Utf8(text).c_str());
}

}  // namespace

GAME_COMMAND(CmdWindowNull, "windownull", "windownull A|W  (creates a window with a null name)") {
  bool wide = false;
  if (args.size() != 1 || !ParseForm(args[0], &wide)) return false;
  // Both forms pass a null window name to the predefined STATIC class, so only the form of the
  // call differs between A and W.
  HWND window = wide ? CreateWindowExW(0, L"STATIC", nullptr, WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                       100, nullptr, nullptr, nullptr, nullptr)
                     : CreateWindowExA(0, "STATIC", nullptr, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                       nullptr, nullptr, nullptr, nullptr);
  // A failed creation is a result, not a usage error: it prints the error and returns true, so the
  // script goes on.
  if (!window) {
    game::PrintF("windownull: NULL (error %lu)", GetLastError());
    return true;
  }
  // Only a created window becomes the one that settitlenull, childwindow and titlea then act on.
  game::CurrentWindow() = window;
  PrintTitle("windownull", window);
  return true;
}

GAME_COMMAND(CmdSetTitleNull, "settitlenull",
             "settitlenull A|W  (SetWindowText with a null text on the last window)") {
  bool wide = false;
  if (args.size() != 1 || !ParseForm(args[0], &wide)) return false;
  HWND window = game::CurrentWindow();
  if (!window) {
    game::Print("settitlenull: no window");
    return true;
  }
  // The returned BOOL is printed as it is, and the title read back afterwards shows what the null
  // text left.
  const BOOL ok = wide ? SetWindowTextW(window, nullptr) : SetWindowTextA(window, nullptr);
  game::PrintF("settitlenull: returned %s", ok ? "TRUE" : "FALSE");
  PrintTitle("settitlenull", window);
  return true;
}

namespace {
// The button that childwindow last created; childtext acts on it.
HWND g_lastChild = nullptr;
}

GAME_COMMAND(CmdChildWindow, "childwindow",
             "childwindow A|W NAME  (a button inside the last window, and its text)") {
  bool wide = false;
  if (args.size() != 2 || !ParseForm(args[0], &wide)) return false;
  HWND parent = game::CurrentWindow();
  if (!parent) {
    game::Print("childwindow: no window");
    return true;
  }
  const DWORD style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
  // For W the name is converted from UTF-8; for A its raw bytes go to the narrow call unchanged.
  HWND child = wide ? CreateWindowExW(0, L"BUTTON", game::Wide(args[1]).c_str(), style, 0, 0, 80,
                                      20, parent, nullptr, nullptr, nullptr)
                    : CreateWindowExA(0, "BUTTON", args[1].c_str(), style, 0, 0, 80, 20, parent,
                                      nullptr, nullptr, nullptr);
  if (!child) {
    game::PrintF("childwindow: NULL (error %lu)", GetLastError());
    return true;
  }
  // Set only on success, so a failed call keeps the previous child as the target of childtext.
  g_lastChild = child;
  PrintTitle("childwindow", child);
  return true;
}

GAME_COMMAND(CmdChildText, "childtext",
             "childtext A|W TEXT  (SetWindowText on the last child window, and its text)") {
  bool wide = false;
  if (args.size() != 2 || !ParseForm(args[0], &wide)) return false;
  if (!g_lastChild) {
    game::Print("childtext: no child window");
    return true;
  }
  // The result of SetWindowText is not printed; the title read back shows its effect.
  if (wide) {
    SetWindowTextW(g_lastChild, game::Wide(args[1]).c_str());
  } else {
    SetWindowTextA(g_lastChild, args[1].c_str());
  }
  PrintTitle("childtext", g_lastChild);
  return true;
}

namespace {

// A dialog as a game's resources hold one: a caption, an icon static named by
// resource number (0xFFFF, IDI_APPLICATION) and an OK button.
std::vector<WORD> IconDialogTemplate() {
  // The template is built as WORDs in order: the dialog header (style, extended style, control
  // count, x, y, cx, cy), menu, class and caption, then each item. A DWORD goes in as its low
  // word, then its high word.
  std::vector<WORD> t;
  auto dword = [&t](DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
  };
  auto text = [&t](const wchar_t* s) {
    for (; *s; ++s) t.push_back(*s);
    t.push_back(0);
  };
  // Each item must start on a DWORD boundary, and the template starts at the vector's data. An odd
  // WORD count means the next WORD would sit off that boundary, so one zero WORD is added.
  auto align = [&t] {
    if (t.size() % 2) t.push_back(0);
  };
  dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  dword(0);
  // This count must match the two items that follow.
  t.push_back(2);  // controls
  t.insert(t.end(), {0, 0, 120, 60});
  t.push_back(0);  // no menu
  t.push_back(0);  // default class
  text(L"Notice");
  // The header takes 11 WORDs and "Notice" with its terminator takes 7, so the count is 18: even,
  // and no padding is added.
  align();
  dword(WS_CHILD | WS_VISIBLE | SS_ICON);
  dword(0);
  t.insert(t.end(), {10, 10, 20, 20});
  t.push_back(100);  // id
  // 0xFFFF followed by a number names a predefined class by its atom: 0x0082 for the static here,
  // 0x0080 for the button below.
  t.insert(t.end(), {0xFFFF, 0x0082});  // STATIC
  t.insert(t.end(), {0xFFFF, 32512});   // the name: resource number IDI_APPLICATION
  // Zero bytes of creation data end the icon item, which brings the count to 32, so the following
  // align adds nothing.
  t.push_back(0);
  align();
  dword(WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON);
  dword(0);
  t.insert(t.end(), {60, 35, 50, 14});
  t.push_back(IDOK);
  t.insert(t.end(), {0xFFFF, 0x0080});  // BUTTON
  text(L"OK");
  // Zero bytes of creation data end the button item and the whole template.
  t.push_back(0);
  return t;
}

// Returns TRUE only for WM_INITDIALOG, which lets the dialog set its default focus. Every other
// message gets FALSE, so the dialog's default handling applies.
INT_PTR CALLBACK KeepDialog(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG;
}

// EnumChildWindows calls this once for each control. Returning TRUE keeps the enumeration going,
// and a class name over 63 characters is cut.
BOOL CALLBACK PrintControl(HWND control, LPARAM) {
  wchar_t className[64] = {};
  GetClassNameW(control, className, 64);
  // An icon static's name is its resource number, no text to show.
  if (SendMessageW(control, STM_GETICON, 0, 0) != 0) {
    game::PrintF("  control %d %s: shows an icon", GetDlgCtrlID(control),
                 game::Utf8(className).c_str());
    return TRUE;
  }
  wchar_t text[256] = {};
  GetWindowTextW(control, text, 256);
  game::PrintF("  control %d %s: \"%s\"", GetDlgCtrlID(control), game::Utf8(className).c_str(),
               game::Utf8(text).c_str());
  return TRUE;
}

}  // namespace

GAME_COMMAND(CmdIconDialog, "icondialog",
             "icondialog A|W  (a dialog with an icon static by resource number and an OK button)") {
  bool wide = false;
  if (args.size() != 1 || !ParseForm(args[0], &wide)) return false;
  const std::vector<WORD> dialog = IconDialogTemplate();
  // The template lives in the vector until the command returns, which is after the dialog has been
  // destroyed.
  const auto* templ = reinterpret_cast<const DLGTEMPLATE*>(dialog.data());
  // Both forms build the modeless dialog from the same wide template, with a null instance.
  HWND box = wide ? CreateDialogIndirectParamW(nullptr, templ, nullptr, KeepDialog, 0)
                  : CreateDialogIndirectParamA(nullptr, templ, nullptr, KeepDialog, 0);
  if (!box) {
    game::PrintF("icondialog: NULL (error %lu)", GetLastError());
    return true;
  }
  PrintTitle("icondialog", box);
  // The dialog's caption is printed first, then each control in enumeration order.
  EnumChildWindows(box, PrintControl, 0);
  // The dialog is destroyed before returning and never becomes the current window.
  DestroyWindow(box);
  return true;
}

namespace {

// Classes of the game's own: one registered narrow (RegisterClassA, so its
// procedure gets narrow messages, as most older games' main windows do), one
// wide.
const char kNarrowClass[] = "GameNarrowClass";
const wchar_t kWideClass[] = L"GameWideClass";

// Procedures of the game's own: the system's DefWindowProcA and W would count
// as its own class procedures, which answer in either form.
LRESULT CALLBACK NarrowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  return DefWindowProcA(window, message, w, l);
}

LRESULT CALLBACK WideProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  return DefWindowProcW(window, message, w, l);
}

bool RegisterGameClass(bool wide) {
  // These flags remember a successful registration for the rest of the process. A failed one
  // leaves its flag false, so the next classwindow tries again.
  static bool narrowDone = false, wideDone = false;
  bool& done = wide ? wideDone : narrowDone;
  if (done) return true;
  if (wide) {
    WNDCLASSW c = {};
    c.lpfnWndProc = WideProcedure;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = kWideClass;
    // RegisterClassW returns an atom, which is zero on failure. The caller reads GetLastError
    // right after.
    done = RegisterClassW(&c) != 0;
  } else {
    WNDCLASSA c = {};
    c.lpfnWndProc = NarrowProcedure;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = kNarrowClass;
    done = RegisterClassA(&c) != 0;
  }
  return done;
}

}  // namespace

GAME_COMMAND(CmdClassWindow, "classwindow",
             "classwindow A|W A|W TITLE  (a window of a class registered narrow or wide, created "
             "by CreateWindowExA or W; reads its title)") {
  bool wideClass = false, wideCall = false;
  if (args.size() != 3 || !ParseForm(args[0], &wideClass) || !ParseForm(args[1], &wideCall)) {
    return false;
  }
  if (!RegisterGameClass(wideClass)) {
    game::PrintF("classwindow: class not registered (error %lu)", GetLastError());
    return true;
  }
  // A class is found by either form of its name.
  const std::wstring className = wideClass ? kWideClass : game::Wide(kNarrowClass);
  HWND window =
      wideCall ? CreateWindowExW(0, className.c_str(), game::Wide(args[2]).c_str(),
                                 WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr)
               : CreateWindowExA(0, wideClass ? "GameWideClass" : kNarrowClass, args[2].c_str(),
                                 WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
  if (!window) {
    game::PrintF("classwindow: NULL (error %lu)", GetLastError());
    return true;
  }
  game::CurrentWindow() = window;
  // Printed before the title, so a script can match each title to the form of its window.
  game::PrintF("classwindow: unicode %s", IsWindowUnicode(window) ? "yes" : "no");
  PrintTitle("classwindow", window);
  return true;
}

GAME_COMMAND(CmdTitleA, "titlea",
             "titlea  (the last window's title as GetWindowTextA gives it, as bytes)") {
  if (!args.empty()) return false;
  HWND window = game::CurrentWindow();
  if (!window) {
    game::Print("titlea: no window");
    return true;
  }
  char text[1024] = {};
  // The title comes back as bytes in the system's narrow code page, printed raw, not converted to
  // UTF-8. The %s output stops at the first zero byte.
  const int length = GetWindowTextA(window, text, sizeof text);
  game::PrintF("titlea: length %d \"%s\"", length, text);
  return true;
}
