#pragma once
// One font request, one line in the record. The system's font functions call
// each other (Wine's CreateFontA and CreateFontW call CreateFontIndirectW):
// while a survey hook runs on a thread, a font request made on that same
// thread is the system's own. It gets no line of its own; the outer
// request's line notes that it was called inside, since a MODE hooking only
// the inner function still changes the outer request on that system.

#include "survey/survey_record.h"

class SurveyFontGuard {
 public:
  explicit SurveyFontGuard(HookedFunction function);
  ~SurveyFontGuard();
  SurveyFontGuard(const SurveyFontGuard&) = delete;
  SurveyFontGuard& operator=(const SurveyFontGuard&) = delete;

  bool Outermost() const { return outermost_; }
  // The outermost request's slot (null when none was free), which the
  // requests made inside it mark.
  void SetSlot(SurveySlot* slot);

 private:
  bool outermost_;
};
