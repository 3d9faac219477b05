#pragma once
// What `typeferry-launch --survey` learns about a game: every font request
// and every title call it makes, its narrow text calls and its conversions
// from Shift-JIS. The launcher creates a block of shared
// memory for the game's process; the library, finding it at attach, records
// each call into a slot of its own there and changes nothing. When the game
// has ended the launcher reads the block back. No platform code here: the
// layout has fixed widths, so a 32-bit and a 64-bit side read it alike.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/hooked_functions.h"

// The functions the survey hooks inline: the font requests and titles the
// library intercepts, then the narrow text calls, then the font enumerations
// (kHookedFunctions' order). The block numbers functions by their row in that
// table. The wide text calls are not surveyed: the system makes them itself
// for every narrow call and every control it draws, and the tunnel maps a
// game's private-use characters in them whatever the survey would suggest.
std::vector<HookedFunction> SurveyedFunctions();
bool IsSurveyed(HookedFunction function);

// A game calls the text functions for every character it shows, thousands
// of times a second: each call is counted, but only the first calls of each
// text function get a slot, so they can never crowd the font requests and
// titles out of the record (64 slots each at most).
constexpr uint32_t kSurveyTextSample = 64;

// Whether `bytes` are one Shift-JIS character: one byte that is no lead
// byte, or a lead byte (81-9F, E0-FC) and the byte after it. The rule an
// engine that cuts its lines into characters follows.
bool IsOneShiftJisCharacter(const char* bytes, size_t count);
// The bytes of a character code (one, or lead and trail); 0 for a code
// above 0xFFFF.
size_t CodeBytes(uint32_t code, char out[2]);
// The code that one or two bytes make (lead << 8 | trail); 0 for any other count.
uint32_t CodeOfBytes(const char* bytes, size_t count);

// How the caller gave its text (a face or a window text).
enum class SurveyTextKind : uint8_t {
  Null,            // no text at all
  Text,            // UTF-16 units in the slot (narrow texts converted by the hook)
  ResourceNumber,  // a window name that is a resource number (a dialog's icon)
};

// A face fits whole (32 units at most); longer window texts are cut.
constexpr size_t kSurveyTextUnits = 256;

// One recorded call. Written by the one thread that reserved it; `complete`
// is stored last, so a reader never takes a half-written slot for a call.
struct SurveySlot {
  std::atomic<uint32_t> complete;
  uint8_t function;
  uint8_t textKind;
  uint16_t textUnits;      // units kept in `text`
  uint32_t textFullUnits;  // units of the caller's whole text: more than kept when cut
  int32_t height;
  int32_t width;
  int32_t weight;
  uint32_t charset;
  uint32_t italic;
  uint32_t quality;
  uint32_t pitch;
  // Font requests: the font functions the system called inside this one for
  // it (Wine's CreateFontW calls CreateFontIndirectW), one bit per
  // HookedFunction (the first 32 here, the others in innerHigh). Those inner
  // calls get no slot of their own.
  uint32_t inner;
  uint32_t innerHigh;
  uint32_t style;           // title calls: the window's style (WS_CHILD, WS_CAPTION ...)
  uint32_t extendedStyle;   // and its extended style (WS_EX_MDICHILD ...)
  uint32_t resourceNumber;  // with SurveyTextKind::ResourceNumber
  uint32_t windowLow;       // title calls: the window's handle, 0 when none was made
  uint32_t windowHigh;
  // Text calls: the bytes the caller gave (code functions: of the first
  // code), the codes asked for (a text of one or two bytes: the code those
  // bytes make), and whether the call carried one character.
  uint32_t textBytes;
  uint32_t firstCode;
  uint32_t lastCode;
  uint32_t oneCharacter;
  char16_t text[kSurveyTextUnits];
};

// The start of the block. The launcher fills every field up to `processId`;
// the others are the library's.
struct SurveyHeader {
  char magic[8];
  uint32_t version;
  uint32_t headerSize;
  uint32_t slotSize;
  uint32_t capacity;               // slots after the header
  uint32_t processId;              // the game's process: the block serves it alone
  std::atomic<uint32_t> started;   // 1 once the library records
  uint32_t codePage;               // the game's ANSI code page
  std::atomic<uint32_t> nextSlot;  // slots handed out, at most `capacity`
  // MultiByteToWideChar from Shift-JIS through the import tables of the game's
  // own modules: code page 932, or the ANSI code page while that is 932.
  std::atomic<uint32_t> shiftJisConversions;
  // Every call of each function, kept in a slot or not.
  std::atomic<uint32_t> calls[kHookedFunctionCount];
  // Text functions: the calls that carried one character.
  std::atomic<uint32_t> oneCharacterCalls[kHookedFunctionCount];
};

static_assert(std::atomic<uint32_t>::is_always_lock_free,
              "the block is shared between processes: its counters must not hide a lock");

// Enough for a long session of a game that makes fonts at every frame; a
// call past the last slot is still counted.
constexpr uint32_t kSurveyDefaultCapacity = 32768;

size_t SurveyBlockSize(uint32_t capacity);

