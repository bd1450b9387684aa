// What the connection manager and the property code need from parts of the game
// that live elsewhere: the sound service, the room-service error panel and the
// local artist record. The program installs the game's own (ServicesMatchHost);
// tests install one that records what is asked and answers with a fixed artist.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "base/host_slot.h"
#include "net/rooms/codes.h"

namespace quibbo {

class MatchHost {
 public:
  virtual ~MatchHost() = default;

  // SoundManager.Create: the sound service exists afterwards.
  virtual void CreateSoundService() = 0;
  // SE DataAnalys at volume 0.3, pitch 1: connecting for a match.
  virtual void PlayConnecting() = 0;
  // SE OK at volume 0.6, pitch 1: another player entered the room.
  virtual void PlayPlayerEntered() = 0;
  // SoundManager.SoundStop.
  virtual void StopSoundEffects() = 0;
  // NetErrorPanel.CreatePun: the lost connection's panel; its button runs `next`.
  virtual void ShowRoomError(net::rooms::DisconnectCause cause, std::function<void()> next) = 0;

  // The object id of the local artist record (NCArtist.GetMyObj); "" until known.
  virtual std::string MyArtistID() = 0;
  // NCArtist.GetMyNickName.
  virtual std::string MyNickName() = 0;
};

// The host the match code uses; the program installs ServicesMatchHost.
using MatchHostSlot = base::HostSlot<MatchHost>;

}  // namespace quibbo
