#pragma once
// One narrow text call of the game, one count. The system's text functions
// call each other (Wine's TextOutA calls ExtTextOutA, DrawTextA calls
// DrawTextExA): while a survey text hook runs on a thread, a text call made
// on that same thread is the system's own, and is not counted.

class SurveyTextGuard {
 public:
  SurveyTextGuard();
  ~SurveyTextGuard();
  SurveyTextGuard(const SurveyTextGuard&) = delete;
  SurveyTextGuard& operator=(const SurveyTextGuard&) = delete;

  bool Outermost() const { return outermost_; }

 private:
  bool outermost_;
};
