/*
 * Runs the fetch cycle: Fetch decides whether a request is needed, the network thread performs it,
 * and Dispatch applies the answer on the main thread before the caller's callback runs. Only the
 * completion queue is shared between the threads, so it alone has a lock and the state needs none.
 * Fetched values stay apart from the active ones, which the getters read, until Activate copies
 * them.
 */
#include "net/remote_config/remote_config_client.h"

#include <openssl/rand.h>

#include <boost/asio/post.hpp>

#include "base/log.h"

namespace net::remote_config {
namespace {

// How long to hold back after a 429 whose body gave no time.
constexpr std::chrono::seconds kDefaultThrottle{60};

std::string NewInstallationId() {
  unsigned char bytes[16];
  // Sixteen bytes become 32 hex digits, 0xAF giving "af". On failure the id stays empty, and the
  // next start tries again.
  if (RAND_bytes(bytes, sizeof bytes) != 1) return "";
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    id += hex[b >> 4];
    id += hex[b & 15];
  }
  return id;
}

Clock::time_point FromUnixMs(std::int64_t ms) {
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(ms)));
}

}  // namespace

Client::Client(Options options)
    : options_(std::move(options)),
      address_(ParseServerAddress(options_.serverUrl)),
      cache_(options_.cacheFolder),
      work_(boost::asio::make_work_guard(io_)) {
  std::string error;
  state_ = cache_.Load(&error);
  // A damaged cache only costs the stored values.
  if (!error.empty()) base::LogWarning("remote config: " + error);
  if (state_.installationId.empty()) {
    state_.installationId = NewInstallationId();
    SaveState();
  }
  // Started last, when the state is loaded. The work guard keeps run() from returning while no
  // request is pending.
  network_ = std::thread([this] { io_.run(); });
}

Client::~Client() {
  work_.reset();
  io_.stop();
  // The join must come before the members are destroyed, since handlers on that thread use the
  // queue and its mutex. Completions still queued are dropped without running.
  network_.join();
}

Clock::time_point Client::Now() const { return options_.now ? options_.now() : Clock::now(); }

void Client::Post(std::function<void()> completion) {
  std::lock_guard lock(queueMutex_);
  queue_.push_back(std::move(completion));
}

void Client::Dispatch() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(queueMutex_);
    // Swapped out so that callbacks run without the lock: one that calls Fetch may reach Post,
    // which would deadlock. What it posts waits for the next Dispatch.
    ready.swap(queue_);
  }
  for (auto& completion : ready) completion();
}

void Client::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  DependencyStatus status = DependencyStatus::Available;
  if (!address_) {
    status = DependencyStatus::UnavailableInvalid;
  } else if (!cache_.CheckWritable().Ok()) {
    status = DependencyStatus::UnavailablePermission;
  }
  // Posted even though the result is known, so the callback never runs inside this call.
  Post([status, done = std::move(done)] { done(status); });
}

void Client::Fetch(std::chrono::seconds cacheExpiration, std::function<void(TaskState)> done) {
  Clock::time_point now = Now();
  if (!address_) {
    state_.info.error = "the server address \"" + options_.serverUrl + "\" is not valid";
    Post([done = std::move(done)] { done(TaskState::Faulted); });
    return;
  }
  // Tested before the throttle, so fresh values succeed even while throttled. With an expiration
  // of 3600 s, values fetched 100 s ago need no request; with 0 this does not hold for a past
  // fetch. The fetch time stays as it was, so hits do not extend the expiry.
  if (state_.hasFetched && state_.info.fetchTime + cacheExpiration > now) {
    state_.info.status = LastFetchStatus::Success;
    state_.info.failureReason = FetchFailureReason::None;
    Post([done = std::move(done)] { done(TaskState::Completed); });
    return;
  }
  // The end time is saved with the state, so a restart does not lift the throttle.
  if (state_.info.throttledEndTime > now) {
    Fail(FetchFailureReason::Throttled, "throttled by the service");
    Post([done = std::move(done)] { done(TaskState::Completed); });
    return;
  }
  state_.info.status = LastFetchStatus::Pending;
  HttpHeaders headers{{kInstallationHeader, state_.installationId}};
  // A 304 carries no values, so the request is conditional only when there are some to keep.
  if (state_.hasFetched && !state_.fetchedEtag.empty()) headers.emplace_back("If-None-Match", state_.fetchedEtag);
  AsyncHttpGet(io_, *address_, std::move(headers), options_.timeout,
               [this, done = std::move(done)](HttpGetResult answer) mutable {
                 // This handler runs on the network thread and must not touch the state; it only
                 // queues the work.
                 Post([this, answer = std::move(answer), done = std::move(done)] {
                   ApplyAnswer(answer);
                   done(TaskState::Completed);
                 });
               });
}

void Client::ApplyAnswer(const HttpGetResult& answer) {
  if (answer.status == 200) {
    auto body = DecodeFetchBody(answer.body);
    // Decoded before anything is assigned, so a bad body leaves the earlier fetched values intact.
    if (!body) return Fail(FetchFailureReason::Error, "the service's answer is not a configuration");
    state_.fetched = std::move(body->values);
    state_.fetchedEtag = std::move(body->etag);
    state_.hasFetched = true;
  } else if (answer.status == 304 && state_.hasFetched) {
    // The fetched values are still current.
  } else if (answer.status == 429) {
    auto until = DecodeThrottledBody(answer.body);
    state_.info.throttledEndTime = until ? FromUnixMs(*until) : Now() + kDefaultThrottle;
    return Fail(FetchFailureReason::Throttled, "throttled by the service");
  } else {
    // Status 0 means no answer and passes the transport's text on; 503 gives "HTTP status 503". A
    // 304 with no fetched values also ends here.
    return Fail(FetchFailureReason::Error,
                answer.status ? "HTTP status " + std::to_string(answer.status) : answer.error);
  }
  state_.info.status = LastFetchStatus::Success;
  state_.info.failureReason = FetchFailureReason::None;
  // Reached by 200 and 304 alike, so an unchanged answer also restarts the expiration.
  state_.info.fetchTime = Now();
  state_.info.error.clear();
  SaveState();
}

void Client::Fail(FetchFailureReason reason, std::string error) {
  state_.info.status = LastFetchStatus::Failure;
  state_.info.failureReason = reason;
  state_.info.error = std::move(error);
  SaveState();
}

bool Client::Activate() {
  // The comparison includes types, so a change from integer 1 to double 1.0 counts as a change.
  if (!state_.hasFetched || state_.fetched == state_.active) return false;
  state_.active = state_.fetched;
  SaveState();
  return true;
}

ConfigValue Client::GetValue(const std::string& key) const {
  auto it = state_.active.find(key);
  return it == state_.active.end() ? ConfigValue() : it->second;
}

std::vector<std::string> Client::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : state_.active) keys.push_back(key);
  return keys;
}

void Client::SaveState() {
  // A failed save is only logged. The state in memory stays in use, and the next save writes all
  // of it again.
  if (base::Status saved = cache_.Save(state_); !saved) base::LogWarning("remote config: " + saved.Error().message);
}

}  // namespace net::remote_config
