/*
 * Tests how the font enumeration hook adds Japanese faces the system lacks. It checks the fixed
 * table of reported faces and which faces a request adds given the system's own list. It also
 * checks whether a CreateFont would change a face under a FontView, and how added faces reach the
 * game's callback after the system's part. A last test covers the guard that leaves only the
 * outermost enumeration in charge.
 */
#include "fonts/japanese_faces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fonts/font_settings.h"

namespace {

using Faces = std::vector<std::u16string>;

// The names first, then each again with '@', the prefix GDI gives a face's vertical-writing form.
const Faces kEveryReported = {
    u"ＭＳ ゴシック",  u"ＭＳ 明朝",  u"ＭＳ Ｐゴシック",  u"ＭＳ Ｐ明朝",  u"MS UI Gothic",
    u"MS Gothic",      u"MS Mincho", u"MS PGothic",       u"MS PMincho",  u"@ＭＳ ゴシック",
    u"@ＭＳ 明朝",     u"@ＭＳ Ｐゴシック", u"@ＭＳ Ｐ明朝", u"@MS UI Gothic", u"@MS Gothic",
    u"@MS Mincho",     u"@MS PGothic", u"@MS PMincho"};

// A request that names a character set; the rows below pass false as the second field for calls
// that take none.
FaceEnumeration Named(const std::u16string& face, uint32_t charset) {
  return FaceEnumeration{face, true, charset};
}

TEST(JapaneseFaces, TheTableHoldsEachNameAndItsVerticalFormOnce) {
  EXPECT_EQ(ReportedJapaneseFaces(), kEveryReported);
}

struct AddRow {
  const char* name;
  FaceEnumeration request;
  Faces systemFaces;
  Faces added;
};

class FacesToAdd : public testing::TestWithParam<AddRow> {};

TEST_P(FacesToAdd, AddsOnlyWhatTheSystemLacks) {
  const AddRow& row = GetParam();
  EXPECT_EQ(JapaneseFacesToAdd(row.request, row.systemFaces), row.added);
}

// In these rows a face is added only if it is not on the system's list. The request must name it
// (in any ASCII case) or name no face, and its character set must be Shift-JIS, DEFAULT or absent.
// A named request that the system answered with any face, even a substitute, adds nothing. The
// system's list is compared without ASCII case, so "ms gothic" keeps out "MS Gothic".
INSTANTIATE_TEST_SUITE_P(
    Requests, FacesToAdd,
    testing::Values(
        AddRow{"MissingJapaneseName", Named(u"ＭＳ ゴシック", kShiftJisCharset), {},
               {u"ＭＳ ゴシック"}},
        AddRow{"EveryCharset", Named(u"MS Mincho", kDefaultCharset), {}, {u"MS Mincho"}},
        AddRow{"OlderCallsTakeNoCharset", FaceEnumeration{u"ＭＳ Ｐ明朝", false, 0}, {},
               {u"ＭＳ Ｐ明朝"}},
        AddRow{"VerticalForm", Named(u"@ＭＳ Ｐゴシック", kShiftJisCharset), {},
               {u"@ＭＳ Ｐゴシック"}},
        // GDI compares faces without regard to the case of ASCII letters; the
        // face comes back as the table spells it.
        AddRow{"AnyCase", Named(u"ms ui gothic", kShiftJisCharset), {}, {u"MS UI Gothic"}},
        AddRow{"SystemHasIt", Named(u"ＭＳ ゴシック", kShiftJisCharset), {u"ＭＳ ゴシック"}, {}},
        AddRow{"SystemReportsASubstitute", Named(u"MS Gothic", kShiftJisCharset),
               {u"Noto Sans CJK JP"}, {}},
        AddRow{"OtherCharset", Named(u"ＭＳ ゴシック", 0), {}, {}},
        AddRow{"ChineseCharset", FaceEnumeration{u"", true, 134}, {}, {}},
        AddRow{"FaceNotInTheTable", Named(u"Meiryo", kShiftJisCharset), {}, {}},
        AddRow{"PrefixIsNoMatch", Named(u"MS Gothic Bold", kShiftJisCharset), {}, {}},
        AddRow{"EveryFace", FaceEnumeration{u"", true, kShiftJisCharset}, {u"Tahoma"},
               kEveryReported},
        AddRow{"EveryFaceLeavesOutWhatTheSystemHas", FaceEnumeration{u"", false, 0},
               {u"ms gothic", u"Tahoma", u"@MS Gothic", u"ＭＳ 明朝", u"ＭＳ 明朝"},
               {u"ＭＳ ゴシック", u"ＭＳ Ｐゴシック", u"ＭＳ Ｐ明朝", u"MS UI Gothic",
                u"MS Mincho", u"MS PGothic", u"MS PMincho", u"@ＭＳ ゴシック", u"@ＭＳ 明朝",
                u"@ＭＳ Ｐゴシック", u"@ＭＳ Ｐ明朝", u"@MS UI Gothic", u"@MS Mincho",
                u"@MS PGothic", u"@MS PMincho"}}),
    [](const testing::TestParamInfo<AddRow>& info) { return std::string(info.param.name); });

// The -1 defaults leave both condition faces unset, the meaning -1 has in the settings.
FontView Changing(bool conditional = false, const std::u16string& wanted = u"-1",
                  const std::u16string& excluded = u"-1") {
  FontView view;
  view.font.changeFace = true;
  view.font.conditional = conditional;
  view.conditions.wantedWide = wanted;
  view.conditions.excludedWide = excluded;
  return view;
}

struct ChangeRow {
  const char* name;
  FontView view;
  std::u16string face;
  bool changed;
};

class ChangedByCreateFont : public testing::TestWithParam<ChangeRow> {};

TEST_P(ChangedByCreateFont, OnlyAFaceACreateFontChangesIsReported) {
  const ChangeRow& row = GetParam();
  // With conditions on and no wanted face, any face not excluded counts as changed; a wanted face
  // admits only itself, so its '@' form is not.
  EXPECT_EQ(CreateFontChangesFace(row.view, row.face), row.changed);
}

FontView NotChanging() {
  FontView view = Changing();
  view.font.changeFace = false;
  return view;
}

// A condition face set while ConditCHANGEFONT is off decides nothing.
FontView ConditionsOff() {
  FontView view = Changing(false, u"Arial");
  return view;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ChangedByCreateFont,
    testing::Values(
        ChangeRow{"ChangeFontOff", NotChanging(), u"ＭＳ ゴシック", false},
        ChangeRow{"EveryFontChanged", Changing(), u"ＭＳ ゴシック", true},
        ChangeRow{"ConditionsOff", ConditionsOff(), u"MS Gothic", true},
        ChangeRow{"ConditionWithoutFace", Changing(true), u"@MS Mincho", true},
        ChangeRow{"ConditionFace", Changing(true, u"ＭＳ ゴシック"), u"ＭＳ ゴシック", true},
        ChangeRow{"OtherThanConditionFace", Changing(true, u"ＭＳ ゴシック"), u"@ＭＳ ゴシック",
                  false},
        ChangeRow{"ExcludedFace", Changing(true, u"-1", u"MS Gothic"), u"MS Gothic", false},
        ChangeRow{"NotExcluded", Changing(true, u"-1", u"MS Gothic"), u"MS PGothic", true}),
    [](const testing::TestParamInfo<ChangeRow>& info) { return std::string(info.param.name); });

// A run of one enumeration: the system's part, then the added faces the
// platform can report, with the game's answers.
struct EnumerationRun {
  SystemEnumeration system;
  Faces unreportable;             // faces the platform has no metrics for
  std::vector<int> gameAnswers;   // the game's callback, in order; 1 after the last
  Faces shown;                    // what the game's callback got of the added faces
  int result = -1;
};

// The first lambda stands for the system's own enumeration. The second reports one added face to
// the game. It returns nullopt for a face without metrics, so that face is skipped and never
// shown; otherwise it returns the game's next answer.
void Enumerate(EnumerationRun* run, const FaceEnumeration& request, const FontView& view) {
  size_t answer = 0;
  run->result = EnumerateWithJapaneseFaces(
      request, view, [&] { return run->system; },
      [&](const std::u16string& face) -> std::optional<int> {
        for (const std::u16string& u : run->unreportable) {
          if (u == face) return std::nullopt;
        }
        run->shown.push_back(face);
        return answer < run->gameAnswers.size() ? run->gameAnswers[answer++] : 1;
      });
}

TEST(EnumerateWithJapaneseFaces, AddsAfterTheSystemAndReturnsTheLastAnswer) {
  EnumerationRun run;
  run.system = {1, false, {}};
  run.gameAnswers = {7, 9};
  Enumerate(&run, Named(u"ＭＳ ゴシック", kShiftJisCharset), Changing());
  EXPECT_EQ(run.shown, Faces{u"ＭＳ ゴシック"});
  // The game's answer 7 replaces the system's 1 as the result; the 9 goes unused because only one
  // face is added.
  EXPECT_EQ(run.result, 7);
}

TEST(EnumerateWithJapaneseFaces, GameThatStopsGetsNoMoreCalls) {
  EnumerationRun run;
  run.system = {1, false, {}};
  // The third answer, 0, stops the run: three faces are shown and 0 is returned.
  run.gameAnswers = {1, 1, 0, 1};
  Enumerate(&run, FaceEnumeration{}, Changing());
  EXPECT_EQ(run.shown, (Faces{u"ＭＳ ゴシック", u"ＭＳ 明朝", u"ＭＳ Ｐゴシック"}));
  EXPECT_EQ(run.result, 0);
}

TEST(EnumerateWithJapaneseFaces, StopDuringTheSystemsPartEndsIt) {
  EnumerationRun run;
  // This system part reports a stop, so no face is added and its 0 is the result.
  run.system = {0, true, {u"Tahoma"}};
  Enumerate(&run, FaceEnumeration{}, Changing());
  EXPECT_TRUE(run.shown.empty());
  EXPECT_EQ(run.result, 0);
}

TEST(EnumerateWithJapaneseFaces, SwitchedOffGivesTheSystemsResultAlone) {
  EnumerationRun run;
  run.system = {5, false, {}};
  Enumerate(&run, Named(u"MS Gothic", kShiftJisCharset), NotChanging());
  EXPECT_TRUE(run.shown.empty());
  EXPECT_EQ(run.result, 5);
}

TEST(EnumerateWithJapaneseFaces, FaceWithoutMetricsIsSkippedAndTheSystemsResultStays) {
  EnumerationRun run;
  run.system = {3, false, {}};
  // The only candidate has no metrics, so the game sees nothing and the system's 3 stands.
  run.unreportable = {u"MS Gothic"};
  Enumerate(&run, Named(u"MS Gothic", kShiftJisCharset), Changing());
  EXPECT_TRUE(run.shown.empty());
  EXPECT_EQ(run.result, 3);
}

// With a condition face, only the faces a CreateFont changes are added.
TEST(EnumerateWithJapaneseFaces, EveryFaceGetsOnlyTheFacesTheConditionsChange) {
  EnumerationRun run;
  run.system = {1, false, {}};
  // Of the whole table, only ＭＳ 明朝 passes the wanted condition face, so it alone is added.
  Enumerate(&run, FaceEnumeration{}, Changing(true, u"ＭＳ 明朝"));
  EXPECT_EQ(run.shown, Faces{u"ＭＳ 明朝"});
}

TEST(FontEnumerationGuard, InnerCallsPassThroughButTheGamesCallbackIsServed) {
  FontEnumerationGuard outer;
  ASSERT_TRUE(outer.Outermost());
  {
    FontEnumerationGuard inner;
    EXPECT_FALSE(inner.Outermost());
  }
  {
    // While a GameCallback lives, the game's callback is running, and an enumeration it starts is
    // outermost again; once it closes, the outer guard holds once more.
    FontEnumerationGuard::GameCallback callback;
    FontEnumerationGuard again;
    EXPECT_TRUE(again.Outermost());
  }
  FontEnumerationGuard afterCallback;
  EXPECT_FALSE(afterCallback.Outermost());
}

}  // namespace
