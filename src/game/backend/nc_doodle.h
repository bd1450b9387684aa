// The backend class "Doodle": one record per published doodle with its title,
// theme, author, the flat stroke array of the drawing ("dataList") and the
// play, like and report statistics that every player's device adds to. The
// author's record is reached through "artistObj"; GetArtist hands out one
// object per doodle object, so counts made on it reach the same save.
// Static operations; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/backend/nc_extension.h"
#include "game/canvas/draw_line_data.h"

namespace quibbo {

class NCDoodle {
 public:
  using Object = net::backend::BackendObject;
  using Words = std::optional<std::vector<std::int32_t>>;
  static constexpr const char* kClassName = "Doodle";

  NCDoodle() = delete;

  // The record of the last creation on this device, set once its first save succeeded.
  static NcObject createdObject;

  // An online turn's record: title = adjective + theme. `letters` is not stored.
  static void CreateSave(const std::string& theme, const std::string& adjective,
                         const std::vector<std::string>& letters, Words words, std::function<void()> callback);
  // A free drawing's record: the player's title, no theme or adjective.
  static void CreateSaveOriginal(const std::string& title, const std::vector<std::string>& letters, Words words,
                                 std::function<void()> callback);
  // Stores the words in "dataList" when there are any, then saves with repeat.
  static void FinishSave(NcObject record, Words words, std::function<void()> callback);
  // Renews the rates and saves. On failure with `repeat` the error panel's
  // button repeats this save; otherwise `callback` runs after the save.
  static void Save(NcObject record, bool repeat, std::function<void()> callback = {});
  // Fetches the record and then its author; failures open the error panel,
  // whose button repeats the failed fetch.
  static void LoadFetch(NcObject record, bool loadingIcon, std::function<void()> callback);

  // The author's record: the same object for every call on the same doodle
  // object (until its "artistObj" names another record); null without a link.
  static NcObject GetArtist(const NcObject& record);

  // Counts one play on the doodle, its author and the local record.
  static void Play(const NcObject& record, bool correct);
  // Counts one like, unless the doodle is the player's own, or was liked before and `force` is false.
  static void Like(const NcObject& record, bool force);
  // Counts one report (reason 1 write, 2 never, 3 disgust; others only on the
  // author's total); false when reported before and `force` is false.
  static bool Report(const NcObject& record, int reasonId, bool force);
  // The inspection verdict, 1..4 (other values are logged and stored all the same).
  static void SetInspect(Object& record, int verdict);

  static std::string GetSearchWords(const Object& record);
  static Words GetDrawDataList(const Object& record);
  // The stroke array split into lines; a doodle without one gives a single Terminate line.
  static Drawing GetDrawPointData(const Object& record);

  static void IncPlays(Object& r) { NCExtension::IncInt(r, "plays", 1); }
  static void IncCorrects(Object& r) { NCExtension::IncInt(r, "corrects", 1); }
  static void IncReports(Object& r) { NCExtension::IncInt(r, "reports", 1); }
  static void IncReportWrite(Object& r) { NCExtension::IncInt(r, "reportWrite", 1); }
  static void IncReportNever(Object& r) { NCExtension::IncInt(r, "reportNever", 1); }
  static void IncReportDisgust(Object& r) { NCExtension::IncInt(r, "reportDisgust", 1); }
  // "likes" + 1 and "hot" + the remote "HotDelta".
  static void IncLikes(Object& r);
  static void IncHotOnLike(Object& r);

  static void RenewCorrectRate(Object& r);
  static void RenewReportRate(Object& r);
  static void RenewLikeRate(Object& r);
  static void RenewBestRate(Object& r);

  // "ver" of new records: the application's version text read as a decimal number.
  static double AppVersionNumber();

 private:
  static NcObject NewRecord(const std::string& title, const std::string& theme, const std::string& adjective,
                            const Words& words);
  static void SaveCreated(NcObject record, std::function<void()> callback);
};

}  // namespace quibbo
