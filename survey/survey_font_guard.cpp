#include "survey/survey_font_guard.h"

namespace {
thread_local bool t_inSurveyFontHook = false;
// Written and read by this thread alone while the outer request runs.
thread_local SurveySlot* t_outerSlot = nullptr;
}  // namespace

SurveyFontGuard::SurveyFontGuard(HookedFunction function) : outermost_(!t_inSurveyFontHook) {
  if (outermost_) {
    t_inSurveyFontHook = true;
  } else if (t_outerSlot) {
    NoteInnerCall(t_outerSlot, function);
  }
}

SurveyFontGuard::~SurveyFontGuard() {
  if (!outermost_) return;
  t_inSurveyFontHook = false;
  t_outerSlot = nullptr;
}

void SurveyFontGuard::SetSlot(SurveySlot* slot) {
  if (outermost_) t_outerSlot = slot;
}
