/*
 * Lays out and fills a block of memory shared by name between the launcher and the game: a header
 * of counters followed by fixed-size slots, one per recorded call. The launcher sizes the block
 * with SurveyBlockSize and stamps it with InitSurveyBlock. The game checks it and marks it started
 * with StartSurvey. Each hooked call then takes a slot with BeginSurveyCall or
 * BeginSurveyTextCall, fills it with the Set and Note helpers, and publishes it with
 * EndSurveyCall. The launcher turns the block back into a SurveyRecord with ReadSurveyBlock, and
 * FormatSurveyRecord renders that as report text.
 */
#include "survey/survey_record.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "encoding/code_pages.h"
#include "encoding/shift_jis.h"
#include "encoding/unicode.h"

namespace {

// IsSurveyBlock compares these against the header, so a block written with another layout version
// is ignored rather than misread.
const char kMagic[8] = {'T', 'F', 'S', 'U', 'R', 'V', 'E', 'Y'};
constexpr uint32_t kVersion = 4;

// Both architectures must lay the block out alike.
static_assert(sizeof(SurveySlot) == 84 + 2 * kSurveyTextUnits, "slot layout");
static_assert(offsetof(SurveySlot, text) == 84, "slot layout");
static_assert(sizeof(SurveyHeader) == 44 + 8 * kHookedFunctionCount, "header layout");
static_assert(offsetof(SurveyHeader, calls) == 44, "header layout");
static_assert(kHookedFunctionCount <= 64, "a slot's `inner` has one bit per function");

// Slots start right after the header and step by the header's own slotSize; the multiply is done
// in size_t so a large index cannot wrap in 32 bits. The index is not checked here: callers keep
// it below capacity.
SurveySlot* SlotAt(SurveyHeader* header, uint32_t index) {
  char* base = reinterpret_cast<char*>(header) + header->headerSize;
  return reinterpret_cast<SurveySlot*>(base + static_cast<size_t>(index) * header->slotSize);
}

const SurveySlot* SlotAt(const SurveyHeader* header, uint32_t index) {
  const char* base = reinterpret_cast<const char*>(header) + header->headerSize;
  return reinterpret_cast<const SurveySlot*>(base + static_cast<size_t>(index) * header->slotSize);
}

// The && order matters: the size test comes first, so header fields are read only from a block at
// least one header long, and the last test makes sure every slot the header claims fits inside
// size.
bool IsSurveyBlock(const SurveyHeader* header, size_t size) {
  return size >= sizeof(SurveyHeader) && std::memcmp(header->magic, kMagic, sizeof kMagic) == 0 &&
         header->version == kVersion && header->headerSize == sizeof(SurveyHeader) &&
         header->slotSize == sizeof(SurveySlot) && size >= SurveyBlockSize(header->capacity);
}

// Writes the low byte as \x and two uppercase hex digits, e.g. 10 becomes \x0A.
void AppendHex(std::string* out, unsigned value) {
  const char digits[] = "0123456789ABCDEF";
  *out += "\\x";
  *out += digits[(value >> 4) & 0xF];
  *out += digits[value & 0xF];
}

// " inside=CreateFontIndirectW": what the system called for the request.
std::string InnerText(const SurveyCall& c) {
  // Names are joined with commas in kHookedFunctions order, one for each bit set in the call's
  // inner mask.
  std::string names;
  for (const HookedFunctionRow& row : kHookedFunctions) {
    if (c.CalledInside(row.function)) names += (names.empty() ? "" : ",") + std::string(row.name);
  }
  return names.empty() ? std::string() : " inside=" + names;
}

std::string FontFields(const SurveyCall& c) {
  // A null face prints as null without quotes, so it stays distinct from an empty face, which
  // prints as "".
  std::string face =
      c.textKind == SurveyTextKind::Null ? std::string("null") : QuoteSurveyText(c.text);
  return "face=" + face + " height=" + std::to_string(c.height) +
         " width=" + std::to_string(c.width) + " weight=" + std::to_string(c.weight) +
         " charset=" + std::to_string(c.charset) + " italic=" + std::to_string(c.italic) +
         " quality=" + std::to_string(c.quality) + " pitch=" + std::to_string(c.pitch) +
         InnerText(c);
}

std::string CodeText(uint32_t code) {
  const char digits[] = "0123456789ABCDEF";
  std::string text = "0x";
  // Four digits when the code needs more than a byte, two otherwise: 0x82A0 prints as 0x82A0, 0x41
  // as 0x41.
  for (int shift = code > 0xFF ? 12 : 4; shift >= 0; shift -= 4) text += digits[code >> shift & 0xF];
  return text;
}

// "bytes=2 (82 A0) one-character text="あ"", "code=0x82A0 bytes=2 ...",
// "codes=0x20-0x7E". A short text shows its bytes: a code the game's code
// page lacks (a tunnel code) reads as no text at all.
std::string TextCallFields(const SurveyCall& c) {
  std::string fields;
  if (!IsCodeFunction(c.function)) {
    fields = "bytes=" + std::to_string(c.textBytes);
    if (c.textBytes == 1 || c.textBytes == 2) {
      // substr(2) drops the 0x; a two-byte code is split into its bytes, so 0x82A0 shows as (82
      // A0).
      const std::string code = CodeText(c.firstCode).substr(2);
      fields += " (" + (c.textBytes == 2 ? code.substr(0, 2) + " " + code.substr(2) : code) + ")";
    }
  } else if (c.firstCode != c.lastCode) {
    return "codes=" + CodeText(c.firstCode) + "-" + CodeText(c.lastCode);
  } else {
    fields = "code=" + CodeText(c.firstCode) + " bytes=" + std::to_string(c.textBytes);
  }
  if (c.oneCharacter) fields += " one-character";
  // A null name or a resource number adds no text= field.
  if (c.textKind != SurveyTextKind::Text) return fields;
  fields += " text=" + QuoteSurveyText(c.text);
  if (c.textCut) fields += " (cut, " + std::to_string(c.textFullUnits) + " characters in all)";
  return fields;
}

// "face="ＭＳ ゴシック" charset=128", "every face charset=1".
std::string EnumerationFields(const SurveyCall& c) {
  // A name that is missing, not text, or empty is reported as every face.
  const bool everyFace = c.textKind != SurveyTextKind::Text || c.text.empty();
  return (everyFace ? std::string("every face") : "face=" + QuoteSurveyText(c.text)) +
         " charset=" + std::to_string(c.charset);
}

std::string TitleFields(const SurveyCall& c) {
  std::string text;
  switch (c.textKind) {
    case SurveyTextKind::Null:
      text = "null";
      break;
    case SurveyTextKind::ResourceNumber:
      text = "#" + std::to_string(c.resourceNumber) + " (a resource number)";
      break;
    case SurveyTextKind::Text:
      text = QuoteSurveyText(c.text);
      if (c.textCut) text += " (cut, " + std::to_string(c.textFullUnits) + " characters in all)";
      break;
  }
  return "text=" + text + (c.Child() ? " child" : " top-level") +
         " window=" + (c.window ? std::to_string(c.window) : std::string("none"));
}

}  // namespace

