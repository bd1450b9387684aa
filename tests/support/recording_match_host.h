// A MatchHost for tests: records the sounds, the stopped effects and the error
// panels the match code asks for, and answers with a fixed artist id and name.
// A test presses a panel's button by running its recorded action. Installs
// itself as the current host while alive. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/match/match_host.h"
#include "support/scoped_host.h"

namespace quibbo::testing {

class RecordingMatchHost : public MatchHost {
 public:
  struct ErrorPanel {
    net::rooms::DisconnectCause cause;
    std::function<void()> next;
  };

  std::vector<std::string> sounds;  // "DataAnalys", "OK", "stop"
  std::vector<ErrorPanel> errorPanels;
  int soundServices = 0;
  std::string artistID = "artist-1";
  std::string nickName = "テスト";

  void CreateSoundService() override { ++soundServices; }
  void PlayConnecting() override { sounds.push_back("DataAnalys"); }
  void PlayPlayerEntered() override { sounds.push_back("OK"); }
  void StopSoundEffects() override { sounds.push_back("stop"); }
  void ShowRoomError(net::rooms::DisconnectCause cause, std::function<void()> next) override {
    errorPanels.push_back({cause, std::move(next)});
  }
  std::string MyArtistID() override { return artistID; }
  std::string MyNickName() override { return nickName; }
};

// Installs a RecordingMatchHost for its lifetime.
using ScopedMatchHost = ScopedHost<MatchHost, RecordingMatchHost>;

}  // namespace quibbo::testing
