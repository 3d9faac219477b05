// Commands of the inspector: it starts a real program (one nobody here wrote)
// through typeferry-launch.exe and looks at it from outside the process, the
// way a player would: its windows and their texts, its dialogs, the message
// boxes it raises, its exit code and the lines the library printed for it.
//
// The launched process writes its standard output and error to
// program-out.txt in the current folder; `mark NAME` adds a line of our own
// there, so the library's lines of one step can be told from the next.
//
// Lines on standard output are the checked results and hold nothing that
// changes from run to run; counts and window lists go to standard error, for
// reading a failure.

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game.h"

namespace {

using game::Print;
using game::Utf8;
using game::Wide;

const wchar_t kOutputFile[] = L"program-out.txt";

struct Program {
  HANDLE launcher = nullptr;  // typeferry-launch.exe, which ends with the program
  DWORD pid = 0;              // the program itself, the launcher's child
  HWND main = nullptr;        // the window `window` found
  HWND dialog = nullptr;      // the dialog `dialog` found
};

Program& Current() {
  static Program program;
  return program;
}

void Note(const std::string& line) {
  std::fprintf(stderr, "inspector: %s\n", line.c_str());
  std::fflush(stderr);
}

// An optional positive number of seconds at args[index].
bool Seconds(const game::Args& args, size_t index, int64_t fallback, int64_t* seconds) {
  *seconds = fallback;
  return args.size() <= index || (game::ParseInt(args[index], seconds) && *seconds > 0);
}

// Polls `ready` every 50 ms for up to `seconds` of an idle machine's time,
// so a busy machine lengthens every wait of the inspector.
template <class Test>
bool WaitFor(int64_t seconds, Test ready) {
  return game::WaitFor(seconds * 1000, ready);
}

// Sends a message to a window of the program and waits for the answer up to
// `seconds` of an idle machine's time, a second at a time.
bool Ask(HWND window, UINT message, WPARAM wparam, LPARAM lparam, int64_t seconds,
         DWORD_PTR* result) {
  bool answered = false;
  WaitFor(seconds, [&] {
    answered = SendMessageTimeoutW(window, message, wparam, lparam, SMTO_NORMAL, 1000, result) != 0;
    return answered || !IsWindow(window);
  });
  return answered;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

bool IsClass(HWND window, const wchar_t* name) { return _wcsicmp(ClassOf(window).c_str(), name) == 0; }

// The text the system keeps for a window of another process: no message is
// sent, so a program busy making a box cannot hold us up.
std::wstring TextOf(HWND window) {
  wchar_t text[4096] = {};
  GetWindowTextW(window, text, 4096);
  return text;
}

// What an edit control holds: it keeps its text itself, so it is asked.
std::wstring ContentOf(HWND window) {
  wchar_t text[4096] = {};
  DWORD_PTR length = 0;
  if (!Ask(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), 10, &length)) {
    return TextOf(window);
  }
  return text;
}

std::wstring ControlText(HWND control) {
  return IsClass(control, L"Edit") ? ContentOf(control) : TextOf(control);
}

// A window text as one printed line: CR and LF shown as \r and \n.
std::string Shown(const std::wstring& text) {
  std::string out;
  for (char c : Utf8(text)) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return "\"" + out + "\"";
}

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

struct TopWalk {
  DWORD pid;
  std::vector<HWND> found;
};

BOOL CALLBACK AddTopWindow(HWND window, LPARAM param) {
  auto* walk = reinterpret_cast<TopWalk*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == walk->pid && IsWindowVisible(window)) walk->found.push_back(window);
  return TRUE;
}

// Visible top-level windows of the program, in z-order.
std::vector<HWND> TopWindows() {
  TopWalk walk{Current().pid, {}};
  EnumWindows(AddTopWindow, reinterpret_cast<LPARAM>(&walk));
  return walk.found;
}

