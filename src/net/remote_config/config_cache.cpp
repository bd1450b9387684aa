/*
 * Turns the client's state into one JSON document and back. Save builds it from both value maps,
 * the fetch information and the installation id; Load parses it and rebuilds the state, with
 * defaults for what is absent. Times travel as milliseconds since the epoch. The error text of the
 * last fetch is not stored, so it is empty after a restart.
 */
#include "net/remote_config/config_cache.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/file_util.h"

namespace net::remote_config {
namespace {

using nlohmann::json;

std::int64_t ToMs(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

Clock::time_point FromMs(std::int64_t ms) {
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(ms)));
}

json InfoToJson(const FetchInfo& info) {
  return {{"status", static_cast<int>(info.status)},
          {"failureReason", static_cast<int>(info.failureReason)},
          {"throttledEndTime", ToMs(info.throttledEndTime)},
          {"fetchTime", ToMs(info.fetchTime)}};
}

// Absent members read as a failed fetch with reason Other. A member of the wrong JSON type makes
// value() throw, which Load catches.
FetchInfo InfoFromJson(const json& j) {
  FetchInfo info;
  int status = j.value("status", static_cast<int>(LastFetchStatus::Failure));
  int reason = j.value("failureReason", static_cast<int>(FetchFailureReason::Other));
  // A fetch that was still pending when the game stopped never finished.
  info.status = status == static_cast<int>(LastFetchStatus::Success) ? LastFetchStatus::Success
                                                                     : LastFetchStatus::Failure;
  // The range is checked before the cast, so a stored 7 becomes Other.
  info.failureReason = (reason >= 0 && reason <= static_cast<int>(FetchFailureReason::Other))
                           ? static_cast<FetchFailureReason>(reason)
                           : FetchFailureReason::Other;
  // Pending can reach the disk when Activate saves while a fetch is running.
  if (status == static_cast<int>(LastFetchStatus::Pending)) info.failureReason = FetchFailureReason::Other;
  info.throttledEndTime = FromMs(j.value("throttledEndTime", std::int64_t{0}));
  info.fetchTime = FromMs(j.value("fetchTime", std::int64_t{0}));
  return info;
}

CacheState StateFromJson(const json& doc) {
  CacheState state;
  if (doc.contains("fetched")) {
    // The ETag is taken only along with readable values: a conditional request without them could
    // bring a 304 and nothing to use.
    if (auto fetched = EntriesFromJson(doc["fetched"])) {
      state.fetched = std::move(*fetched);
      state.hasFetched = true;
      state.fetchedEtag = doc.value("fetchedEtag", "");
    }
  }
  if (doc.contains("active")) {
    if (auto active = EntriesFromJson(doc["active"])) state.active = std::move(*active);
  }
  if (doc.contains("info") && doc["info"].is_object()) state.info = InfoFromJson(doc["info"]);
  state.installationId = doc.value("installation", "");
  return state;
}

}  // namespace

ConfigCache::ConfigCache(std::string folder) : folder_(std::move(folder)) {}

CacheState ConfigCache::Load(std::string* error) const {
  std::ifstream in(FilePath(), std::ios::binary);
  // A first start has no file yet, so this sets no error text.
  if (!in) return {};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  json doc = json::parse(bytes.str(), nullptr, /*allow_exceptions=*/false);
  // A syntax error gives a discarded value, which is no object either, so one test covers both. An
  // empty file ends here too.
  if (!doc.is_object()) {
    if (error) *error = "the cache file " + FilePath() + " is damaged; starting without stored values";
    return {};
  }
  try {
    return StateFromJson(doc);
  } catch (const json::exception& e) {
    // Members of the wrong JSON type in a hand-edited or damaged file.
    if (error) *error = "the cache file " + FilePath() + " is damaged: " + e.what();
    return {};
  }
}

base::Status ConfigCache::Save(const CacheState& state) const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  json doc = {{"active", EntriesToJson(state.active)},
              {"info", InfoToJson(state.info)},
              {"installation", state.installationId}};
  // Leaving the member out tells Load that nothing was fetched, as opposed to a fetched set
  // without keys.
  if (state.hasFetched) {
    doc["fetched"] = EntriesToJson(state.fetched);
    doc["fetchedEtag"] = state.fetchedEtag;
  }
  // Invalid UTF-8 is written as the replacement character; the default handler would throw.
  return base::WriteFileAtomic(FilePath(), doc.dump(1, ' ', false, json::error_handler_t::replace));
}

base::Status ConfigCache::CheckWritable() const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return base::Fail(base::kIoError, "cannot create " + folder_ + ": " + ec.message());
  std::string probe = folder_ + "/.remote-config-probe";
  if (base::Status written = base::WriteFileAtomic(probe, "ok"); !written) return written;
  std::remove(probe.c_str());
  return base::OkStatus();
}

}  // namespace net::remote_config
