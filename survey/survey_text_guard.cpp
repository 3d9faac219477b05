/*
 * A per-thread flag marks a running survey text hook, and only the outermost guard clears it when
 * it ends.
 */
#include "survey/survey_text_guard.h"

namespace {
thread_local bool t_inSurveyTextHook = false;
}  // namespace

SurveyTextGuard::SurveyTextGuard() : outermost_(!t_inSurveyTextHook) {
  t_inSurveyTextHook = true;
}

SurveyTextGuard::~SurveyTextGuard() {
  if (outermost_) t_inSurveyTextHook = false;
}
