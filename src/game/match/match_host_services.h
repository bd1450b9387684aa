// The match code's host on the game's own services: SoundManager for the
// sounds, NetErrorPanel.CreatePun for a lost connection and the account's
// artist record (NCArtist) for the local artist's id and nick name. The
// program installs it as the MatchHost. Main thread only.
#pragma once

#include "game/match/match_host.h"

namespace quibbo {

class ServicesMatchHost : public MatchHost {
 public:
  void CreateSoundService() override;
  void PlayConnecting() override;
  void PlayPlayerEntered() override;
  void StopSoundEffects() override;
  void ShowRoomError(net::rooms::DisconnectCause cause, std::function<void()> next) override;
  std::string MyArtistID() override;
  std::string MyNickName() override;
};

}  // namespace quibbo
