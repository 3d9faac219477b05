#pragma once
// One font request, one line in the record. The system's font functions call
// each other (Wine's CreateFontA calls CreateFontIndirectW): while a survey
// hook runs on a thread, a font request made on that same thread is the
// system's own and is passed on without a record, as the MODE hooks pass it
// on without a rewrite.

class SurveyFontGuard {
 public:
  SurveyFontGuard();
  ~SurveyFontGuard();
  SurveyFontGuard(const SurveyFontGuard&) = delete;
  SurveyFontGuard& operator=(const SurveyFontGuard&) = delete;

  bool Outermost() const { return outermost_; }

 private:
  bool outermost_;
};
