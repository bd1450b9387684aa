/*
 * Update does the counting each frame and hands over to TimeOut, which closes the connection,
 * charges the counter and only then offers the way back to the title.
 */
#include "game/match/no_play_to_quit.h"

#include "engine/input/input.h"
#include "engine/log.h"
#include "game/config/fb_remote_config.h"
#include "game/match/online_manager.h"
#include "game/panels/message_panel.h"
#include "game/storage/kv_save_data.h"

namespace quibbo {

NoPlaytoQuit& NoPlaytoQuit::Create(engine::World& world) {
  return world.CreateObject("NoPlaytoQuit").AddComponent<NoPlaytoQuit>();
}

void NoPlaytoQuit::Awake() {
  if (instance_ && instance_ != this) instance_->GetObject().Destroy();
  instance_ = this;
  GetObject().DontDestroyOnLoad();
}

void NoPlaytoQuit::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

bool NoPlaytoQuit::AnyInput() {
  engine::Input* input = engine::Input::Current();
  return input && (input->TouchCount() > 0 || input->AnyKeyDown() || input->PrimaryButtonHeld());
}

void NoPlaytoQuit::Update() {
  if (AnyInput()) noPlayTime = 0;
  if (!watch) return;
  noPlayTime += GetWorld().Time().DeltaTime();
  // A limit of 60 gives 60 * 1.2, so the idle count must reach 72.
  if (noPlayTime >= static_cast<float>(FbRemoteConfig::TimeLimit()) * 1.2f) TimeOut();
}

void NoPlaytoQuit::TimeOut() {
  noPlayTime = 0;
  // Without this the count would start over and could fire again under the open message.
  watch = false;
  engine::LogInfo("idle for too long: leaving the room");
  // Disconnect marks the loss as requested, so OnDisconnected raises no error panel besides this
  // message.
  if (OnlineManager* online = OnlineManager::I()) online->Disconnect();
  KvSaveData::AddInt(2, kTurnsKey);
  KvSaveData::Save();
  MessagePanel::CreateOneAction("", "一定時間、操作がなかったので切断されました。", "OK",
                                engine::IfAlive(*this, [this] { GetWorld().LoadScene(kTitleScene); }));
}

}  // namespace quibbo
