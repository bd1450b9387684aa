// Finds a published doodle of a theme on the backend for a bot to redraw:
// one query for the most popular doodles of that theme, and one of them
// picked by the bot's generator. The reply comes in the backend client's
// pump, on the main thread; a lookup dropped before it (Cancel, or the
// lookup object gone) never calls back. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "game/canvas/draw_line_data.h"

namespace quibbo::bot {

class DoodleLookup {
 public:
  // The doodle's drawing; empty when none was found or the backend failed.
  using Found = std::function<void(Drawing drawing)>;

  DoodleLookup();
  ~DoodleLookup();
  DoodleLookup(const DoodleLookup&) = delete;
  DoodleLookup& operator=(const DoodleLookup&) = delete;

  // Replaces a lookup still running.
  void Find(const std::string& theme, std::mt19937& rng, Found done);
  void Cancel();

 private:
  // Shared with the query's completion, which holds it weakly.
  std::shared_ptr<int> generation_;
};

}  // namespace quibbo::bot
