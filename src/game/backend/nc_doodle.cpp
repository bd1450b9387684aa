/*
 * Creates, saves and fetches doodle records and spreads each play, like or report over the doodle,
 * its author and the local player's artist record. Play, Like and Report only change the objects
 * in memory; the records still have to be saved. A cache keeps one author object per live doodle
 * object, so counts made through GetArtist gather in one place. Save derives the rates from the
 * counters just before sending, and the creation paths end in SaveCreated, which publishes the
 * record in createdObject.
 */
#include "game/backend/nc_doodle.h"

#include <algorithm>
#include <map>

#include "engine/device.h"
#include "engine/log.h"
#include "game/backend/nc_artist.h"
#include "game/backend/nc_rates.h"
#include "game/backend/nc_record_io.h"
#include "game/backend/text_fold.h"
#include "game/canvas/stroke_arrays.h"
#include "game/config/fb_remote_config.h"
#include "game/frame/util.h"
#include "net/remote_config/config_value.h"

namespace quibbo {

NcObject NCDoodle::createdObject;

namespace {

using WeakObject = std::weak_ptr<net::backend::BackendObject>;

// The author object handed out for each live doodle object.
std::map<WeakObject, NcObject, std::owner_less<WeakObject>>& AuthorCache() {
  // Weak keys do not keep doodles alive, while the authors are held strongly until their entry
  // goes. owner_less orders by control block, so a key keeps its place after its doodle dies, and
  // a new object at the same address cannot be mistaken for the old one.
  static std::map<WeakObject, NcObject, std::owner_less<WeakObject>> cache;
  return cache;
}

void RememberAuthor(const NcObject& doodle, NcObject author) {
  auto& cache = AuthorCache();
  // Entries of dead doodles are dropped only here, on insertion, which also releases their hold on
  // the author objects.
  std::erase_if(cache, [](const auto& entry) { return entry.first.expired(); });
  cache[doodle] = std::move(author);
}

}  // namespace

// Without a local artist record the doodle is still built, with an empty "artistID" and artist
// name and no "artistObj". GetArtist then gives null for it, and Play, Like and Report refuse it.
NcObject NCDoodle::NewRecord(const std::string& title, const std::string& theme, const std::string& adjective,
                             const Words& words) {
  NcObject my = NCArtist::GetMyObj();
  auto r = std::make_shared<Object>(kClassName);
  NCExtension::SetString(*r, "title", title);
  NCExtension::SetString(*r, "theme", theme);
  NCExtension::SetString(*r, "adjective", adjective);
  NCExtension::SetString(*r, "artistID", my ? my->ObjectId() : "");
  if (my) r->SetPointer("artistObj", *my);
  NCExtension::SetString(*r, "artistName", NCArtist::GetMyNickName());
  for (const char* counter : {"plays", "corrects"}) NCExtension::SetInt(*r, counter, 0);
  NCExtension::SetFloat(*r, "correctRate", 0.001f);
  NCExtension::SetInt(*r, "reports", 0);
  NCExtension::SetFloat(*r, "reportRate", 0.001f);
  for (const char* counter : {"reportWrite", "reportNever", "reportDisgust", "likes"}) {
    NCExtension::SetInt(*r, counter, 0);
  }
  NCExtension::SetFloat(*r, "likeRate", 0.001f);
  NCExtension::SetInt(*r, "hot", 5000);
  NCExtension::SetFloat(*r, "bestRate", 0.001f);
  NCExtension::SetInt(*r, "inspect", 0);
  r->SetDouble("ver", AppVersionNumber());
  NCExtension::SetInt(*r, "lang", Util::IsJapanese() ? 0 : 1);
  // Without words the field stays absent rather than becoming an empty list; FinishSave can add it
  // later.
  if (words) NCExtension::SetIntArray(*r, "dataList", *words);
  // Must follow the title, theme and artist name, which GetSearchWords reads back from the record.
  NCExtension::SetString(*r, "matchText", GetSearchWords(*r));
  // Seeds the cache with the local player's own object, so GetArtist returns that one and counts
  // on the author also show in GetMyObj.
  if (my) RememberAuthor(r, my);
  else Util::Error(true, "NCDoodle: no artist record for the new doodle");
  return r;
}

void NCDoodle::CreateSave(const std::string& theme, const std::string& adjective, const std::vector<std::string>&,
                          Words words, std::function<void()> callback) {
  // The two parts are joined without a space: "big" and "cat" give the title "bigcat".
  SaveCreated(NewRecord(adjective + theme, theme, adjective, words), std::move(callback));
}

void NCDoodle::CreateSaveOriginal(const std::string& title, const std::vector<std::string>&, Words words,
                                  std::function<void()> callback) {
  SaveCreated(NewRecord(title, "", "", words), std::move(callback));
}

// createdObject is set before the callback runs, so the callback can already use it. A record
// still held there is only logged, and the new one replaces it.
void NCDoodle::SaveCreated(NcObject record, std::function<void()> callback) {
  Util::Error(createdObject != nullptr, "NCDoodle.createdObject exists!");
  Save(record, true, [record, callback = std::move(callback)] {
    createdObject = record;
    if (callback) callback();
  });
}

// Null words leave a "dataList" already on the record as it is. The words are set before Save, so
// a repeated save carries them too.
void NCDoodle::FinishSave(NcObject record, Words words, std::function<void()> callback) {
  if (words) NCExtension::SetIntArray(*record, "dataList", *words);
  Save(std::move(record), true, std::move(callback));
}

void NCDoodle::Save(NcObject record, bool repeat, std::function<void()> callback) {
  RenewCorrectRate(*record);
  RenewReportRate(*record);
  RenewLikeRate(*record);
  // Has to come last, because it reads the like and report rates renewed just above.
  RenewBestRate(*record);
  // Carries the plain callback, not the logging wrapper below: Save wraps it afresh, so a repeat
  // does not pile up log lines.
  auto retry = [record, repeat, callback] { Save(record, repeat, callback); };
  SaveRecord(record, repeat, retry, [callback] {
    engine::LogDebug("NCDoodle.Save() Success!");
    if (callback) callback();
  });
}

// Works in two steps, since the author is looked up from the doodle's link after the doodle has
// arrived. A failed author fetch repeats only that second step. Without an author an error is
// logged and the callback does not run.
void NCDoodle::LoadFetch(NcObject record, bool loadingIcon, std::function<void()> callback) {
  auto retry = [record, loadingIcon, callback] { LoadFetch(record, loadingIcon, callback); };
  FetchRecord(record, loadingIcon, retry, [record, loadingIcon, callback] {
    NcObject author = GetArtist(record);
    if (!author) return Util::Error(true, "NCDoodle.LoadFetch: doodle " + record->ObjectId() + " has no artist");
    NCArtist::LoadFetch(author, loadingIcon, callback);
  });
}

NcObject NCDoodle::GetArtist(const NcObject& record) {
  if (!record) return nullptr;
  NcObject linked = NCExtension::GetLink(*record, "artistObj");
  if (!linked) return nullptr;
  auto& cache = AuthorCache();
  // The cached object wins while its id matches the link, because it may carry counts not yet
  // saved. When the link names another record, the entry is replaced below.
  if (auto it = cache.find(record); it != cache.end() && it->second->ObjectId() == linked->ObjectId()) {
    return it->second;
  }
  RememberAuthor(record, linked);
  return linked;
}

void NCDoodle::Play(const NcObject& record, bool correct) {
  NcObject my = NCArtist::GetMyObj();
  NcObject author = GetArtist(record);
  // Checked before the first increment, so a missing record leaves all the counters untouched.
  if (!my || !author) return Util::Error(true, "NCDoodle.Play: artist record missing");
  IncPlays(*record);
  NCArtist::IncArtPlays(*author);
  NCArtist::IncPlaysAddPlayList(*my, record->ObjectId());
  if (!correct) return;
  IncCorrects(*record);
  NCArtist::IncArtCorrects(*author);
  NCArtist::IncCorrects(*my);
}

void NCDoodle::Like(const NcObject& record, bool force) {
  NcObject my = NCArtist::GetMyObj();
  NcObject author = GetArtist(record);
  if (!my || !author) return Util::Error(true, "NCDoodle.Like: artist record missing");
  // Comes before the test of `force`, so even a forced call cannot like the player's own doodle.
  if (NCArtist::IsMine(*my, *record)) return engine::LogWarning("NCDoodle.Like: the doodle is the player's own");
  if (NCArtist::IsLike(*my, record->ObjectId()) && !force) {
    return Util::Error(true, "NCDoodle.Like: already liked " + record->ObjectId());
  }
  IncLikes(*record);
  NCArtist::IncArtLiked(*author);
  NCArtist::IncLikes(*my);
  // A forced second like raises the counters again, but the id stays in the list once.
  NCExtension::AddStrings(*my, "likeList", record->ObjectId());
}

// False also means that an artist record is missing. A reason outside 1 to 3 still raises the
// totals on the doodle, the author and the local player, and only the per-reason counters are left
// out.
bool NCDoodle::Report(const NcObject& record, int reasonId, bool force) {
  NcObject my = NCArtist::GetMyObj();
  NcObject author = GetArtist(record);
  if (!my || !author) {
    Util::Error(true, "NCDoodle.Report: artist record missing");
    return false;
  }
  if (NCArtist::HasReported(record->ObjectId()) && !force) return false;
  IncReports(*record);
  NCArtist::IncReported(*author);
  switch (reasonId) {
    case 3:
      IncReportDisgust(*record);
      NCArtist::IncReportedDisgust(*author);
      break;
    case 2:
      IncReportNever(*record);
      NCArtist::IncReportedNever(*author);
      break;
    case 1:
      IncReportWrite(*record);
      NCArtist::IncReportedWrite(*author);
      break;
    default: break;
  }
  NCArtist::IncReports(*my);
  // This entry is what HasReported finds, so a later unforced report of the same doodle is
  // refused.
  NCExtension::AddStrings(*my, "reportList", record->ObjectId());
  return true;
}

void NCDoodle::SetInspect(Object& record, int verdict) {
  Util::Error(verdict < 1 || verdict > 4, "Inspect error " + std::to_string(verdict));
  NCExtension::SetInt(record, "inspect", verdict);
}

// Reads the fields directly, so a missing one counts as empty without an error line. Title
// "Big-Cat", theme "Cat" and artist "Mia." give "big cat cat mia " with a trailing space.
std::string NCDoodle::GetSearchWords(const Object& record) {
  auto field = [&](const char* key) { return record.GetString(key).value_or(""); };
  std::string words = field("title") + " " + field("theme") + " " + field("artistName");
  return NCExtension::RemoveRegexMeta(ToLowerInvariant(words), " ");
}

NCDoodle::Words NCDoodle::GetDrawDataList(const Object& record) {
  return NCExtension::GetIntArray(record, "dataList");
}

Drawing NCDoodle::GetDrawPointData(const Object& record) {
  Words words = GetDrawDataList(record);
  // Covers a list with a non-integer element as well as an absent one; an empty list goes on to
  // the split.
  if (!words) return MissingStrokesDrawing();
  return SplitFlatStrokes(*words);
}

void NCDoodle::IncLikes(Object& r) {
  NCExtension::IncInt(r, "likes", 1);
  IncHotOnLike(r);
}

// The delta is read at the moment of the like, so a changed setting affects later likes only.
void NCDoodle::IncHotOnLike(Object& r) { NCExtension::IncInt(r, "hot", FbRemoteConfig::HotDelta()); }

void NCDoodle::RenewCorrectRate(Object& r) { RenewRate(r, "correctRate", "corrects", "plays", RateClamp::None); }
void NCDoodle::RenewReportRate(Object& r) { RenewRate(r, "reportRate", "reports", "plays", RateClamp::None); }
void NCDoodle::RenewLikeRate(Object& r) { RenewRate(r, "likeRate", "likes", "plays", RateClamp::None); }

// Averages the like rate with one minus the report rate, then scales by plays up to 100. With 50
// plays, a like rate of 0.4 and a report rate of 0.1 this is 0.5 * 1.3 * 0.5 = 0.325; from 100
// plays on it is 0.65. If an input cannot be read, the old value stays.
void NCDoodle::RenewBestRate(Object& r) {
  auto like = NCExtension::GetFloat(r, "likeRate");
  auto report = NCExtension::GetFloat(r, "reportRate");
  auto plays = NCExtension::GetInt(r, "plays");
  if (!like || !report || !plays) return;
  float weight = std::clamp(static_cast<float>(*plays) / 100.0f, 0.0f, 1.0f);
  WriteRateIfChanged(r, "bestRate", 0.5f * (*like + 1.0f - *report) * weight);
}

// An unreadable version is logged and gives 0, so a new record still gets its "ver".
double NCDoodle::AppVersionNumber() {
  auto version = net::remote_config::LeadingDecimal(engine::Device().appVersion);
  Util::Error(!version, "NCDoodle: the app version \"" + engine::Device().appVersion + "\" is not a number");
  return version.value_or(0.0);
}

}  // namespace quibbo
