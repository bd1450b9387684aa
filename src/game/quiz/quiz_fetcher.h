// The source of published doodles for quizzes without a live drawer (the free
// quiz, and the master alone in a room while it waits for players). It walks
// the backend's doodles from the most popular down, one page at a time, passes
// over the ones the local player has played or drew and the ones too short to
// replay, and keeps one doodle prepared, with its author, for the play scene.
// A single service object kept across scene loads, so the walk goes on from
// turn to turn. Main thread only; the page query completes in the backend
// client's pump.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "game/backend/nc_extension.h"

namespace quibbo {

class QuizFetcher : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "QuizFetcher";
  // Doodles with this many stroke words or fewer hold no line to replay.
  static constexpr int minDataWords = 2;

  explicit QuizFetcher(bool originalDoodles) : originalDoodles(originalDoodles) {}
  ~QuizFetcher() override;

  // The current source, or null.
  static QuizFetcher* I() { return instance_; }
  // Makes a new source, replacing one of the other kind; false (and nothing
  // changes) when a source with the same flag exists already.
  static bool Create(bool originalDoodle);

  // true: only free drawings (an empty theme); false: every doodle.
  const bool originalDoodles;
  // The page being served; none while its query runs.
  std::optional<std::vector<NcObject>> doodleList;
  int index = 0;
  // Doodles fetched so far: the offset of the next page.
  int skip = 0;
  bool ready = false;
  NcObject qDoodle;
  NcObject qArtist;

  // A page is loaded and every doodle of it has been offered.
  bool IsEnd() const { return doodleList && index >= static_cast<int>(doodleList->size()); }
  // Passes to the next acceptable doodle, fetching the next page when this one is used up.
  void SetupNextDoodle();
  // Starts the replay of the prepared doodle on the scene's replayer, unless
  // the guessing panel has started it already.
  void SetTrace();

  // One page of the ranking from `skip` on.
  void Fetch();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Prepares the doodle at `index`, or the next acceptable one after it.
  void SetupDoodle();
  // Whether the doodle can be offered; logs the malformed ones.
  bool Accepts(const NcObject& doodle) const;
  void ClearPrepared();
  void OnPage(std::vector<NcObject> results);

  static inline QuizFetcher* instance_ = nullptr;
};

}  // namespace quibbo
