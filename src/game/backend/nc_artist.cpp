/*
 * Keeps the local player's artist record in one process-wide slot and builds, reads and counts on
 * artist records. Functions that take an Object work on the record they are given, while those
 * without one go through the slot and handle it being null. Counter and list changes gather on the
 * object; Save then derives the rates from the counters and hands the record on, together with a
 * closure that repeats the same save.
 */
#include "game/backend/nc_artist.h"

#include <algorithm>

#include "game/backend/nc_rates.h"
#include "game/backend/nc_record_io.h"
#include "game/frame/util.h"

namespace quibbo {

namespace {

// The function-local static starts null, and returning a reference lets GetMyObj and SetMyObj work
// on the same slot.
NcObject& MyObjSlot() {
  static NcObject record;
  return record;
}

// Every list starts with "0", which never equals an object id.
constexpr const char* kListStart = "0";

}  // namespace

// Hands out another owner of the same object, so counts made through the result land on the record
// that is later saved.
NcObject NCArtist::GetMyObj() { return MyObjSlot(); }

void NCArtist::SetMyObj(NcObject record) { MyObjSlot() = std::move(record); }

NcObject NCArtist::Create(const Object& user) {
  auto r = std::make_shared<Object>(kClassName);
  NCExtension::SetString(*r, "_userID", user.ObjectId());
  NCExtension::SetString(*r, "nickName", "");
  NCExtension::SetString(*r, "nickNameHistory", "");
  for (const char* counter : {"plays", "corrects"}) NCExtension::SetInt(*r, counter, 0);
  NCExtension::SetFloat(*r, "correctRate", 0.001f);
  for (const char* counter : {"likes", "draws", "artPlays", "artCorrects"}) NCExtension::SetInt(*r, counter, 0);
  NCExtension::SetFloat(*r, "artCorrectRate", 0.001f);
  for (const char* counter : {"artLiked", "reports"}) NCExtension::SetInt(*r, counter, 0);
  r->Set("reportList", nlohmann::json::array({kListStart}));
  for (const char* counter : {"reported", "reportedWrite", "reportedNever", "reportedDisgust"}) {
    NCExtension::SetInt(*r, counter, 0);
  }
  NCExtension::SetFloat(*r, "reportedRate", 0.001f);
  r->Set("likeList", nlohmann::json::array({kListStart}));
  r->Set("playList", nlohmann::json::array({kListStart}));
  NCExtension::SetInt(*r, "ban", 0);
  return r;
}

void NCArtist::SetMyNickName(const std::string& name) {
  NcObject my = GetMyObj();
  if (!my) return Util::Error(true, "NCArtist.SetMyNickName: no artist record yet");
  std::string history = NCExtension::GetString(*my, "nickNameHistory").value_or("");
  NCExtension::SetString(*my, "nickName", name);
  // Newest name first, each followed by a comma: setting "A" and then "B" turns the history from
  // "" into "A," and then "B,A,".
  NCExtension::SetString(*my, "nickNameHistory", name + "," + history);
}

std::string NCArtist::GetNickName(const Object& record) {
  return NCExtension::GetString(record, "nickName").value_or("");
}

std::string NCArtist::GetMyNickName() {
  NcObject my = GetMyObj();
  return my ? GetNickName(*my) : "";
}

// The counter rises on each call, but the list is add-unique: playing one doodle twice gives two
// plays and one entry.
void NCArtist::IncPlaysAddPlayList(Object& r, const std::string& doodleId) {
  IncPlays(r);
  NCExtension::AddStrings(r, "playList", doodleId);
}

bool NCArtist::HasPlayed(const Object& r, const std::string& doodleId) {
  auto list = GetPlayList(r);
  return std::find(list.begin(), list.end(), doodleId) != list.end();
}

// The start entry takes position 0, so in the list "0", "a", "b" the id "a" is at 1.
int NCArtist::GetLikeListIndex(const Object& r, const std::string& doodleId) {
  auto list = GetLikeList(r);
  auto it = std::find(list.begin(), list.end(), doodleId);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool NCArtist::HasReported(const std::string& doodleId) {
  NcObject my = GetMyObj();
  if (!my) return false;
  auto list = GetReportList(*my);
  return std::find(list.begin(), list.end(), doodleId) != list.end();
}

bool NCArtist::IsMine(const Object& record, const Object& doodle) {
  auto author = NCExtension::GetString(doodle, "artistID");
  return author && *author == record.ObjectId();
}

bool NCArtist::IsMuchPlayForReview() {
  NcObject my = GetMyObj();
  if (!my) return false;
  auto draws = NCExtension::GetInt(*my, "draws");
  auto corrects = NCExtension::GetInt(*my, "corrects");
  auto reported = NCExtension::GetInt(*my, "reported");
  // A counter that cannot be read counts as not qualified. All three are read first, so each bad
  // field gets its error line.
  if (!draws || !corrects || !reported) return false;
  return *draws >= 3 && *corrects >= 3 && *reported == 0;
}

// Ownership is decided by id, not by pointer, so a second object of the local record gets its
// correct rate renewed too.
void NCArtist::Save(NcObject record, bool repeat, std::function<void()> callback) {
  // "correctRate" derives from the owner's own counters, which no other device
  // changes; the server refuses it from them, and with it the whole save.
  if (NcObject my = GetMyObj(); my && my->ObjectId() == record->ObjectId()) RenewCorrectRate(*record);
  RenewArtCorrectRate(*record);
  RenewReportedRate(*record);
  // The closure shares ownership of the record and goes back through Save, so a repeat derives the
  // rates again and takes in counts added in the meantime.
  auto retry = [record, repeat, callback] { Save(record, repeat, callback); };
  SaveRecord(record, repeat, retry, callback);
}

void NCArtist::LoadFetch(NcObject record, bool loadingIcon, std::function<void()> callback) {
  auto retry = [record, loadingIcon, callback] { LoadFetch(record, loadingIcon, callback); };
  FetchRecord(record, loadingIcon, retry, callback);
}

void NCArtist::RenewCorrectRate(Object& r) { RenewRate(r, "correctRate", "corrects", "plays", RateClamp::ToOne); }
void NCArtist::RenewArtCorrectRate(Object& r) {
  RenewRate(r, "artCorrectRate", "artCorrects", "artPlays", RateClamp::ToOne);
}
// Reports are set against "artPlays", as the right guesses are, since both grow on the author when
// a doodle is played or reported.
void NCArtist::RenewReportedRate(Object& r) {
  RenewRate(r, "reportedRate", "reported", "artPlays", RateClamp::ToOne);
}

}  // namespace quibbo
