/*
 * Waits, frame by frame, until the account, the artist record and the room connection are all
 * ready, then enters the chosen mode once. Update runs the check, SaveNameThenEnter puts a save in
 * between when the name is new, and Enter drops the title's connection, sets Game::mode and hands
 * over to a connect call or a scene load.
 */
#include "game/scenes/launch_start.h"

#include "engine/log.h"
#include "game/backend/nc_artist.h"
#include "game/backend/nc_user.h"
#include "game/frame/game.h"
#include "game/match/online_manager.h"
#include "game/sound/sound_manager.h"
#include "game/storage/kv_save_data.h"

namespace quibbo {

std::optional<LaunchStart::Entry> LaunchStart::Parse(const std::string& name) {
  if (name == "online") return Entry::Online;
  if (name == "draw") return Entry::Draw;
  if (name == "quiz") return Entry::Quiz;
  if (name == "inspect") return Entry::Inspect;
  return std::nullopt;
}

LaunchStart& LaunchStart::Create(engine::World& world, Entry entry, std::string name) {
  return world.CreateObject("LaunchStart").AddComponent<LaunchStart>(entry, std::move(name));
}

void LaunchStart::Awake() { GetObject().DontDestroyOnLoad(); }

// The title connects in mode None once the account is ready; a button press comes after that.
bool LaunchStart::ServicesReady() const {
  OnlineManager* online = OnlineManager::I();
  return NCUser::I && NCUser::I->ready && NCArtist::GetMyObj() && online &&
         online->Pun().Client().State() == net::rooms::ClientState::ConnectedToMaster;
}

void LaunchStart::Update() {
  if (started_ || !ServicesReady()) return;
  // Set before the save begins, since Enter may run only in its completion and Update would
  // otherwise start the save again each frame.
  started_ = true;
  SaveNameThenEnter();
}

void LaunchStart::SaveNameThenEnter() {
  if (name_.empty() || KvSaveData::GetString("name", std::string()) == name_) return Enter();
  engine::LogInfo("start: saving the name " + name_);
  NCArtist::SetMyNickName(name_);
  NCArtist::Save(NCArtist::GetMyObj(), true, engine::IfAlive(*this, [this] {
                   // Stored only when the record's save completes, so a launch cut off before that
                   // tries the name again next time.
                   KvSaveData::SetString("name", name_);
                   KvSaveData::Save();
                   Enter();
                 }));
}

void LaunchStart::Enter() {
  OnlineManager* online = OnlineManager::I();
  if (SoundManager* sound = SoundManager::I()) sound->MusicStop();
  online->Disconnect();
  switch (entry_) {
    case Entry::Online:
      engine::LogInfo("start: online match");
      Game::mode = Game::Mode::Online;
      online->Connect();
      GetObject().Destroy();
      return;
    case Entry::Inspect:
      // The server refuses a verdict from anyone but a moderator; the scene shows what it can fetch.
      engine::LogInfo("start: inspection");
      Game::mode = Game::Mode::Inspect;
      GetWorld().LoadScene("SceneInspect");
      GetObject().Destroy();
      return;
    case Entry::Draw:
    case Entry::Quiz:
      engine::LogInfo(entry_ == Entry::Draw ? "start: free draw" : "start: free quiz");
      Game::mode = entry_ == Entry::Draw ? Game::Mode::FreeDraw : Game::Mode::FreeQuiz;
      // Destroy waits for the delayed call because the lambda uses this; the other modes have
      // nothing pending and remove the object at once.
      Delay(0.2f, [this] {
        if (OnlineManager* o = OnlineManager::I()) o->ConnectOffline();
        GetObject().Destroy();
      });
      return;
  }
}

}  // namespace quibbo