BOOL CALLBACK AddChild(HWND child, LPARAM param) {
  if (IsWindowVisible(child)) reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
  return TRUE;
}

// Every visible descendant of a window, in the order the system lists them.
std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> found;
  EnumChildWindows(parent, AddChild, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string WindowList() {
  std::string seen;
  for (HWND w : TopWindows()) seen += " " + Utf8(ClassOf(w)) + " " + Shown(TextOf(w));
  return seen.empty() ? " none" : seen;
}

// The library's box about a missing hook.ini: a message box whose text ends
// with " not found!".
std::wstring LibraryBoxText(HWND window) {
  if (ClassOf(window) != L"#32770") return L"";
  for (HWND child : Descendants(window)) {
    const std::wstring text = TextOf(child);
    if (IsClass(child, L"Static") && EndsWith(text, L" not found!")) return text;
  }
  return L"";
}

// Returns once the program's window thread takes messages again: idle, or
// waiting in a box or a dialog, so a box it was busy making is there now.
void Settle() {
  DWORD_PTR result = 0;
  Ask(Current().main, WM_NULL, 0, 0, 60, &result);
}

HWND WaitForLibraryBox(int64_t seconds) {
  Settle();
  HWND box = nullptr;
  WaitFor(seconds, [&] {
    for (HWND w : TopWindows()) {
      if (!LibraryBoxText(w).empty()) box = w;
    }
    return box != nullptr;
  });
  return box;
}

// Clicks control `id` of `window` the way the control itself reports a click.
void PostClick(HWND window, int id) {
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

bool CloseBox(HWND box) {
  PostClick(box, IDOK);
  return WaitFor(30, [&] { return !IsWindow(box); });
}

DWORD ChildOf(DWORD parent) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  DWORD child = 0;
  for (BOOL more = Process32FirstW(snap, &entry); more && !child; more = Process32NextW(snap, &entry)) {
    if (entry.th32ParentProcessID == parent) child = entry.th32ProcessID;
  }
  CloseHandle(snap);
  return child;
}

std::vector<std::string> OutputLines() {
  std::ifstream file("program-out.txt", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The program's lines of the step opened by `mark NAME`, up to the next mark.
std::vector<std::string> StepLines(const std::string& name) {
  std::vector<std::string> step;
  bool inside = false;
  for (const std::string& line : OutputLines()) {
    if (StartsWith(line, "=== ")) {
      inside = line == "=== " + name;
    } else if (inside) {
      step.push_back(line);
    }
  }
  return step;
}

// The line the library writes first for a font request when PRINTINFO=1:
// "CreateFontA info:", "CreateIndirectFontW info:" and the like.
bool IsFontRequest(const std::string& line) {
  return StartsWith(line, "Create") && line.size() > 6 &&
         line.compare(line.size() - 6, 6, " info:") == 0;
}

// The reads of hook.ini that a step's lines show. Every hook writes an entry
// line, but a creation hook reads the file only for a window that may get
// the title (a top-level one) and says nothing more in its wide form: so the
// reads are at least the text calls, the narrow creations that wrote their
// "change to" line and the font requests logged (PRINTINFO=1, ConditCHANGEFONT
// off), and at most these and every other creation.
struct Reads {
  int atLeast = 0;
  int atMost = 0;
};

Reads CountReads(const std::vector<std::string>& lines) {
  Reads reads;
  int maybe = 0, namedNarrow = 0;
  for (const std::string& line : lines) {
    if (IsFontRequest(line)) ++reads.atLeast;
    if (StartsWith(line, "change to ")) ++namedNarrow;
    // A title hook reads only for a top-level window, which its lines do
    // not tell: each may or may not have read.
    if (StartsWith(line, "HOOK CreateWindowEx") || StartsWith(line, "HOOK setWindowText")) {
      ++maybe;
    }
  }
  reads.atMost = reads.atLeast + maybe;
  reads.atLeast += namedNarrow;
  return reads;
}

std::string Quote(const std::string& arg) {
  return arg.find_first_of(" \t") == std::string::npos ? arg : "\"" + arg + "\"";
}

void Stop(const Program& p) {
  if (HANDLE h = p.pid ? OpenProcess(PROCESS_TERMINATE, FALSE, p.pid) : nullptr) {
    TerminateProcess(h, 1);
    CloseHandle(h);
  }
  if (p.launcher) TerminateProcess(p.launcher, 1);
}

// Lists the visible controls of a dialog: class, id, text; a picture static
// also says whether it holds its picture.
void PrintControls(HWND window) {
  for (HWND child : Descendants(window)) {
    std::string line = "  " + Utf8(ClassOf(child)) + " " + std::to_string(GetDlgCtrlID(child));
    const LONG kind = GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK;
    if (IsClass(child, L"Static") && (kind == SS_ICON || kind == SS_BITMAP)) {
      DWORD_PTR image = 0;
      Ask(child, STM_GETIMAGE, kind == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP, 0, 5, &image);
      line += image ? " picture" : " no picture";
    }
    Print(line + " " + Shown(ControlText(child)));
  }
}

}  // namespace

namespace {

// Starts the command line with its standard output and error appended to
// program-out.txt; false (after the error line) when it cannot start.
bool StartWithOutput(const game::Args& args, const char* command, PROCESS_INFORMATION* pi) {
  std::string commandLine;
  for (const std::string& arg : args) commandLine += (commandLine.empty() ? "" : " ") + Quote(arg);
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  // Appending handles: our marks and the program's lines land in order.
  HANDLE out = CreateFileW(kOutputFile, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                          OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = in;
  si.hStdOutput = out;
  si.hStdError = out;
  std::wstring line = Wide(commandLine);
  const BOOL started =
      CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, pi);
  CloseHandle(out);
  CloseHandle(in);
  if (!started) game::PrintF("%s: cannot start (error %lu)", command, GetLastError());
  if (started) CloseHandle(pi->hThread);
  return started != FALSE;
}

}  // namespace

GAME_COMMAND(CmdLaunch, "launch",
             "launch COMMANDLINE...  (starts it with its output in program-out.txt; its child is the program)") {
  if (args.empty()) return false;
  PROCESS_INFORMATION pi = {};
  if (!StartWithOutput(args, "launch", &pi)) return true;
  Program& p = Current();
  p = Program();
  p.launcher = pi.hProcess;
  WaitFor(60, [&] {
    p.pid = ChildOf(pi.dwProcessId);
    return p.pid != 0 || WaitForSingleObject(p.launcher, 0) == WAIT_OBJECT_0;
  });
  if (p.pid) {
    Print("launch: running");
  } else {
    DWORD code = 0;
    GetExitCodeProcess(p.launcher, &code);
    game::PrintF("launch: no program started (launcher exit %lu)", code);
  }
  return true;
}

// A program that loads TypeFerry itself (a proxy beside it) is started as
// it is: it is the program, and `wait` waits for it.
GAME_COMMAND(CmdOpen, "open",
             "open COMMANDLINE...  (starts the program itself with its output in program-out.txt)") {
  if (args.empty()) return false;
  PROCESS_INFORMATION pi = {};
  if (!StartWithOutput(args, "open", &pi)) return true;
  Program& p = Current();
  p = Program();
  p.launcher = pi.hProcess;
  p.pid = pi.dwProcessId;
  Print("open: running");
  return true;
}

// Whether the WINEDLLOVERRIDES that programs started from here inherit (the
// case's environment) is the entry typeferry-patch --proxy wrote into FILE.
// Wine reads the variable as a process starts, from the environment it was
// started with: one set from inside a process reaches no child.
GAME_COMMAND(CmdOverride, "override",
             "override FILE  (WINEDLLOVERRIDES is the entry the patcher wrote into FILE)") {
  if (args.size() != 1) return false;
  std::ifstream file(args[0], std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::string key = "WINEDLLOVERRIDES=";
  const size_t at = text.find(key);
  if (at == std::string::npos) {
    Print("override: none in " + args[0]);
    return true;
  }
  std::string entry = text.substr(at + key.size());
  entry = entry.substr(0, entry.find_first_of(" \r\n"));
  if (!entry.empty() && entry.back() == ',') entry.pop_back();
  wchar_t inherited[1024] = {};
  GetEnvironmentVariableW(L"WINEDLLOVERRIDES", inherited, 1024);
  if (Utf8(inherited) == entry) {
    Print("override: " + entry + ", as the patcher wrote");
  } else {
    Print("override: the patcher wrote " + entry + ", the environment has " + Utf8(inherited));
  }
  return true;
}

GAME_COMMAND(CmdWindow, "window", "window CLASS [SECONDS]  (waits for the program's top-level window of CLASS)") {
  int64_t seconds;
  if (args.empty() || !Seconds(args, 1, 30, &seconds)) return false;
  Program& p = Current();
  const std::wstring wanted = Wide(args[0]);
  p.main = nullptr;
  WaitFor(seconds, [&] {
    for (HWND w : TopWindows()) {
      if (ClassOf(w) == wanted) p.main = w;
    }
    return p.main != nullptr;
  });
  if (!p.main) Note("top-level windows:" + WindowList());
  Print("window " + args[0] + (p.main ? ": found" : ": not found"));
  return true;
}

GAME_COMMAND(CmdTitle, "title",
             "title EXPECTED [SECONDS]  (waits for the window's title to become EXPECTED; a final * matches any end)") {
  int64_t seconds;
  if (args.empty() || !Seconds(args, 1, 30, &seconds)) return false;
  const HWND main = Current().main;
  std::wstring expected = Wide(args[0]);
  const bool prefix = !expected.empty() && expected.back() == L'*';
  if (prefix) expected.pop_back();
  const bool matched = WaitFor(seconds, [&] {
    const std::wstring title = TextOf(main);
    return prefix ? title.compare(0, expected.size(), expected) == 0 : title == expected;
  });
  // A matched pattern prints as written: the rest of the title may differ
  // from run to run (winefile shows its inner window's name in brackets only
  // while that window is maximized).
  Print("title: " + (matched ? args[0] : Utf8(TextOf(main))));
  return true;
}

GAME_COMMAND(CmdChild, "child", "child CLASS [SECONDS]  (waits for a visible control of CLASS in the window)") {
  int64_t seconds;
  if (args.empty() || !Seconds(args, 1, 30, &seconds)) return false;
  const std::wstring wanted = Wide(args[0]);
  const bool found = WaitFor(seconds, [&] {
    for (HWND child : Descendants(Current().main)) {
      if (ClassOf(child) == wanted) return true;
    }
    return false;
  });
  Print("child " + args[0] + (found ? ": found" : ": not found"));
  return true;
}

GAME_COMMAND(CmdControls, "controls",
             "controls [CLASS...]  (the window's visible controls that have a text, of these classes)") {
  for (HWND child : Descendants(Current().main)) {
    const std::string name = Utf8(ClassOf(child));
    const std::wstring text = ControlText(child);
    const bool listed = args.empty() || std::find(args.begin(), args.end(), name) != args.end();
    if (listed && !text.empty()) Print("  " + name + " " + Shown(text));
  }
  return true;
}

GAME_COMMAND(CmdOwnText, "owntext",
             "owntext CLASS  (whether the window's controls of CLASS keep texts without the tag)") {
  if (args.size() != 1) return false;
  int seen = 0, tagged = 0;
  for (HWND child : Descendants(Current().main)) {
    if (Utf8(ClassOf(child)) != args[0]) continue;
    ++seen;
    if (Utf8(ControlText(child)).find("FerryMT") != std::string::npos) ++tagged;
  }
  if (seen == 0) {
    Print("owntext " + args[0] + ": none");
  } else if (tagged == 0) {
    Print("owntext " + args[0] + ": every one keeps its own text");
  } else {
    game::PrintF("owntext %s: %d of %d tagged", args[0].c_str(), tagged, seen);
  }
  return true;
}

GAME_COMMAND(CmdType, "type", "type TEXT  (WM_CHAR for each character to the window's first Edit control)") {
  if (args.size() != 1) return false;
  for (HWND child : Descendants(Current().main)) {
    if (IsClass(child, L"Edit")) {
      for (wchar_t c : Wide(args[0])) PostMessageW(child, WM_CHAR, c, 1);
      Print("type " + args[0]);
      return true;
    }
  }
  Print("type: no Edit control");
  return true;
}

GAME_COMMAND(CmdCommand, "command", "command ID  (WM_COMMAND ID to the window, as its menu sends it)") {
  int64_t id;
  if (args.size() != 1 || !game::ParseInt(args[0], &id)) return false;
  // Queued with the messages sent to the program, never dropped; settled
  // once the command is handled or its handler waits in a box or dialog.
  SendNotifyMessageW(Current().main, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
  Settle();
  Print("command " + args[0]);
  return true;
}

GAME_COMMAND(CmdClose, "close", "close  (posts WM_CLOSE to the window)") {
  if (!args.empty()) return false;
  PostMessageW(Current().main, WM_CLOSE, 0, 0);
  Print("close");
  return true;
}

GAME_COMMAND(CmdDialog, "dialog",
             "dialog [SECONDS]  (waits for a new dialog of the program, not the library's box; lists its controls)") {
  int64_t seconds;
  if (!Seconds(args, 0, 30, &seconds)) return false;
  Program& p = Current();
  const HWND previous = p.dialog;
  p.dialog = nullptr;
  WaitFor(seconds, [&] {
    for (HWND w : TopWindows()) {
      if (w != previous && w != p.main && ClassOf(w) == L"#32770" && LibraryBoxText(w).empty()) {
        p.dialog = w;
      }
    }
    return p.dialog != nullptr;
  });
  if (!p.dialog) {
    Note("top-level windows:" + WindowList());
    Print("dialog: none");
    return true;
  }
  Print("dialog " + Shown(TextOf(p.dialog)));
  PrintControls(p.dialog);
  return true;
}

GAME_COMMAND(CmdPress, "press", "press ID  (clicks the dialog's button ID and waits for the dialog to close)") {
  int64_t id;
  if (args.size() != 1 || !game::ParseInt(args[0], &id)) return false;
  const HWND dialog = Current().dialog;
  PostClick(dialog, static_cast<int>(id));
  const bool closed = WaitFor(30, [&] { return !IsWindow(dialog); });
  Print("press " + args[0] + (closed ? ": closed" : ": still open"));
  return true;
}

GAME_COMMAND(CmdMark, "mark", "mark NAME  (the line \"=== NAME\" in program-out.txt opens a step)") {
  if (args.size() != 1) return false;
  HANDLE out = CreateFileW(kOutputFile, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  const std::string line = "=== " + args[0] + "\n";
  DWORD written = 0;
  const bool ok = out != INVALID_HANDLE_VALUE &&
                  WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  Print("mark " + args[0] + (ok ? "" : ": cannot write program-out.txt"));
  return true;
}

GAME_COMMAND(CmdRename, "rename", "rename FROM TO  (a file in the current folder)") {
  if (args.size() != 2) return false;
  const bool ok = MoveFileExW(Wide(args[0]).c_str(), Wide(args[1]).c_str(), MOVEFILE_REPLACE_EXISTING);
  Print("rename " + args[0] + " " + args[1] + (ok ? ": ok" : ": failed"));
  return true;
}

// Closes the library's boxes one by one until none comes for QUIET seconds,
// and compares their number with the reads of hook.ini in STEP: the same
// action done earlier while the file was there. Each read the program causes
// must show one box; a box that brings more is a storm.
GAME_COMMAND(CmdBoxes, "boxes", "boxes STEP [QUIET]  (closes and counts the library's boxes: one per read of STEP?)") {
  int64_t quiet;
  if (args.empty() || args.size() > 2 || !Seconds(args, 1, 5, &quiet)) return false;
  const Reads reads = CountReads(StepLines(args[0]));
  const int limit = reads.atMost + 10;  // a storm is not followed to its end
  int boxes = 0;
  std::wstring first;
  while (boxes <= limit) {
    const HWND box = WaitForLibraryBox(quiet);
    if (!box) break;
    if (boxes++ == 0) first = L"[" + TextOf(box) + L"] " + LibraryBoxText(box);
    if (!CloseBox(box)) {
      Print("boxes: a box did not close");
      return true;
    }
  }
  const std::string range = std::to_string(reads.atLeast) + " to " + std::to_string(reads.atMost);
  Note("boxes: " + std::to_string(boxes) + ", reads of " + args[0] + ": " + range);
  if (boxes > 0) Print("box " + Utf8(first));
  if (boxes > 0 && boxes >= reads.atLeast && boxes <= reads.atMost) {
    Print("boxes: one for each read of " + args[0]);
  } else if (boxes > limit) {
    game::PrintF("boxes: more than %d for the %s reads of %s (not counted further)", limit,
                 range.c_str(), args[0].c_str());
  } else {
    game::PrintF("boxes: %d for the %s reads of %s", boxes, range.c_str(), args[0].c_str());
  }
  return true;
}

GAME_COMMAND(CmdCloseBoxes, "closeboxes",
             "closeboxes [QUIET]  (closes the library's boxes until none comes for QUIET seconds)") {
  int64_t quiet;
  if (args.size() > 1 || !Seconds(args, 0, 5, &quiet)) return false;
  int closed = 0;
  while (const HWND box = WaitForLibraryBox(quiet)) {
    if (!CloseBox(box)) break;
    ++closed;
  }
  Note("closeboxes: " + std::to_string(closed));
  Print("closeboxes");
  return true;
}

GAME_COMMAND(CmdFonts, "fonts", "fonts  (every font request the library logged was changed)") {
  if (!args.empty()) return false;
  int requests = 0, changed = 0;
  for (const std::string& line : OutputLines()) {
    if (IsFontRequest(line)) ++requests;
    if (line == "Change Font: Sucessful!") ++changed;
  }
  Note("font requests: " + std::to_string(requests) + ", changed: " + std::to_string(changed));
  if (requests > 0 && changed == requests) {
    Print("fonts: every request changed");
  } else {
    game::PrintF("fonts: %d of %d requests changed", changed, requests);
  }
  return true;
}

GAME_COMMAND(CmdLog, "log", "log LINE  (whether the program's output has this line)") {
  if (args.size() != 1) return false;
  bool found = false;
  for (const std::string& line : OutputLines()) found = found || line == args[0];
  Print("log " + std::string(found ? "has" : "lacks") + " \"" + args[0] + "\"");
  return true;
}

GAME_COMMAND(CmdWait, "wait", "wait [SECONDS]  (waits for the launcher, which ends with the program)") {
  int64_t seconds;
  if (args.size() > 1 || !Seconds(args, 0, 30, &seconds)) return false;
  const Program& p = Current();
  if (!p.launcher) return false;
  if (!game::WaitForObject(p.launcher, seconds * 1000)) {
    Note("still open:" + WindowList());
    Stop(p);
    Print("exit: still running after " + std::to_string(seconds) + " s (stopped)");
    return true;
  }
  DWORD code = 0;
  GetExitCodeProcess(p.launcher, &code);
  game::PrintF("exit: %lu", code);
  return true;
}
