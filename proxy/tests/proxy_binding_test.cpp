/*
 * Tests BindExport case by case against one fixed system table. Also checks that
 * CallFailureMessage opens with the function, the proxy and the system path, and carries the
 * advice to remove the proxy. Each case's `what` is printed by gtest when that case fails.
 */
#include "proxy/proxy_binding.h"

#include <gtest/gtest.h>

namespace {

using proxy::BindingKind;
using proxy::Export;
using proxy::ExportTable;

// Builds an Export with only ordinal and name set; its other fields keep their defaults.
Export E(uint32_t ordinal, const char* name) {
  Export e;
  e.ordinal = ordinal;
  e.name = name;
  return e;
}

struct Case {
  const char* what;
  Export ours;
  BindingKind kind;
  // Checked only for ByName cases; the others pass "".
  const char* name;  // for ByName
};

TEST(BindExport, NamesFirstOrdinalsOnlyWhereNoNameCanMislead) {
  // The player's system DLL: PlaySoundA named at 3, 100 by ordinal only
  // (Windows' xinput1_3), 7 named differently than ours.
  ExportTable system;
  // Ordinal 3 is named PlaySoundA here. So an unnamed export at 3 still binds by ordinal, but
  // VerFindFileA at 7 must not take the named 7.
  system.exports = {E(2, ""), E(3, "PlaySoundA"), E(7, "GetFileVersionInfoSizeW"), E(100, "")};
  const Case kCases[] = {
      {"a name the system DLL has", E(3, "PlaySoundA"), BindingKind::ByName, "PlaySoundA"},
      {"the name at another ordinal there", E(9, "PlaySoundA"), BindingKind::ByName, "PlaySoundA"},
      {"a name Wine has and Windows exports by ordinal alone", E(100, "XInputGetStateEx"),
       BindingKind::ByOrdinal, ""},
      {"a missing name whose ordinal is another named function", E(7, "VerFindFileA"),
       BindingKind::Missing, ""},
      {"a missing name at an unused ordinal", E(50, "Direct3DCreate9On12"), BindingKind::Missing,
       ""},
      {"by ordinal only, present", E(2, ""), BindingKind::ByOrdinal, ""},
      {"by ordinal only, named there", E(3, ""), BindingKind::ByOrdinal, ""},
      {"by ordinal only, absent", E(4, ""), BindingKind::Missing, ""},
  };
  // For ByOrdinal, the expected ordinal is ours, which BindExport copies unchanged. Missing
  // bindings are checked only by kind.
  for (const Case& c : kCases) {
    const proxy::Binding b = proxy::BindExport(c.ours, system);
    EXPECT_EQ(b.kind, c.kind) << c.what;
    if (c.kind == BindingKind::ByName) {
      EXPECT_EQ(b.name, c.name) << c.what;
    }
    if (c.kind == BindingKind::ByOrdinal) {
      EXPECT_EQ(b.ordinal, c.ours.ordinal) << c.what;
    }
  }
}

TEST(CallFailureMessage, NamesTheFunctionTheProxyAndTheSystemDll) {
  const std::string path = "C:\\windows\\system32\\xinput1_3.dll";
  const std::string missing = proxy::CallFailureMessage(
      proxy::CallFailure::FunctionMissing, proxy::ExportLabel(E(100, "XInputGetStateEx")),
      "xinput1_3.dll", path, 0);
  // A find result of 0 means the message starts with exactly this sentence.
  EXPECT_EQ(missing.find("The game called XInputGetStateEx of xinput1_3.dll, but " + path +
                         " has no such function."),
            0u);
  EXPECT_NE(missing.find("remove xinput1_3.dll from the game's folder"), std::string::npos);
  // The unnamed export's label, "ordinal 2", must stand where a function name would.
  const std::string unloaded = proxy::CallFailureMessage(
      proxy::CallFailure::LibraryNotLoaded, proxy::ExportLabel(E(2, "")), "winmm.dll",
      "C:\\windows\\system32\\winmm.dll", 126);
  EXPECT_EQ(unloaded.find("The game called ordinal 2 of winmm.dll, but "
                          "C:\\windows\\system32\\winmm.dll could not be loaded (error 126)."),
            0u);
}

}  // namespace
