// The backend class "Artist": one record per installation with the player's
// nick name, statistics as a guesser, the statistics of the player's doodles as
// others saw them, the lists of doodles played, liked and reported, and "ban".
// Counters change by increments and lists by add-unique, so other devices'
// counts add up on the server; the rates are re-derived before every save.
// Static operations; main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/backend/nc_extension.h"

namespace quibbo {

class NCArtist {
 public:
  using Object = net::backend::BackendObject;
  static constexpr const char* kClassName = "Artist";

  NCArtist() = delete;

  // The local player's record (the user's "_artistObj"); null until the account is ready.
  static NcObject GetMyObj();
  // Set by the account once the record is created or fetched.
  static void SetMyObj(NcObject record);

  // A new, unsaved record of `user` with every field at its initial value.
  static NcObject Create(const Object& user);

  static void SetMyNickName(const std::string& name);
  static std::string GetNickName(const Object& record);
  static std::string GetMyNickName();

  static void IncPlays(Object& r) { NCExtension::IncInt(r, "plays", 1); }
  static void IncCorrects(Object& r) { NCExtension::IncInt(r, "corrects", 1); }
  static void IncLikes(Object& r) { NCExtension::IncInt(r, "likes", 1); }
  static void IncDraws(Object& r) { NCExtension::IncInt(r, "draws", 1); }
  static void IncArtPlays(Object& r) { NCExtension::IncInt(r, "artPlays", 1); }
  static void IncArtCorrects(Object& r) { NCExtension::IncInt(r, "artCorrects", 1); }
  static void IncArtLiked(Object& r) { NCExtension::IncInt(r, "artLiked", 1); }
  static void IncReports(Object& r) { NCExtension::IncInt(r, "reports", 1); }
  static void IncReported(Object& r) { NCExtension::IncInt(r, "reported", 1); }
  static void IncReportedWrite(Object& r) { NCExtension::IncInt(r, "reportedWrite", 1); }
  static void IncReportedNever(Object& r) { NCExtension::IncInt(r, "reportedNever", 1); }
  static void IncReportedDisgust(Object& r) { NCExtension::IncInt(r, "reportedDisgust", 1); }
  static void IncPlaysAddPlayList(Object& r, const std::string& doodleId);

  static std::vector<std::string> GetPlayList(const Object& r) { return NCExtension::GetStrings(r, "playList"); }
  static std::vector<std::string> GetLikeList(const Object& r) { return NCExtension::GetStrings(r, "likeList"); }
  static std::vector<std::string> GetReportList(const Object& r) {
    return NCExtension::GetStrings(r, "reportList");
  }
  static bool HasPlayed(const Object& r, const std::string& doodleId);
  // The id's position in "likeList", -1 when absent.
  static int GetLikeListIndex(const Object& r, const std::string& doodleId);
  static bool IsLike(const Object& r, const std::string& doodleId) { return GetLikeListIndex(r, doodleId) >= 0; }
  // Whether the local record's "reportList" holds the id.
  static bool HasReported(const std::string& doodleId);
  // Whether `record` is the author of `doodle` (its "artistID").
  static bool IsMine(const Object& record, const Object& doodle);
  // The local player drew and guessed right at least 3 times and was never reported.
  static bool IsMuchPlayForReview();

  // Renews the rates (the correct rate only on the local record) and saves.
  // On failure with `repeat` the error panel's button repeats this save;
  // otherwise `callback` runs after the save.
  static void Save(NcObject record, bool repeat, std::function<void()> callback = {});
  // Fetches the record; failures open the error panel, whose button repeats the fetch.
  static void LoadFetch(NcObject record, bool loadingIcon, std::function<void()> callback);

  static void RenewCorrectRate(Object& r);
  static void RenewArtCorrectRate(Object& r);
  static void RenewReportedRate(Object& r);
};

}  // namespace quibbo
