#include "survey/survey_font_guard.h"

namespace {
thread_local bool t_inSurveyFontHook = false;
}

SurveyFontGuard::SurveyFontGuard() : outermost_(!t_inSurveyFontHook) {
  if (outermost_) t_inSurveyFontHook = true;
}

SurveyFontGuard::~SurveyFontGuard() {
  if (outermost_) t_inSurveyFontHook = false;
}
