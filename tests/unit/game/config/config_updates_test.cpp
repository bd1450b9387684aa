/*
 * Runs the rules of FbUpdates::Decide through a table, with version, language and texts passed in
 * as arguments, so no client or host is needed. A newer remote version comes first, then a
 * what's-new text that is neither empty, "-" nor equal to the saved one. Otherwise the result is
 * None, or VersionUnreadable when the app's version is not a number.
 */
#include <gtest/gtest.h>

#include "engine/device.h"
#include "game/config/fb_updates.h"
#include "support/recording_fb_host.h"

namespace quibbo {
namespace {

using Kind = FbUpdates::Decision::Kind;

TEST(FbUpdatesTest, Decisions) {
  struct Case {
    // The app's version must be compared at float precision. 1.2f is slightly above the double
    // 1.2, so a comparison in double would prompt for an update when both sides say 1.2.
    float remote;
    // Only the leading decimal number counts: "1.0.0" equals 1.0 and is below 1.1, and "1.10"
    // reads as 1.1.
    const char* app;
    const char* language;
    const char* whatsNew;
    // The text confirmed last. It is compared as a whole, so any other non-empty text except "-"
    // counts as new.
    const char* saved;
    Kind kind;
    const char* message;
    const char* button;
  };
  const Case cases[] = {
      {1.3f, "1.2", "ja", "-", "-", Kind::UpdatePrompt, "新しいバージョンがあります！", "アップデート"},
      {1.3f, "1.2", "en", "-", "-", Kind::UpdatePrompt, "New version available!", "Update"},
      // The update prompt wins over a what's-new text.
      {1.3f, "1.2", "ja", "あたらしいおだい", "-", Kind::UpdatePrompt, "新しいバージョンがあります！",
       "アップデート"},
      {1.2f, "1.2", "ja", "-", "-", Kind::None, "", ""},
      {1.0f, "1.0.0", "ja", "-", "-", Kind::None, "", ""},
      {1.1f, "1.0.0", "ja", "-", "-", Kind::UpdatePrompt, "新しいバージョンがあります！", "アップデート"},
      // Decimal comparison: 1.9 is above 1.10.
      {1.9f, "1.10", "ja", "-", "-", Kind::UpdatePrompt, "新しいバージョンがあります！", "アップデート"},
      {1.0f, "1.2", "ja", "あたらしいおだい", "-", Kind::WhatsNew, "あたらしいおだい", "OK"},
      {1.0f, "1.2", "ja", "あたらしいおだい", "あたらしいおだい", Kind::None, "", ""},
      {1.0f, "1.2", "ja", "つぎのおだい", "あたらしいおだい", Kind::WhatsNew, "つぎのおだい", "OK"},
      {1.3f, "beta", "ja", "-", "-", Kind::VersionUnreadable, "", ""},
      // A retry while offline finds no fetched text: no blank panel.
      {1.0f, "1.2", "ja", "", "-", Kind::None, "", ""},
      {1.0f, "1.2", "ja", "", "", Kind::None, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("remote ") + std::to_string(c.remote) + " app " + c.app + " lang " + c.language +
                 " whatsNew " + c.whatsNew + " saved " + c.saved);
    auto d = FbUpdates::Decide(c.remote, c.app, c.language, c.whatsNew, c.saved);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.message, c.message);
    EXPECT_EQ(d.button, c.button);
    if (c.kind == Kind::UpdatePrompt) {
      EXPECT_EQ(d.headline, "UPDATE");
    }
    // A what's-new panel carries the remote text as its message and has no headline, unlike the
    // update prompt.
    if (c.kind == Kind::WhatsNew) {
      EXPECT_EQ(d.headline, "");
    }
  }
}

}  // namespace
}  // namespace quibbo
