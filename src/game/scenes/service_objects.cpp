/*
 * Creates the missing services when a title is built, using each static pointer as the mark of one
 * already running.
 */
#include "game/scenes/service_objects.h"

#include "engine/log.h"
#include "game/backend/nc_user.h"
#include "game/config/fb_service.h"
#include "game/match/online_manager.h"
#include "game/scenes/server_settings.h"
#include "game/sound/sound_manager.h"
#include "game/storage/kv_save_data.h"

namespace quibbo {

void EnsureServiceObjects(engine::World& world) {
  SoundManager::Create();
  // Takes the address as it stands now, so ServerSettings::Apply has to come before the first
  // title is built.
  if (!FbService::I()) FbService::Create(world, ServerSettings::Url());
  if (!OnlineManager::I()) OnlineManager::Create(world);
  if (!NCUser::I) {
    // The account decides by the saved artist id; say which way it goes.
    engine::LogInfo(KvSaveData::ContainsKey("artistID") ? "backend account: logging in with the saved account"
                                                        : "backend account: signing up a new account");
    NCUser::CreateServiceObject(world);
  }
}

}  // namespace quibbo