bool IsSurveyed(HookedFunction function) {
  // Every non-text function is surveyed; a text function only in its narrow form.
  return !IsTextFunction(function) || IsNarrow(function);
}

std::vector<HookedFunction> SurveyedFunctions() {
  std::vector<HookedFunction> functions;
  for (HookedFunction f :
       FunctionsDoing({FunctionJob::RequestsFont, FunctionJob::SetsTitle, FunctionJob::Draws,
                       FunctionJob::Measures, FunctionJob::EnumeratesFonts})) {
    if (IsSurveyed(f)) functions.push_back(f);
  }
  return functions;
}

// True for one byte that is not a Shift-JIS lead byte, or two bytes starting with one: {0x82,
// 0xA0} passes, while {0x82} and {0x41, 0x42} fail. The trail byte itself is not checked.
bool IsOneShiftJisCharacter(const char* bytes, size_t count) {
  if (count == 0 || count > 2) return false;
  const bool lead = encoding::IsShiftJisLeadByte(static_cast<uint8_t>(bytes[0]));
  return count == (lead ? 2u : 1u);
}

// The first byte becomes the high half, so {0x82, 0xA0} gives 0x82A0. Empty or longer input gives
// 0, the same as a single zero byte.
uint32_t CodeOfBytes(const char* bytes, size_t count) {
  if (count == 0 || count > 2) return 0;
  const auto first = static_cast<unsigned char>(bytes[0]);
  return count == 1 ? first : first << 8 | static_cast<unsigned char>(bytes[1]);
}

// Inverse of CodeOfBytes: codes up to 0xFF take one byte and up to 0xFFFF two, high byte first.
// Anything larger writes nothing and returns 0.
size_t CodeBytes(uint32_t code, char out[2]) {
  if (code > 0xFFFF) return 0;
  if (code > 0xFF) {
    out[0] = static_cast<char>(code >> 8);
    out[1] = static_cast<char>(code & 0xFF);
    return 2;
  }
  out[0] = static_cast<char>(code);
  return 1;
}

