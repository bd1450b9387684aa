/*
 * Forwards each request of the match to the sound manager, the error panel or the account record
 * and keeps no state of its own. Effects and stops asked for while no sound manager exists are
 * dropped without an error.
 */
#include "game/match/match_host_services.h"

#include "game/backend/nc_artist.h"
#include "game/panels/net_error_panel.h"
#include "game/sound/sound_manager.h"

namespace quibbo {
namespace {

void PlayEffect(SE effect, float volume) {
  if (SoundManager* sound = SoundManager::I()) sound->SoundPlay(effect, volume, 1.0f);
}

}  // namespace

void ServicesMatchHost::CreateSoundService() { SoundManager::Create(); }

void ServicesMatchHost::PlayConnecting() { PlayEffect(SE::DataAnalys, 0.3f); }

void ServicesMatchHost::PlayPlayerEntered() { PlayEffect(SE::OK, 0.6f); }

void ServicesMatchHost::StopSoundEffects() {
  if (SoundManager* sound = SoundManager::I()) sound->SoundStop();
}

void ServicesMatchHost::ShowRoomError(net::rooms::DisconnectCause cause, std::function<void()> next) {
  NetErrorPanel::CreatePun(cause, std::move(next));
}

std::string ServicesMatchHost::MyArtistID() {
  NcObject mine = NCArtist::GetMyObj();
  // Without an artist record the id is an empty string.
  return mine ? mine->ObjectId() : "";
}

std::string ServicesMatchHost::MyNickName() { return NCArtist::GetMyNickName(); }

}  // namespace quibbo