// The name of the game's block: "Local\TypeFerrySurvey.<process id>". Only
// the launcher that started the process creates it, before the library is
// loaded; a library loaded any other way finds none and starts as usual.
std::u16string SurveyBlockName(uint32_t processId);

// The launcher's side: a fresh block (zeroed memory) for the game `processId`.
void InitSurveyBlock(void* block, uint32_t capacity, uint32_t processId);

// The library's side: the header, when `block` of `size` bytes is a survey
// block made for `processId`; else null. Marks the block started.
SurveyHeader* StartSurvey(void* block, size_t size, uint32_t processId, uint32_t codePage);

// Counts the call and reserves a slot for it; null when every slot is taken.
SurveySlot* BeginSurveyCall(SurveyHeader* header, HookedFunction function);
// A text call of `bytes` bytes (code functions: the codes `firstCode` to
// `lastCode`, and the bytes of the first): counts it, and reserves and fills in a slot while
// the function's sample is not full. The caller adds the text, then ends it.
SurveySlot* BeginSurveyTextCall(SurveyHeader* header, HookedFunction function, bool oneCharacter,
                                uint32_t bytes, uint32_t firstCode, uint32_t lastCode);
void CountShiftJisConversion(SurveyHeader* header);
// Text given as UTF-16 (null: no text). Cut to kSurveyTextUnits units.
void SetSurveyText(SurveySlot* slot, const char16_t* text, size_t units);
void SetSurveyResourceNumber(SurveySlot* slot, uint32_t number);
// Whether a window name given to CreateWindowEx names a resource rather than
// a text, and which: a number below 0x10000 in place of the pointer
// (MAKEINTRESOURCE), or 0xFF (narrow) or 0xFFFF (wide) followed by the
// number. Only then is the name not to be read as text.
bool WindowNameIsResource(const char* name, uint32_t* number);
bool WindowNameIsResource(const char16_t* name, uint32_t* number);
void SetSurveyWindow(SurveySlot* slot, uint64_t window);
// The system called `inner` for this request while it ran.
void NoteInnerCall(SurveySlot* slot, HookedFunction inner);
// Publishes the slot.
void EndSurveyCall(SurveySlot* slot);

// One call as the launcher reads it back. Text is UTF-8.
struct SurveyCall {
  HookedFunction function = HookedFunction::CreateFontA;
  SurveyTextKind textKind = SurveyTextKind::Null;
  // The face (font requests), the window text (title calls) or the text
  // (text calls: the bytes, or the code, in the game's ANSI code page).
  std::string text;
  bool textCut = false;
  uint32_t textFullUnits = 0;
  uint32_t resourceNumber = 0;
  int32_t height = 0;
  int32_t width = 0;
  int32_t weight = 0;
  uint32_t charset = 0;
  uint32_t italic = 0;
  uint32_t quality = 0;
  uint32_t pitch = 0;
  uint64_t inner = 0;  // bits of the font functions called inside, as in SurveySlot
  uint32_t style = 0;
  uint32_t extendedStyle = 0;
  uint32_t textBytes = 0;  // text calls, as in SurveySlot
  uint32_t firstCode = 0;
  uint32_t lastCode = 0;
  bool oneCharacter = false;
  // The window as a number of its own in the record: 1 for the first window
  // seen, 2 for the next...; 0 when the call made none. Handles differ from
  // run to run, these numbers do not.
  uint32_t window = 0;

  bool Child() const;
  bool CalledInside(HookedFunction function) const;
};

struct SurveyRecord {
  bool started = false;  // the library recorded into the block
  uint32_t codePage = 0;
  uint32_t calls[kHookedFunctionCount] = {};  // every call, kept or not
  uint32_t oneCharacterCalls[kHookedFunctionCount] = {};
  uint32_t shiftJisConversions = 0;
  uint32_t notSampled = 0;  // text calls past the first kSurveyTextSample of their function
  uint32_t notKept = 0;     // other calls made once every slot was taken
  uint32_t unfinished = 0;  // slots whose thread never finished them
  std::vector<SurveyCall> kept;  // in the order the calls began

  uint32_t Calls(HookedFunction function) const;
  uint32_t OneCharacterCalls(HookedFunction function) const;
};

// The block as the launcher finds it when the game has ended. A block that
// is not one (wrong size, magic or version) reads as not started.
SurveyRecord ReadSurveyBlock(const void* block, size_t size);

constexpr uint32_t kWindowChildStyle = 0x40000000;       // WS_CHILD
constexpr uint32_t kWindowMdiChildExtendedStyle = 0x40;  // WS_EX_MDICHILD: a child all the same
constexpr uint32_t kWindowCaptionStyle = 0x00C00000;     // WS_CAPTION: border and title bar

// The full record as written beside the game, UTF-8, one line per call.
std::string FormatSurveyRecord(const SurveyRecord& record, const std::string& gameUtf8);

// A text for the record and the summary: in double quotes, with \" \\ and
// \xHH for control characters.
std::string QuoteSurveyText(const std::string& utf8);
