#include "survey/survey_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "survey/survey_font_guard.h"
#include "survey/survey_text_guard.h"

namespace {

constexpr uint32_t kGame = 4242;

// A block as the launcher makes it, in ordinary memory.
struct Block {
  explicit Block(uint32_t capacity) : bytes(SurveyBlockSize(capacity) / 8 + 1) {
    InitSurveyBlock(data(), capacity, kGame);
  }
  void* data() { return bytes.data(); }
  size_t size() const {
    return SurveyBlockSize(reinterpret_cast<const SurveyHeader*>(bytes.data())->capacity);
  }
  std::vector<uint64_t> bytes;  // zeroed, and aligned for the header
};

// One call as a hook would record it.
struct Call {
  HookedFunction function;
  const char16_t* text;  // null: no text
  int32_t height;
  uint32_t style;
  uint64_t window;
  uint32_t resource = 0;  // a resource-number name instead of `text`
  uint32_t extendedStyle = 0;
  uint32_t charset = 0;  // enumerations
};

void Record(SurveyHeader* header, const Call& c) {
  SurveySlot* slot = BeginSurveyCall(header, c.function);
  ASSERT_NE(slot, nullptr);
  if (c.resource) {
    SetSurveyResourceNumber(slot, c.resource);
  } else {
    SetSurveyText(slot, c.text, c.text ? std::char_traits<char16_t>::length(c.text) : 0);
  }
  slot->height = c.height;
  slot->width = IsFontFunction(c.function) ? 8 : 0;
  slot->weight = IsFontFunction(c.function) ? 700 : 0;
  slot->charset = IsFontFunction(c.function) ? 128 : c.charset;
  slot->italic = 0;
  slot->quality = IsFontFunction(c.function) ? 4 : 0;
  slot->pitch = IsFontFunction(c.function) ? 49 : 0;
  slot->style = c.style;
  slot->extendedStyle = c.extendedStyle;
  SetSurveyWindow(slot, c.window);
  EndSurveyCall(slot);
}

TEST(SurveyRecord, EveryCallReadsBackAsOneLineOfTheRecord) {
  Block block(16);
  SurveyHeader* header = StartSurvey(block.data(), block.size(), kGame, 932);
  ASSERT_NE(header, nullptr);
  // A 64-bit handle whose low half equals another's: still two windows.
  const uint64_t main = 0x10020, dialog = 0x700010020, button = 0x30;
  const Call calls[] = {
      {HookedFunction::CreateFontA, u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", -16, 0, 0},
      {HookedFunction::CreateFontIndirectW, u"Tahoma", 20, 0, 0},
      {HookedFunction::CreateFontW, nullptr, 12, 0, 0},
      {HookedFunction::CreateWindowExW, u"Ferry", 0, 0x00CF0000, main},
      {HookedFunction::SetWindowTextA, u"say \"hi\"\\\tnow", 0, 0x00CF0000, main},
      {HookedFunction::CreateWindowExA, u"OK", 0, 0x50000000, button},
      {HookedFunction::CreateWindowExW, nullptr, 0, 0x80C80000, dialog, 5},
      {HookedFunction::CreateWindowExW, u"lost", 0, 0x00CF0000, 0},
      {HookedFunction::SetWindowTextW, nullptr, 0, 0x00CF0000, main},
      // An MDI document window: no WS_CHILD, but WS_EX_MDICHILD.
      {HookedFunction::CreateWindowExW, u"Z:\\", 0, 0x00CF0000, 0x40040, 0, 0x40},
      {HookedFunction::EnumFontFamiliesExW, u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", 0, 0, 0, 0,
       0, 128},
      {HookedFunction::EnumFontsA, nullptr, 0, 0, 0, 0, 0, 1},
      {HookedFunction::EnumFontFamiliesExA, u"", 0, 0, 0, 0, 0, 128},
  };
  for (const Call& c : calls) Record(header, c);

  const SurveyRecord record = ReadSurveyBlock(block.data(), block.size());
  ASSERT_TRUE(record.started);
  EXPECT_EQ(record.Calls(HookedFunction::CreateWindowExW), 4u);
  EXPECT_EQ(record.notKept, 0u);
  EXPECT_EQ(FormatSurveyRecord(record, "C:\\g\\game.exe"),
            "TypeFerry survey of C:\\g\\game.exe (ANSI code page 932)\n"
            "13 calls, 13 recorded below.\n"
            "MultiByteToWideChar from Shift-JIS by the game's own modules: 0 calls (counted, not "
            "listed).\n"
            "1 CreateFontA face=\"\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83"
            "\xE3\x82\xAF\" height=-16 width=8 weight=700 charset=128 italic=0 quality=4 pitch=49\n"
            "2 CreateFontIndirectW face=\"Tahoma\" height=20 width=8 weight=700 charset=128 "
            "italic=0 quality=4 pitch=49\n"
            "3 CreateFontW face=null height=12 width=8 weight=700 charset=128 italic=0 quality=4 "
            "pitch=49\n"
            "4 CreateWindowExW text=\"Ferry\" top-level window=1\n"
            "5 SetWindowTextA text=\"say \\\"hi\\\"\\\\\\x09now\" top-level window=1\n"
            "6 CreateWindowExA text=\"OK\" child window=2\n"
            "7 CreateWindowExW text=#5 (a resource number) top-level window=3\n"
            "8 CreateWindowExW text=\"lost\" top-level window=none\n"
            "9 SetWindowTextW text=null top-level window=1\n"
            "10 CreateWindowExW text=\"Z:\\\\\" child window=4\n"
            "11 EnumFontFamiliesExW face=\"\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7"
            "\xE3\x83\x83\xE3\x82\xAF\" charset=128\n"
            "12 EnumFontsA every face charset=1\n"
            "13 EnumFontFamiliesExA every face charset=128\n");
}

TEST(SurveyRecord, LongTextsAreCutAndSayByHowMuch) {
  Block block(4);
  SurveyHeader* header = StartSurvey(block.data(), block.size(), kGame, 1252);
  ASSERT_NE(header, nullptr);
  std::u16string title(300, u'a');
  // A character outside the BMP across the cut: its first half alone is dropped.
  std::u16string astral(kSurveyTextUnits - 1, u'b');
  astral += u"\U0001F600tail";
  std::u16string face(u"Face\0\0\0", 7);  // a face field: zeros after the name
  for (const std::u16string* text : {&title, &astral, &face}) {
    SurveySlot* slot = BeginSurveyCall(header, HookedFunction::SetWindowTextW);
    SetSurveyText(slot, text->data(), text->size());
    EndSurveyCall(slot);
  }
  const SurveyRecord record = ReadSurveyBlock(block.data(), block.size());
  ASSERT_EQ(record.kept.size(), 3u);
  EXPECT_EQ(record.kept[0].text, std::string(kSurveyTextUnits, 'a'));
  EXPECT_TRUE(record.kept[0].textCut);
  EXPECT_EQ(record.kept[0].textFullUnits, 300u);
  EXPECT_EQ(record.kept[1].text, std::string(kSurveyTextUnits - 1, 'b'));
  EXPECT_TRUE(record.kept[1].textCut);
  EXPECT_EQ(record.kept[2].text, "Face");
  EXPECT_FALSE(record.kept[2].textCut);
  EXPECT_NE(FormatSurveyRecord(record, "g.exe").find("(cut, 300 characters in all)"),
            std::string::npos);
}

TEST(SurveyRecord, AFullBlockStillCountsEveryCallAndAHalfWrittenSlotIsNotACall) {
  Block block(3);
  SurveyHeader* header = StartSurvey(block.data(), block.size(), kGame, 1252);
  ASSERT_NE(header, nullptr);
  Record(header, {HookedFunction::CreateFontW, u"A", 10, 0, 0});
  // A thread that reserved its slot and never finished it (ended mid-call).
  ASSERT_NE(BeginSurveyCall(header, HookedFunction::CreateWindowExW), nullptr);
  Record(header, {HookedFunction::CreateFontW, u"B", 11, 0, 0});
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(BeginSurveyCall(header, HookedFunction::CreateFontIndirectW), nullptr);
  }
  const SurveyRecord record = ReadSurveyBlock(block.data(), block.size());
  EXPECT_EQ(record.Calls(HookedFunction::CreateFontW), 2u);
  EXPECT_EQ(record.Calls(HookedFunction::CreateWindowExW), 1u);
  EXPECT_EQ(record.Calls(HookedFunction::CreateFontIndirectW), 5u);
  EXPECT_EQ(record.notKept, 5u);
  EXPECT_EQ(record.unfinished, 1u);
  ASSERT_EQ(record.kept.size(), 2u);
  EXPECT_EQ(record.kept[1].text, "B");
  const std::string text = FormatSurveyRecord(record, "g.exe");
  EXPECT_NE(text.find("8 calls, 2 recorded below; 5 more came after the record was full"),
            std::string::npos);
  EXPECT_NE(text.find("1 were still being recorded"), std::string::npos);
}

TEST(SurveyRecord, TheLibraryTakesUpOnlyABlockMadeForItsOwnProcess) {
  Block block(4);
  EXPECT_EQ(StartSurvey(block.data(), block.size(), kGame + 1, 932), nullptr);
  EXPECT_EQ(StartSurvey(block.data(), sizeof(SurveyHeader), kGame, 932), nullptr);  // cut short
  EXPECT_EQ(StartSurvey(nullptr, block.size(), kGame, 932), nullptr);
  EXPECT_FALSE(ReadSurveyBlock(block.data(), block.size()).started);  // never taken up

  Block other(4);
  reinterpret_cast<SurveyHeader*>(other.data())->magic[0] = 'X';
  EXPECT_EQ(StartSurvey(other.data(), other.size(), kGame, 932), nullptr);
  Block wrongSlots(4);
  reinterpret_cast<SurveyHeader*>(wrongSlots.data())->slotSize += 8;
  EXPECT_EQ(StartSurvey(wrongSlots.data(), wrongSlots.size(), kGame, 932), nullptr);

  ASSERT_NE(StartSurvey(block.data(), block.size(), kGame, 936), nullptr);
  const SurveyRecord record = ReadSurveyBlock(block.data(), block.size());
  EXPECT_TRUE(record.started);
  EXPECT_EQ(record.codePage, 936u);
  EXPECT_TRUE(record.kept.empty());
  EXPECT_EQ(SurveyBlockName(4242), u"Local\\TypeFerrySurvey.4242");
}

TEST(SurveyRecord, ThreadsRecordingAtOnceEachGetSlotsOfTheirOwn) {
  constexpr int kThreads = 8;
  constexpr int kCallsEach = 2000;
  constexpr uint32_t kCapacity = 10000;
  Block block(kCapacity);
  SurveyHeader* header = StartSurvey(block.data(), block.size(), kGame, 1252);
  ASSERT_NE(header, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([header, t] {
      const std::u16string face = u"Face" + std::u16string(1, static_cast<char16_t>(u'A' + t));
      for (int i = 0; i < kCallsEach; ++i) {
        SurveySlot* slot = BeginSurveyCall(header, HookedFunction::CreateFontIndirectW);
        if (!slot) continue;
        SetSurveyText(slot, face.data(), face.size());
        slot->height = t * kCallsEach + i;
        EndSurveyCall(slot);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  const SurveyRecord record = ReadSurveyBlock(block.data(), block.size());
  EXPECT_EQ(record.Calls(HookedFunction::CreateFontIndirectW),
            static_cast<uint32_t>(kThreads * kCallsEach));
  EXPECT_EQ(record.kept.size(), kCapacity);
  EXPECT_EQ(record.notKept, kThreads * kCallsEach - kCapacity);
  EXPECT_EQ(record.unfinished, 0u);
  // No slot given out twice, and each holds its own thread's face.
  std::set<int32_t> heights;
  for (const SurveyCall& c : record.kept) {
    heights.insert(c.height);
    EXPECT_EQ(c.text, "Face" + std::string(1, static_cast<char>('A' + c.height / kCallsEach)));
  }
  EXPECT_EQ(heights.size(), kCapacity);
}

// A hook as survey_hooks_win.cpp runs it, with `inside` standing for the
// system function, which may make requests of its own.
template <class Inside>
void SurveyFontHook(SurveyHeader* header, HookedFunction function, Inside inside) {
  SurveyFontGuard guard(function);
  SurveySlot* slot = nullptr;
  if (guard.Outermost()) {
    slot = BeginSurveyCall(header, function);
    guard.SetSlot(slot);
  }
  inside();
  if (slot) EndSurveyCall(slot);
}

TEST(SurveyFontGuard, RequestsTheSystemMakesInsideOneAreNotedOnItsLine) {
  Block block(2);
  SurveyHeader* header = StartSurvey(block.data(), block.size(), kGame, 1252);
  ASSERT_NE(header, nullptr);
  const auto nothing = [] {};
  // Wine's CreateFontA: CreateFontIndirectA, which calls CreateFontIndirectW.
  SurveyFontHook(header, HookedFunction::CreateFontA, [&] {
    SurveyFontHook(header, HookedFunction::CreateFontIndirectA,
                   [&] { SurveyFontHook(header, HookedFunction::CreateFontIndirectW, nothing); });
    // Another thread's request at the same time is a request of its own.
    std::thread([&] { SurveyFontHook(header, HookedFunction::CreateFontW, nothing); }).join();
  });
  // The block is full now: requests are counted, and nested ones still cause no harm.
  SurveyFontHook(header, HookedFunction::CreateFontW,
                 [&] { SurveyFontHook(header, HookedFunction::CreateFontIndirectW, nothing); });
  const SurveyRecord record = ReadSurveyBlock(block.data(), block.size());
  ASSERT_EQ(record.kept.size(), 2u);
  EXPECT_EQ(record.kept[0].function, HookedFunction::CreateFontA);
  EXPECT_TRUE(record.kept[0].CalledInside(HookedFunction::CreateFontIndirectA));
  EXPECT_TRUE(record.kept[0].CalledInside(HookedFunction::CreateFontIndirectW));
  EXPECT_FALSE(record.kept[0].CalledInside(HookedFunction::CreateFontW));
  EXPECT_EQ(record.kept[1].function, HookedFunction::CreateFontW);
  EXPECT_EQ(record.kept[1].inner, 0u);
  // Inner requests are no requests of the game's: only the outer ones count.
  EXPECT_EQ(record.Calls(HookedFunction::CreateFontW), 2u);
  EXPECT_EQ(record.Calls(HookedFunction::CreateFontIndirectW), 0u);
  EXPECT_EQ(record.notKept, 1u);
  EXPECT_NE(FormatSurveyRecord(record, "g.exe")
                .find("pitch=0 inside=CreateFontIndirectA,CreateFontIndirectW\n"),
            std::string::npos);

  // Once the outer request has ended, the next one starts afresh.
  Block next(1);
  header = StartSurvey(next.data(), next.size(), kGame, 1252);
  SurveyFontHook(header, HookedFunction::CreateFontIndirectW, nothing);
  EXPECT_EQ(ReadSurveyBlock(next.data(), next.size()).kept.at(0).inner, 0u);
}

// The slot keeps a bit for every row of the table, past the 32nd too.
TEST(SurveyRecord, InnerCallsOfEveryRowReadBack) {
  Block block(1);
  SurveyHeader* header = StartSurvey(block.data(), block.size(), kGame, 1252);
  SurveySlot* slot = BeginSurveyCall(header, HookedFunction::CreateFontA);
  ASSERT_NE(slot, nullptr);
  const HookedFunction last = HookedFunctionAt(kHookedFunctionCount - 1);
  ASSERT_GE(kHookedFunctionCount, 33u);
  NoteInnerCall(slot, last);
  NoteInnerCall(slot, HookedFunction::CreateFontW);
  EndSurveyCall(slot);
  const SurveyCall call = ReadSurveyBlock(block.data(), block.size()).kept.at(0);
  for (size_t f = 0; f < kHookedFunctionCount; ++f) {
    const HookedFunction function = HookedFunctionAt(f);
    EXPECT_EQ(call.CalledInside(function),
              function == last || function == HookedFunction::CreateFontW)
        << HookedFunctionName(function);
  }
}

// The lead-byte rule an engine cuts its lines by: one character is one byte
// that is no lead byte, or a lead byte and the byte after it.
TEST(SurveyRecord, OneShiftJisCharacterIsOneByteOrALeadByteAndItsTrail) {
  struct Case {
    const char* bytes;
    size_t count;
    bool one;
  } cases[] = {
      {"A", 1, true},         {"\xB1", 1, true},       // ASCII, half-width katakana
      {"\x82\xA0", 2, true}, {"\xE0\x40", 2, true}, {"\xFC\xFC", 2, true},  // あ, 漾, the last lead
      {"\x81", 1, false},     // a lead byte alone
      {"AB", 2, false},       {"A\x82", 2, false},      // two characters, or one and a half
      {"\x82\xA0\x82\xA2", 4, false},
      {"\xA1\xA2", 2, false},  // a GBK character: two katakana to Shift-JIS
      {"\xFD\x40", 2, false},  // FD is no lead byte
      {"", 0, false},
      {nullptr, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOneShiftJisCharacter(c.bytes, c.count), c.one)
        << (c.bytes ? c.bytes : "null") << " " << c.count;
  }
  char bytes[2] = {};
  EXPECT_EQ(CodeBytes(0x41, bytes), 1u);
  EXPECT_EQ(bytes[0], 'A');
  EXPECT_EQ(CodeBytes(0x82A0, bytes), 2u);
  EXPECT_EQ(std::string(bytes, 2), "\x82\xA0");
  EXPECT_EQ(CodeBytes(0x10000, bytes), 0u);
  EXPECT_EQ(CodeOfBytes("\x82\xA0", 2), 0x82A0u);
  EXPECT_EQ(CodeOfBytes("A", 1), 0x41u);
  EXPECT_EQ(CodeOfBytes("ABC", 3), 0u);
}

// As the text hooks record a call: counted always, a slot while the sample lasts.
void RecordText(SurveyHeader* header, HookedFunction function, const char* bytes, size_t count) {
  const uint32_t code = CodeOfBytes(bytes, count);
  SurveySlot* slot = BeginSurveyTextCall(header, function, IsOneShiftJisCharacter(bytes, count),
                                         static_cast<uint32_t>(count), code, code);
  if (!slot) return;
  std::u16string text;  // each byte as the character of that number, as code page 1252 has it
  for (size_t i = 0; i < count; ++i) text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]));
  SetSurveyText(slot, text.data(), text.size());
  EndSurveyCall(slot);
}

void RecordCode(SurveyHeader* header, HookedFunction function, uint32_t first, uint32_t last,
                const char16_t* text) {
  char bytes[2];
  const size_t count = CodeBytes(first, bytes);
  SurveySlot* slot = BeginSurveyTextCall(
      header, function, first == last && IsOneShiftJisCharacter(bytes, count),
      static_cast<uint32_t>(count), first, last);
  ASSERT_NE(slot, nullptr);
  if (text) SetSurveyText(slot, text, std::char_traits<char16_t>::length(text));
  EndSurveyCall(slot);
}

TEST(SurveyRecord, TextCallsReadBackWithTheirBytesCodesAndOneCharacterMark) {
  Block block(16);
  SurveyHeader* header = StartSurvey(block.data(), block.size(), kGame, 932);
  ASSERT_NE(header, nullptr);
  RecordText(header, HookedFunction::TextOutA, "A", 1);
  RecordText(header, HookedFunction::ExtTextOutA, "\xF0\x40", 2);  // a code the code page lacks
  RecordText(header, HookedFunction::DrawTextA, "Start game", 10);
  RecordText(header, HookedFunction::GetTextExtentPoint32A, "", 0);
  RecordCode(header, HookedFunction::GetGlyphOutlineA, 0x82A0, 0x82A0, u"\u3042");
  RecordCode(header, HookedFunction::GetCharWidthA, 0x20, 0x7E, nullptr);
  RecordCode(header, HookedFunction::GetCharABCWidthsA, 0x81, 0x81, u"\uFFFD");
  CountShiftJisConversion(header);
  CountShiftJisConversion(header);

  const SurveyRecord record = ReadSurveyBlock(block.data(), block.size());
  EXPECT_EQ(record.shiftJisConversions, 2u);
  EXPECT_EQ(record.OneCharacterCalls(HookedFunction::TextOutA), 1u);
  EXPECT_EQ(record.OneCharacterCalls(HookedFunction::DrawTextA), 0u);
  EXPECT_EQ(record.OneCharacterCalls(HookedFunction::GetGlyphOutlineA), 1u);
  EXPECT_EQ(record.OneCharacterCalls(HookedFunction::GetCharWidthA), 0u);
  EXPECT_EQ(FormatSurveyRecord(record, "game.exe"),
            "TypeFerry survey of game.exe (ANSI code page 932)\n"
            "7 calls, 7 recorded below.\n"
            "MultiByteToWideChar from Shift-JIS by the game's own modules: 2 calls (counted, not "
            "listed).\n"
            "1 TextOutA bytes=1 (41) one-character text=\"A\"\n"
            "2 ExtTextOutA bytes=2 (F0 40) one-character text=\"\xC3\xB0@\"\n"
            "3 DrawTextA bytes=10 text=\"Start game\"\n"
            "4 GetTextExtentPoint32A bytes=0 text=\"\"\n"
            "5 GetGlyphOutlineA code=0x82A0 bytes=2 one-character text=\"\xE3\x81\x82\"\n"
            "6 GetCharWidthA codes=0x20-0x7E\n"
            "7 GetCharABCWidthsA code=0x81 bytes=1 text=\"\xEF\xBF\xBD\"\n");
}

// Thousands of text calls a second, from several threads: each is counted,
// only the first kSurveyTextSample of each function take a slot, and the
// font requests and titles that come after them are all kept.
TEST(SurveyRecord, TextCallsAreCountedButTakeOnlyASampleOfTheSlots) {
  const std::vector<HookedFunction> textFunctions =
      FunctionsDoing({FunctionJob::Draws, FunctionJob::Measures});
  const uint32_t kTextFunctions = static_cast<uint32_t>(textFunctions.size());
  const uint32_t kCapacity = kTextFunctions * kSurveyTextSample + 3;
  constexpr int kThreads = 4;
  constexpr int kCallsEach = 3000;  // per thread and function
  Block block(kCapacity);
  SurveyHeader* header = StartSurvey(block.data(), block.size(), kGame, 932);
  ASSERT_NE(header, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([header, t, &textFunctions] {
      for (int i = 0; i < kCallsEach; ++i) {
        for (HookedFunction f : textFunctions) {
          // Every other call one character (a double-byte one on odd threads).
          const char* bytes = i % 2 ? (t % 2 ? "\x82\xA0" : "A") : "AB";
          RecordText(header, f, bytes, std::strlen(bytes));
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  Record(header, {HookedFunction::CreateFontA, u"Arial", 20, 0, 0});
  Record(header, {HookedFunction::CreateWindowExW, u"Ferry", 0, 0x00CF0000, 0x10020});
  Record(header, {HookedFunction::SetWindowTextW, u"Ferry 2", 0, 0x00CF0000, 0x10020});
  EXPECT_EQ(BeginSurveyCall(header, HookedFunction::CreateFontW), nullptr);  // now it is full

  const SurveyRecord record = ReadSurveyBlock(block.data(), block.size());
  constexpr uint32_t kEach = kThreads * kCallsEach;
  for (HookedFunction f : textFunctions) {
    EXPECT_EQ(record.Calls(f), kEach) << HookedFunctionName(f);
    EXPECT_EQ(record.OneCharacterCalls(f), kEach / 2) << HookedFunctionName(f);
  }
  EXPECT_EQ(record.notSampled, kTextFunctions * (kEach - kSurveyTextSample));
  EXPECT_EQ(record.notKept, 1u);
  EXPECT_EQ(record.unfinished, 0u);
  ASSERT_EQ(record.kept.size(), kCapacity);
  EXPECT_EQ(record.kept[kCapacity - 3].text, "Arial");
  EXPECT_EQ(record.kept[kCapacity - 1].text, "Ferry 2");
  for (size_t i = 0; i + 3 < record.kept.size(); ++i) {
    const SurveyCall& c = record.kept[i];
    EXPECT_TRUE(IsTextFunction(c.function));
    EXPECT_EQ(c.oneCharacter, c.text != "AB") << c.text;
  }
  const std::string text = FormatSurveyRecord(record, "game.exe");
  EXPECT_NE(text.find("; " + std::to_string(record.notSampled) +
                      " more narrow text calls (past the first 64 of each function) are counted "
                      "in the summary, not listed; 1 more came after the record was full"),
            std::string::npos)
      << text.substr(0, 400);
}

// Wine's TextOutA goes on to ExtTextOutA: one call of the game, one count.
TEST(SurveyTextGuard, ATextCallTheSystemMakesInsideAnotherIsNotCounted) {
  Block block(8);
  SurveyHeader* header = StartSurvey(block.data(), block.size(), kGame, 932);
  ASSERT_NE(header, nullptr);
  const auto hook = [header](HookedFunction function, const auto& inside) {
    SurveyTextGuard guard;
    if (guard.Outermost()) RecordText(header, function, "A", 1);
    inside();
  };
  const auto nothing = [] {};
  hook(HookedFunction::TextOutA, [&] {
    hook(HookedFunction::ExtTextOutA, nothing);
    // Another thread's call at the same time is a call of its own.
    std::thread([&] { hook(HookedFunction::GetTextExtentPoint32A, nothing); }).join();
  });
  hook(HookedFunction::ExtTextOutA, nothing);  // the guard is gone: counted again
  const SurveyRecord record = ReadSurveyBlock(block.data(), block.size());
  EXPECT_EQ(record.Calls(HookedFunction::TextOutA), 1u);
  EXPECT_EQ(record.Calls(HookedFunction::ExtTextOutA), 1u);
  EXPECT_EQ(record.Calls(HookedFunction::GetTextExtentPoint32A), 1u);
}

}  // namespace

// Window names a game hands to CreateWindowEx: only a text is read; a
// resource number, in either form, is taken as the number without reading
// past it (a number in place of the pointer is no address at all).
TEST(SurveyRecord, AWindowNameThatNamesAResourceIsNeverReadAsText) {
  const char narrowIcon[] = "\xFF\x00\x7F";  // 0xFF, then 0x7F00
  const char16_t wideIcon[] = {0xFFFF, 32512, 0};
  struct Case {
    const char* what;
    const char* narrow;
    const char16_t* wide;
    bool resource;
    uint32_t number;
  } cases[] = {
      {"a title", "Ferry", u"Ferry", false, 0},
      {"no name", nullptr, nullptr, false, 0},
      {"the empty name", "", u"", false, 0},
      {"a number in place of the pointer", reinterpret_cast<const char*>(uintptr_t{32512}),
       reinterpret_cast<const char16_t*>(uintptr_t{32512}), true, 32512},
      {"the marked form", narrowIcon, wideIcon, true, 32512},
  };
  for (const Case& c : cases) {
    uint32_t number = 0;
    EXPECT_EQ(WindowNameIsResource(c.narrow, &number), c.resource) << c.what;
    if (c.resource) {
      EXPECT_EQ(number, c.number) << c.what;
    }
    number = 0;
    EXPECT_EQ(WindowNameIsResource(c.wide, &number), c.resource) << c.what;
    if (c.resource) {
      EXPECT_EQ(number, c.number) << c.what;
    }
  }
}
