#include "tools/bot/doodle_lookup.h"

#include <vector>

#include "engine/log.h"
#include "game/backend/nc_client.h"
#include "game/backend/nc_doodle.h"
#include "game/canvas/stroke_arrays.h"
#include "net/backend/backend_query.h"

namespace quibbo::bot {
namespace {

// Enough to pick from; the popular ones come first.
constexpr int kCandidates = 10;
// Fewer words than this hold at most a line or two: not worth redrawing.
constexpr std::size_t kFewestWords = 20;

}  // namespace

DoodleLookup::DoodleLookup() : generation_(std::make_shared<int>(0)) {}

DoodleLookup::~DoodleLookup() = default;

void DoodleLookup::Cancel() { generation_ = std::make_shared<int>(*generation_ + 1); }

void DoodleLookup::Find(const std::string& theme, std::mt19937& rng, Found done) {
  Cancel();
  std::weak_ptr<int> alive = generation_;
  // Drawn now, so the pick does not depend on when the reply comes.
  std::uint32_t pick = rng();
  net::backend::BackendQuery query(NCDoodle::kClassName);
  query.EqualTo("theme", theme).OrderByDescending("hot").Limit(kCandidates);
  NcClient::Get().Find(query,
                       [alive, pick, done = std::move(done)](const std::optional<net::backend::BackendError>& error,
                                                             std::vector<NcObject> results, std::int64_t) {
                         if (alive.expired()) return;
                         if (error) engine::LogInfo("bot: no doodle to redraw: " + error->message);
                         std::vector<std::vector<std::int32_t>> usable;
                         for (const NcObject& doodle : results) {
                           if (!doodle) continue;
                           NCDoodle::Words words = NCDoodle::GetDrawDataList(*doodle);
                           if (words && words->size() >= kFewestWords) usable.push_back(std::move(*words));
                         }
                         if (usable.empty()) return done({});
                         done(SplitFlatStrokes(usable[pick % usable.size()]));
                       });
}

}  // namespace quibbo::bot
