/*
 * Runs the moderation walk over one fetched list and an index into it. Fetch fills the list and
 * SetupDoodle shows the entry at the index. A verdict or a skip moves the index on and calls
 * SetupDoodle again, until the list ends and the title loads. The current doodle is null before
 * the first entry and after the last, so the verdict and skip handlers check it before they act.
 */
#include "game/scenes/scene_inspect.h"

#include <sstream>

#include "engine/log.h"
#include "engine/ui/ui_canvas.h"
#include "game/backend/nc_artist.h"
#include "game/backend/nc_client.h"
#include "game/backend/nc_doodle.h"
#include "game/canvas/save_image.h"
#include "game/drawing/draw_tracer.h"
#include "game/frame/game.h"
#include "game/frame/util.h"
#include "game/panels/loading_panel.h"
#include "game/panels/net_error_panel.h"
#include "game/scenes/service_objects.h"
#include "game/sound/sound_manager.h"
#include "game/storage/kv_save_data.h"
#include "net/backend/backend_query.h"
#include "net/backend/iso_time.h"

namespace quibbo {
namespace {

void Play(SE effect, float volume = 0.6f) {
  if (SoundManager* sound = SoundManager::I()) sound->SoundPlay(effect, volume);
}

// A rate as the default format of a single-precision value prints it.
std::string RateText(net::backend::BackendObject& doodle, const std::string& key) {
  // The stream keeps up to six significant digits and drops trailing zeros: 0.5 gives "0.5", 1.0
  // gives "1", and a missing key gives "0".
  std::ostringstream out;
  out << NCExtension::GetFloat(doodle, key).value_or(0.0f);
  return out.str();
}

}  // namespace

std::int64_t SceneInspect::Now() { return clock ? clock() : net::backend::NowMillis(); }

void SceneInspect::Awake() { instance_ = this; }

void SceneInspect::OnDestroy() {
  // Clears the pointer only if it is still this object, so a newer scene that has already
  // registered itself in Awake stays reachable.
  if (instance_ == this) instance_ = nullptr;
}

void SceneInspect::Start() {
  // Created before Fetch, because ShowDoodle uses the tracer without a null check.
  tracer_ = &parts_.simpleDraw->GetObject().AddComponent<DrawTracer>(parts_.simpleDraw->Tool());
  parts_.textFinish->GetObject().Parent()->SetActive(false);
  WireButtons();
  Fetch();
}

void SceneInspect::WireButtons() {
  parts_.buttonKick->AddOnClick(*this, [this] { parts_.panelKick->SetActive(true); });
  // The index is captured by value, so each button keeps its own number from 0 to 2 after the loop
  // has ended.
  for (int i = 0; i < 3; ++i) {
    parts_.kickReasons[static_cast<std::size_t>(i)]->AddOnClick(*this, [this, i] { OnKick(i); });
    parts_.likeButtons[static_cast<std::size_t>(i)]->AddOnClick(*this, [this, i] { OnLike(i); });
  }
  parts_.buttonSkip->AddOnClick(*this, [this] { OnSkip(); });
  parts_.buttonShare->AddOnClick(*this, [this] { OnSNS(); });
  parts_.buttonQuit->AddOnClick(*this, [this] { OnQuit(); });
}

void SceneInspect::Fetch() {
  LoadingPanel* loading = LoadingPanel::Create();
  // Held weakly, since the overlay may be gone before the reply arrives.
  engine::Weak<engine::Object> overlay(loading ? &loading->GetObject() : nullptr);
  net::backend::BackendQuery query(NCDoodle::kClassName);
  query.EqualTo("inspect", 0).OrderByDescending("hot").Limit(kPageSize).Include("artistObj");
  NcClient::Get().Find(query,
                       engine::IfAlive(*this, [this, overlay](const auto& error, auto results, std::int64_t) {
                         // Removed before the error test, so both outcomes clear it. A retry runs
                         // Fetch again and creates a new one.
                         if (engine::Object* o = overlay.Get()) o->Destroy();
                         if (error) {
                           NetErrorPanel::CreateNcmb(*error, engine::IfAlive(*this, [this] { Fetch(); }));
                           return;
                         }
                         doodleList_ = std::move(results);
                         fetched_ = true;
                         index_ = 0;
                         engine::LogInfo("inspect: " + std::to_string(doodleList_.size()) + " doodles to judge");
                         SetupDoodle();
                       }));
}

// Shows the doodle at index, passing over those too short to replay.
void SceneInspect::SetupDoodle() {
  // A loop, so a run of unusable doodles is passed over in one call. Both pointers are cleared
  // first: once the list has ended, or when it was empty, the verdict buttons and Update find no
  // doodle while the title loads.
  while (true) {
    doodle_ = nullptr;
    artist_ = nullptr;
    if (index_ >= static_cast<int>(doodleList_.size())) {
      GetWorld().LoadScene("SceneTitle");
      return;
    }
    if (ShowDoodle()) return;
    PassOver();
    ++index_;
  }
}

// Returns false for a null entry or a drawing of two words or fewer. doodle_ is set before those
// tests because PassOver works on it after a false return. A missing artist is passed to
// Util::Error but does not keep the doodle from being shown.
bool SceneInspect::ShowDoodle() {
  doodle_ = doodleList_[static_cast<std::size_t>(index_)];
  Util::Error(!doodle_, "doodle null");
  if (!doodle_) return false;
  artist_ = NCDoodle::GetArtist(doodle_);
  Util::Error(!artist_, "artist null");
  Util::Error(artist_ && artist_->ObjectId().empty(), "artist ID null");
  auto words = NCDoodle::GetDrawDataList(*doodle_);
  if (!words || words->size() <= 2) return false;
  parts_.textAnswer->text = NCExtension::GetString(*doodle_, "title").value_or("");
  parts_.textDrawer->text = NCExtension::GetString(*doodle_, "artistName").value_or("");
  parts_.textCount->text = std::to_string(index_ + 1) + "/" + std::to_string(doodleList_.size());
  parts_.textFinish->GetObject().Parent()->SetActive(false);
  // Both renewals come before the labels below read the two rates.
  NCDoodle::RenewLikeRate(*doodle_);
  NCDoodle::RenewReportRate(*doodle_);
  parts_.textReport->text = "Report:" + RateText(*doodle_, "reportRate");
  parts_.textLike->text = "Like:" + RateText(*doodle_, "likeRate");
  // Every point is already due: the whole drawing appears as fast as the replayer draws.
  tracer_->SetDoodle(*doodle_, 1, 86400);
  return true;
}

// A doodle too short to replay; a day after its creation it is deleted. Without a date it stays.
void SceneInspect::PassOver() {
  if (!doodle_) return;
  auto created = net::backend::ParseIsoTime(doodle_->CreatedAt());
  // The age is in milliseconds: 23 hours is 82,800,000, below the limit of 86,400,000, so the
  // doodle stays. At exactly 24 hours it is deleted.
  if (!created || Now() - *created < kAbandonedMillis) return;
  std::string title = NCExtension::GetString(*doodle_, "title").value_or("");
  engine::LogInfo("Delete " + title);
  // The callback captures a copy of the title and nothing of the scene, so it can still run after
  // the scene has gone.
  NcClient::Get().Delete(doodle_, [title](const auto& error) {
    if (error) engine::LogInfo("inspect: not deleted " + title + ": " + error->message);
  });
}

void SceneInspect::Update() {
  // Checked each frame. ShowDoodle hides the label again when the next doodle comes up.
  if (doodle_ && tracer_ && tracer_->finished()) parts_.textFinish->GetObject().Parent()->SetActive(true);
}

// All three reasons lead to the same verdict, 1.
void SceneInspect::OnKick(int /*reason*/) {
  if (!doodle_) return;
  Play(SE::Strike);
  NCDoodle::SetInspect(*doodle_, 1);
  // Forced: a reject counts even when the inspector reported the doodle before.
  NCDoodle::Report(doodle_, 0, true);
  NCDoodle::Play(doodle_, false);
  SaveAndNext();
}

void SceneInspect::OnLike(int level) {
  if (!doodle_) return;
  Play(SE::Don);
  switch (level) {
    case 0:
      NCDoodle::SetInspect(*doodle_, 2);
      NCDoodle::Play(doodle_, false);
      break;
    case 1:
    case 2:
      // Level 1 stores 3 and level 2 stores 4. Accepting stores 2 and rejecting 1, so the four
      // verdicts stay distinct.
      NCDoodle::SetInspect(*doodle_, level + 2);
      NCDoodle::Play(doodle_, true);
      NCDoodle::Like(doodle_, true);
      break;
    default: break;
  }
  SaveAndNext();
}

void SceneInspect::OnSkip() {
  if (!doodle_) return;
  Play(SE::Cancel);
  // Nothing is saved on a skip, so no verdict is stored for this doodle.
  ++index_;
  SetupDoodle();
}

// Each save once, without the panel's retry: a lost verdict brings the doodle back on a later visit.
void SceneInspect::SaveAndNext() {
  // The saves are issued before SetupDoodle, which replaces doodle_ and artist_. Three records go
  // out: the doodle, its artist if there is one, and the inspector's own.
  NCDoodle::Save(doodle_, false);
  if (artist_) NCArtist::Save(artist_, false);
  NCArtist::Save(NCArtist::GetMyObj(), false);
  parts_.panelKick->SetActive(false);
  ++index_;
  SetupDoodle();
}

void SceneInspect::OnSNS() {
  SaveImage::SaveTextureJpg(parts_.simpleDraw->Tool().GetCurrentBuffer());
  Game::Social(SaveImage::ImagePath(KvSaveData::GetInt("SaveID", 0)));
}

void SceneInspect::OnQuit() {
  Play(SE::Scene);
  GetWorld().LoadScene("SceneTitle");
}

void BuildSceneInspect(engine::World& world) {
  engine::UiCanvas& canvas = engine::UiCanvas::Ensure(world);
  InspectParts parts = BuildInspectLayout(world, canvas.GetObject());
  EnsureServiceObjects(world);
  Game::mode = Game::Mode::Inspect;
  world.CreateObject(SceneInspect::kSceneName).AddComponent<SceneInspect>(parts);
}

}  // namespace quibbo