size_t SurveyBlockSize(uint32_t capacity) {
  return sizeof(SurveyHeader) + static_cast<size_t>(capacity) * sizeof(SurveySlot);
}

std::u16string SurveyBlockName(uint32_t processId) {
  const std::string digits = std::to_string(processId);
  return u"Local\\TypeFerrySurvey." + std::u16string(digits.begin(), digits.end());
}

// Writes only the identifying fields. The counters, started flag, slot counter and slots are left
// as they are, so this relies on the memory starting zeroed, as a new file mapping does.
void InitSurveyBlock(void* block, uint32_t capacity, uint32_t processId) {
  auto* header = static_cast<SurveyHeader*>(block);
  std::memcpy(header->magic, kMagic, sizeof kMagic);
  header->version = kVersion;
  header->headerSize = sizeof(SurveyHeader);
  header->slotSize = sizeof(SurveySlot);
  header->capacity = capacity;
  header->processId = processId;
}

SurveyHeader* StartSurvey(void* block, size_t size, uint32_t processId, uint32_t codePage) {
  auto* header = static_cast<SurveyHeader*>(block);
  // Gives null when there is no block, the block fails IsSurveyBlock, or it was made for another
  // process; the hooks then record nothing.
  if (!block || !IsSurveyBlock(header, size) || header->processId != processId) return nullptr;
  header->codePage = codePage;
  // The code page is written before this sequentially consistent store, so a reader that sees
  // started as 1 also sees the code page.
  header->started.store(1);
  return header;
}

namespace {

// The compare-exchange reloads index when another thread wins, so the capacity test is repeated
// each time. With capacity 2 and three racing calls, two get slots 0 and 1 and the third sees 2
// and gets null. Relaxed order is enough here because the slot's contents are published later by
// EndSurveyCall.
SurveySlot* ReserveSlot(SurveyHeader* header, HookedFunction function) {
  // Never past the last slot, however many calls come: the counter stops there.
  uint32_t index = header->nextSlot.load(std::memory_order_relaxed);
  do {
    if (index >= header->capacity) return nullptr;
  } while (!header->nextSlot.compare_exchange_weak(index, index + 1, std::memory_order_relaxed));
  SurveySlot* slot = SlotAt(header, index);
  slot->function = static_cast<uint8_t>(function);
  return slot;
}

}  // namespace

SurveySlot* BeginSurveyCall(SurveyHeader* header, HookedFunction function) {
  // The call is counted whether or not a slot is left; ReadSurveyBlock derives notKept from that
  // difference.
  header->calls[static_cast<size_t>(function)].fetch_add(1, std::memory_order_relaxed);
  return ReserveSlot(header, function);
}

SurveySlot* BeginSurveyTextCall(SurveyHeader* header, HookedFunction function, bool oneCharacter,
                                uint32_t bytes, uint32_t firstCode, uint32_t lastCode) {
  const size_t f = static_cast<size_t>(function);
  // One-character calls are counted even past the sample.
  if (oneCharacter) header->oneCharacterCalls[f].fetch_add(1, std::memory_order_relaxed);
  // Past its sample a call is only counted.
  if (header->calls[f].fetch_add(1, std::memory_order_relaxed) >= kSurveyTextSample) return nullptr;
  SurveySlot* slot = ReserveSlot(header, function);
  if (!slot) return nullptr;
  slot->textBytes = bytes;
  slot->firstCode = firstCode;
  slot->lastCode = lastCode;
  slot->oneCharacter = oneCharacter ? 1 : 0;
  return slot;
}

void CountShiftJisConversion(SurveyHeader* header) {
  header->shiftJisConversions.fetch_add(1, std::memory_order_relaxed);
}

// A null text sets only the kind. Otherwise at most kSurveyTextUnits units are copied while the
// full length is kept, so the reader can tell the text was cut.
void SetSurveyText(SurveySlot* slot, const char16_t* text, size_t units) {
  if (!text) {
    slot->textKind = static_cast<uint8_t>(SurveyTextKind::Null);
    return;
  }
  const size_t kept = units < kSurveyTextUnits ? units : kSurveyTextUnits;
  slot->textKind = static_cast<uint8_t>(SurveyTextKind::Text);
  slot->textUnits = static_cast<uint16_t>(kept);
  slot->textFullUnits = static_cast<uint32_t>(units);
  std::memcpy(slot->text, text, kept * sizeof(char16_t));
}

