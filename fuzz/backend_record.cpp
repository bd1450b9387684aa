// Fuzz target: a record as the backend might send it (any JSON object) read
// through the game's record code: field access, strokes, search text, rates,
// and the counting of a play, a like and a report. None of it may crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/backend/nc_artist.h"
#include "game/backend/nc_doodle.h"
#include "game/backend/text_fold.h"

namespace {

using net::backend::BackendObject;
using nlohmann::json;

// The client takes the object id and times as strings; other shapes are its
// own answer's fault, not the records'.
json FieldsOnly(json j) {
  for (const char* meta : {"objectId", "createdAt", "updatedAt"}) j.erase(meta);
  return j;
}

void ReadEverything(BackendObject& o) {
  for (const char* key : {"plays", "corrects", "likes", "hot", "reports", "inspect", "ban", "draws"}) {
    (void)quibbo::NCExtension::GetInt(o, key);
  }
  for (const char* key : {"correctRate", "likeRate", "reportRate", "bestRate", "reportedRate"}) {
    (void)quibbo::NCExtension::GetFloat(o, key);
  }
  for (const char* key : {"playList", "likeList", "reportList"}) (void)quibbo::NCExtension::GetStrings(o, key);
  (void)quibbo::NCDoodle::GetDrawPointData(o);
  (void)quibbo::NCDoodle::GetSearchWords(o);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  (void)quibbo::ToLowerInvariant(text);
  (void)quibbo::NCExtension::RemoveRegexMeta(text, " ");
  json j = json::parse(text, nullptr, false);
  if (!j.is_object()) return 0;
  j = FieldsOnly(std::move(j));

  auto me = std::make_shared<BackendObject>("Artist", "me");
  me->ApplyServerFields(j);
  quibbo::NCArtist::SetMyObj(me);
  auto doodle = std::make_shared<BackendObject>("Doodle", "d1");
  doodle->ApplyServerFields(j);

  ReadEverything(*doodle);
  quibbo::NCDoodle::Play(doodle, true);
  quibbo::NCDoodle::Like(doodle, false);
  (void)quibbo::NCDoodle::Report(doodle, 3, false);
  for (auto renew : {quibbo::NCDoodle::RenewCorrectRate, quibbo::NCDoodle::RenewReportRate,
                     quibbo::NCDoodle::RenewLikeRate, quibbo::NCDoodle::RenewBestRate,
                     quibbo::NCArtist::RenewArtCorrectRate, quibbo::NCArtist::RenewReportedRate}) {
    renew(*doodle);
  }
  ReadEverything(*me);
  quibbo::NCArtist::SetMyObj(nullptr);
  return 0;
}
