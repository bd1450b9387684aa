// What the title says about its services in one small line: nothing when the
// remote configuration, the backend account and the room service are all
// well, "じゅんび中…" while one is still on its way, and plainly what failed
// when something did (its error panel holds the retry). Read from the
// services' own reports each frame; never a server address or a cause name.
// Main thread only.
#pragma once

#include <string>

namespace quibbo {

enum class ServiceStep { Waiting, Working, Done, Failed };

struct TitleStatus {
  ServiceStep config = ServiceStep::Working;
  ServiceStep account = ServiceStep::Working;
  ServiceStep room = ServiceStep::Waiting;
  // Other players connected to the game (never negative).
  int actives = 0;

  bool operator==(const TitleStatus&) const = default;

  // `connectAsked`: the title has asked the room service to connect.
  static TitleStatus Read(bool connectAsked);

  // The player's line: "" when all is well.
  std::string Line() const;
  bool AnyFailed() const;
  static std::string ActivesText(int actives);
  // One line for the log: "configuration fetched, account ready, room service connected, 2 online".
  std::string LogLine() const;
};

}  // namespace quibbo
