// What the title shows of the long-lived services: whether the remote
// configuration was fetched, whether the backend account is ready, how the
// room-service connection stands and how many other players are online, read
// from the services' own reports each frame. Main thread only.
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

  // The player's texts ("ゲーム設定", "取得しました", ...).
  static std::string ConfigText(ServiceStep step);
  static std::string AccountText(ServiceStep step);
  static std::string RoomText(ServiceStep step);
  static std::string ActivesText(int actives);
  // One line for the log: "configuration fetched, account ready, room service connected, 2 online".
  std::string LogLine() const;
};

}  // namespace quibbo