void SetSurveyResourceNumber(SurveySlot* slot, uint32_t number) {
  slot->textKind = static_cast<uint8_t>(SurveyTextKind::ResourceNumber);
  slot->resourceNumber = number;
}

namespace {

// A name pointer below 0x10000 holds a number rather than an address (the MAKEINTRESOURCE
// convention); number is left untouched when this returns false.
bool NumberInPlaceOfName(const void* name, uint32_t* number) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(name);
  if (!name || value >= 0x10000) return false;
  *number = static_cast<uint32_t>(value);
  return true;
}

}  // namespace

bool WindowNameIsResource(const char* name, uint32_t* number) {
  if (NumberInPlaceOfName(name, number)) return true;
  // A narrow name starting with byte 0xFF carries a number in the next two bytes, low byte first:
  // FF 05 01 gives 5 | 1 << 8 = 261.
  if (!name || static_cast<unsigned char>(name[0]) != 0xFF) return false;
  *number = static_cast<unsigned char>(name[1]) | static_cast<unsigned char>(name[2]) << 8;
  return true;
}

bool WindowNameIsResource(const char16_t* name, uint32_t* number) {
  if (NumberInPlaceOfName(name, number)) return true;
  // A wide name starting with 0xFFFF carries the number in its next unit.
  if (!name || name[0] != 0xFFFF) return false;
  *number = name[1];
  return true;
}

// The handle is split into two 32-bit halves so the slot has the same layout in 32-bit and 64-bit
// processes.
void SetSurveyWindow(SurveySlot* slot, uint64_t window) {
  slot->windowLow = static_cast<uint32_t>(window);
  slot->windowHigh = static_cast<uint32_t>(window >> 32);
}

void NoteInnerCall(SurveySlot* slot, HookedFunction inner) {
  // Functions 0–31 use inner and 32–63 use innerHigh; function 35, for example, sets bit 3 of
  // innerHigh.
  const unsigned bit = static_cast<unsigned>(inner);
  if (bit < 32) {
    slot->inner |= 1u << bit;
  } else {
    slot->innerHigh |= 1u << (bit - 32);
  }
}

// The release store publishes every earlier write to the slot; ReadSurveyBlock trusts a slot only
// after an acquire load sees this flag.
void EndSurveyCall(SurveySlot* slot) { slot->complete.store(1, std::memory_order_release); }

// As the title hooks tell them apart.
bool SurveyCall::Child() const {
  return (style & kWindowChildStyle) != 0 || (extendedStyle & kWindowMdiChildExtendedStyle) != 0;
}

bool SurveyCall::CalledInside(HookedFunction function) const {
  return (inner >> static_cast<unsigned>(function) & 1u) != 0;
}

uint32_t SurveyRecord::Calls(HookedFunction function) const {
  return calls[static_cast<size_t>(function)];
}

uint32_t SurveyRecord::OneCharacterCalls(HookedFunction function) const {
  return oneCharacterCalls[static_cast<size_t>(function)];
}

