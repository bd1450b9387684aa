// The one-time store review prompt: opened at most once per install (the saved
// "RateThisApp"), in the device's language. Main thread only.
#pragma once

namespace quibbo {

class ReviewManager {
 public:
  ReviewManager() = delete;

  static bool AlreadyAsked();
  // False when already asked; else saves "RateThisApp" = 1 at once, opens the yes/no panel and returns true.
  static bool RequestReview();
  // Yes: the app's store page (the store app's own link on Android, the web page elsewhere).
  static void OnClickFun();
  static void OnClickNoThanks() {}
};

}  // namespace quibbo
