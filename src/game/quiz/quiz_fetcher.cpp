/*
 * Walks the recorded doodles page by page, by descending "hot", and keeps one playable doodle
 * prepared together with its artist. Fetch queries a page, OnPage stores it and moves the skip on,
 * and SetupDoodle scans for the first record that Accepts lets through, fetching again when the
 * page runs out. SetupNextDoodle resumes the scan behind the current doodle, and SetTrace hands
 * the prepared one to the replayer.
 */
#include "game/quiz/quiz_fetcher.h"

#include "engine/lifetime.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"
#include "game/backend/nc_artist.h"
#include "game/backend/nc_client.h"
#include "game/backend/nc_doodle.h"
#include "game/backend/nc_host.h"
#include "game/config/fb_remote_config.h"
#include "game/drawing/draw_tracer.h"
#include "game/frame/util.h"
#include "net/backend/backend_query.h"

namespace quibbo {

QuizFetcher::~QuizFetcher() {
  if (instance_ == this) instance_ = nullptr;
}

bool QuizFetcher::Create(bool originalDoodle) {
  // A source of the same kind keeps its place in the walk, so asking for it again changes nothing.
  if (instance_ && instance_->originalDoodles == originalDoodle) return false;
  engine::World* world = engine::World::Current();
  if (!world) {
    Util::Error(true, "QuizFetcher.Create: no world");
    return false;
  }
  world->CreateObject(kObjectName).AddComponent<QuizFetcher>(originalDoodle);
  return true;
}

void QuizFetcher::Awake() {
  // The walk belongs to one kind of quiz: a source of the other kind starts again from the top.
  if (instance_ && instance_ != this) instance_->GetObject().Destroy();
  instance_ = this;
  GetObject().DontDestroyOnLoad();
}

void QuizFetcher::Start() { Fetch(); }

void QuizFetcher::OnDestroy() {
  // A replaced source can get here after its successor has set instance_, and must not clear the
  // new one.
  if (instance_ == this) instance_ = nullptr;
}

void QuizFetcher::Fetch() {
  // An unset list marks a running query; SetupNextDoodle relies on this to stay out of its way.
  doodleList.reset();
  net::backend::BackendQuery query(NCDoodle::kClassName);
  query.LessThanOrEqualTo("ver", NCDoodle::AppVersionNumber());
  if (Util::IsJapanese()) {
    query.NotEqualTo("lang", 1);
  } else {
    query.EqualTo("lang", 1);
  }
  if (originalDoodles) query.EqualTo("theme", "");
  query.OrderByDescending("hot").Limit(FbRemoteConfig::Fetcher()).Skip(skip).Include("artistObj");

  NcHost::LoadingId loading = NcHostSlot::Current().ShowLoading();
  // The source may be destroyed while the query runs, so the callbacks hold it weakly instead of
  // capturing this.
  engine::Weak<QuizFetcher> self(this);
  NcClient::Get().Find(query, [self, loading](const std::optional<net::backend::BackendError>& error,
                                              std::vector<NcObject> results, std::int64_t) {
    // The overlay goes in any case; a replaced source drops the page.
    NcHostSlot::Current().HideLoading(loading);
    QuizFetcher* fetcher = self.Get();
    if (!fetcher) return;
    if (error) {
      NcHostSlot::Current().ShowNcmbError(*error, [self] {
        // Repeats the same page, since skip moves only in OnPage.
        if (QuizFetcher* again = self.Get()) again->Fetch();
      });
      return;
    }
    fetcher->OnPage(std::move(results));
  });
}

void QuizFetcher::OnPage(std::vector<NcObject> results) {
  index = 0;
  // Counts the records received, including those Accepts will refuse: after two pages of 20 the
  // next query skips 40.
  skip += static_cast<int>(results.size());
  bool empty = results.empty();
  doodleList = std::move(results);
  // An empty page ends the source: IsEnd holds and nothing more is fetched.
  if (!empty) SetupDoodle();
}

void QuizFetcher::SetupDoodle() {
  ClearPrepared();
  for (; index < static_cast<int>(doodleList->size()); ++index) {
    const NcObject& doodle = (*doodleList)[index];
    if (!Accepts(doodle)) continue;
    qDoodle = doodle;
    qArtist = NCDoodle::GetArtist(doodle);
    ready = true;
    return;
  }
  engine::LogInfo("SetupNextDoodle() IsEnd to Fetch()");
  // The whole rest of the page was refused. This repeats page after page until a doodle passes or
  // an empty page arrives.
  Fetch();
}

void QuizFetcher::SetupNextDoodle() {
  ClearPrepared();
  // A step taken during a running query has no lasting effect, because OnPage sets index back to
  // 0.
  ++index;
  // A running query prepares the first doodle of its page itself.
  if (!doodleList) return;
  if (index < static_cast<int>(doodleList->size())) return SetupDoodle();
  engine::LogInfo("SetupNextDoodle() IsEnd to Fetch()");
  Fetch();
}

bool QuizFetcher::Accepts(const NcObject& doodle) const {
  if (!doodle) {
    Util::Error(true, "doodle null");
    return false;
  }
  NcObject artist = NCDoodle::GetArtist(doodle);
  if (!artist) {
    Util::Error(true, "artist null");
    return false;
  }
  if (artist->ObjectId().empty()) {
    Util::Error(true, "artist ID null");
    return false;
  }
  // Without an artist record for the player, the played and own-doodle tests are skipped and only
  // the length test remains.
  if (NcObject my = NCArtist::GetMyObj()) {
    if (NCArtist::HasPlayed(*my, doodle->ObjectId()) || NCArtist::IsMine(*my, *doodle)) return false;
  }
  NCDoodle::Words words = NCDoodle::GetDrawDataList(*doodle);
  // The minimum itself is not enough: if minDataWords were 10, 10 words would be refused and 11
  // accepted.
  return words && static_cast<int>(words->size()) > minDataWords;
}

void QuizFetcher::ClearPrepared() {
  ready = false;
  qDoodle.reset();
  qArtist.reset();
}

void QuizFetcher::SetTrace() {
  if (!ready || !qDoodle) return Util::Error(true, "doodle is not ready");
  DrawTracer* tracer = DrawTracer::I();
  if (!tracer) return Util::Error(true, "QuizFetcher.SetTrace: no replayer in the scene");
  // The guessing panel starts the same replay as soon as it holds the record;
  // loading it again would start the drawing over.
  if (tracer->dpdListList()) return;
  // The replay gets 10 less than the configured time limit: 50 for a limit of 60.
  tracer->SetDoodle(*qDoodle, static_cast<float>(FbRemoteConfig::TimeLimit() - 10), 5);
}

}  // namespace quibbo