SurveyRecord ReadSurveyBlock(const void* block, size_t size) {
  SurveyRecord record;
  const auto* header = static_cast<const SurveyHeader*>(block);
  // A block that is absent, invalid or never started yields an empty record with started false.
  if (!block || !IsSurveyBlock(header, size) || header->started.load() != 1) return record;
  record.started = true;
  record.codePage = header->codePage;
  record.shiftJisConversions = header->shiftJisConversions.load();
  uint32_t total = 0;
  for (size_t f = 0; f < kHookedFunctionCount; ++f) {
    record.calls[f] = header->calls[f].load();
    record.oneCharacterCalls[f] = header->oneCharacterCalls[f].load();
    total += record.calls[f];
    // Only text functions are sampled, so only their calls beyond kSurveyTextSample count as not
    // sampled.
    if (IsTextFunction(HookedFunctionAt(f)) && record.calls[f] > kSurveyTextSample) {
      record.notSampled += record.calls[f] - kSurveyTextSample;
    }
  }
  // used is the number of reserved slots, at most the capacity.
  const uint32_t used = std::min(header->nextSlot.load(), header->capacity);
  // Each counted call is sampled out, in a slot, or neither: with 1000 calls, 300 not sampled and
  // 500 slots, 200 came after the slots ran out.
  record.notKept = total - record.notSampled - used;
  std::map<uint64_t, uint32_t> windowNumbers;
  for (uint32_t i = 0; i < used; ++i) {
    const SurveySlot* slot = SlotAt(header, i);
    // A reserved slot that is not yet published, or whose function byte is out of range, is
    // counted as unfinished and skipped.
    if (slot->complete.load(std::memory_order_acquire) != 1 ||
        slot->function >= kHookedFunctionCount) {
      ++record.unfinished;
      continue;
    }
    SurveyCall call;
    call.function = HookedFunctionAt(slot->function);
    call.textKind = static_cast<SurveyTextKind>(slot->textKind);
    if (call.textKind == SurveyTextKind::Text) {
      // textUnits is clamped so a bad value cannot read past the slot's text.
      size_t units = std::min<size_t>(slot->textUnits, kSurveyTextUnits);
      std::u16string wide(slot->text, units);
      // A face field holds zeros after its name.
      wide = wide.substr(0, wide.find(u'\0'));
      call.textCut = slot->textFullUnits > units;
      // A cut between the halves of a surrogate pair leaves half a character.
      if (call.textCut && !wide.empty() && encoding::IsHighSurrogate(wide.back())) {
        wide.pop_back();
      }
      call.text = WideToUtf8(wide);
      call.textFullUnits = slot->textFullUnits;
    } else if (call.textKind == SurveyTextKind::ResourceNumber) {
      call.resourceNumber = slot->resourceNumber;
    } else {
      // Any other kind byte is read as a null text.
      call.textKind = SurveyTextKind::Null;
    }
    call.height = slot->height;
    call.width = slot->width;
    call.weight = slot->weight;
    call.charset = slot->charset;
    call.italic = slot->italic;
    call.quality = slot->quality;
    call.pitch = slot->pitch;
    call.inner = uint64_t{slot->innerHigh} << 32 | slot->inner;
    call.style = slot->style;
    call.extendedStyle = slot->extendedStyle;
    call.textBytes = slot->textBytes;
    call.firstCode = slot->firstCode;
    call.lastCode = slot->lastCode;
    call.oneCharacter = slot->oneCharacter != 0;
    const uint64_t window = static_cast<uint64_t>(slot->windowHigh) << 32 | slot->windowLow;
    // Handles are replaced by small numbers in order of first appearance: emplace keeps an
    // existing entry, so a repeated handle gets back its first number and a new one gets the next
    // number.
    if (window != 0) {
      const auto found =
          windowNumbers.emplace(window, static_cast<uint32_t>(windowNumbers.size() + 1));
      call.window = found.first->second;
    }
    record.kept.push_back(std::move(call));
  }
  return record;
}

// Quotes and backslashes are escaped, and control bytes and 0x7F become \xNN (a tab becomes \x09).
// Bytes of 0x80 and above pass as they are, so UTF-8 stays intact.
std::string QuoteSurveyText(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20 || b == 0x7F) {
      AppendHex(&out, b);
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string FormatSurveyRecord(const SurveyRecord& record, const std::string& gameUtf8) {
  uint32_t total = 0;
  // The total includes unsampled calls and calls that found no slot, not only the listed ones.
  for (uint32_t n : record.calls) total += n;
  std::string out = "TypeFerry survey of " + gameUtf8 + " (ANSI code page " +
                    std::to_string(record.codePage) + ")\n";
  out +=
      std::to_string(total) + " calls, " + std::to_string(record.kept.size()) + " recorded below";
  if (record.notSampled) {
    out += "; " + std::to_string(record.notSampled) + " more narrow text calls (past the first " +
           std::to_string(kSurveyTextSample) +
           " of each function) are counted in the summary, not listed";
  }
  if (record.notKept) {
    out += "; " + std::to_string(record.notKept) +
           " more came after the record was full "
           "(counted in the summary, not listed)";
  }
  if (record.unfinished) {
    out +=
        "; " + std::to_string(record.unfinished) + " were still being recorded when the game ended";
  }
  out += ".\n";
  out += "MultiByteToWideChar from Shift-JIS by the game's own modules: " +
         std::to_string(record.shiftJisConversions) + " calls (counted, not listed).\n";
  uint32_t number = 0;
  for (const SurveyCall& c : record.kept) {
    // The field style is chosen in this order: font, text, enumeration, and title for anything
    // else. Listed calls are numbered from 1.
    const std::string fields = IsFontFunction(c.function)          ? FontFields(c)
                               : IsTextFunction(c.function)        ? TextCallFields(c)
                               : IsEnumerationFunction(c.function) ? EnumerationFields(c)
                                                                   : TitleFields(c);
    out += std::to_string(++number) + " " + HookedFunctionName(c.function) + " " + fields + "\n";
  }
  return out;
}
