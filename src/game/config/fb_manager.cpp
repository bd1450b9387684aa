/*
 * Drives the start-up sequence of the remote configuration: network test, dependency check, fetch,
 * activation, then the stored callback. Each step is started by the completion of the one before,
 * and a failure opens the error panel instead of going on. Completions may outlive the manager, so
 * they hold a weak reference to its life token and do nothing once that has expired.
 */
#include "game/config/fb_manager.h"

#include <ctime>

#include "engine/device.h"
#include "engine/log.h"
#include "game/config/fb_host.h"
#include "game/config/fb_remote_config.h"
#include "game/frame/util.h"

namespace quibbo {
namespace {

using net::remote_config::DependencyStatus;
using net::remote_config::FetchFailureReason;
using net::remote_config::LastFetchStatus;
using net::remote_config::TaskState;

constexpr std::chrono::seconds kCacheExpiration{60};

std::string TimeText(net::remote_config::Clock::time_point t) {
  std::time_t seconds = net::remote_config::Clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return text;
}

}  // namespace

FbManager* FbManager::I = nullptr;

FbManager::FbManager(net::remote_config::Client& client) : client_(client) {}

FbManager::~FbManager() {
  if (I == this) I = nullptr;
}

bool FbManager::Start() {
  // A second manager leaves before touching the client slot, so the accessors keep reading the
  // first one's client.
  if (I != nullptr && I != this) return false;
  I = this;
  FbRemoteConfig::SetClient(&client_);
  if (Util::Network()) {
    Initialise();
  } else {
    // No check has run at this point, so the panel gets the initial status, UnavailableOther. Its
    // button goes through Initialise, which does not test the network again.
    FbHostSlot::Current().ShowFbError(dependencyStatus, WhileAlive([this] { Initialise(); }));
  }
  return true;
}

void FbManager::Initialise() {
  if (dependencyStatus == DependencyStatus::Available) return;
  FbHostSlot::Current().ShowLoading();
  // The token is owned by this object alone, so it expires when the manager is destroyed. The raw
  // pointer in the lambda may be used only after that test.
  std::weak_ptr<int> alive = life_;
  client_.CheckAndFixDependencies([this, alive](DependencyStatus status) {
    if (!alive.expired()) OnDependencies(status);
  });
}

void FbManager::OnDependencies(DependencyStatus status) {
  dependencyStatus = status;
  if (status != DependencyStatus::Available) {
    engine::LogError(std::string("FbError ") + net::remote_config::DependencyStatusName(status));
    FbHostSlot::Current().HideLoading();
    FbHostSlot::Current().ShowFbError(status, WhileAlive([this] { Initialise(); }));
    return;
  }
  Fetch([] {
    FbHostSlot::Current().HideLoading();
    FbRemoteConfig::FetchComplete();
  });
}

void FbManager::Fetch(std::function<void()> callback) {
  engine::LogInfo("Fetching data...");
  // Stored before the request because the completion handler takes the callback from this member,
  // not from an argument.
  fetchCallback = std::move(callback);
  std::weak_ptr<int> alive = life_;
  client_.Fetch(kCacheExpiration, [this, alive](TaskState task) {
    if (!alive.expired()) OnFetchDone(task);
  });
}

std::string FbManager::FailureText(TaskState task, const net::remote_config::FetchInfo& info) {
  // The task's own outcome comes first; the fetch info is consulted only for a task that
  // completed. A throttled failure therefore falls through to the last line and gives an empty
  // text.
  switch (task) {
    case TaskState::Cancelled: return "Fetch canceled.";
    case TaskState::Faulted: return "Fetch encountered an error.";
    case TaskState::Completed: break;
  }
  switch (info.status) {
    case LastFetchStatus::Pending: return "Latest Fetch call still pending.";
    case LastFetchStatus::Success: return "";
    case LastFetchStatus::Failure: break;
  }
  return info.failureReason == FetchFailureReason::Error ? "Fetch failed for unknown reason" : "";
}

void FbManager::OnFetchDone(TaskState task) {
  const auto& info = client_.Info();
  bool completed = task == TaskState::Completed;
  if (completed) engine::LogInfo("Fetch completed.");
  if (completed && info.status == LastFetchStatus::Success) {
    // Activation has to come before the callback, which reads the active values to build the word
    // lists and check for updates.
    client_.Activate();
    engine::LogInfo("Success! Remote data loaded and ready (last fetch time " + TimeText(info.fetchTime) + ").");
    ready_ = true;
    RunFetchCallback();
    return;
  }
  // Throttling is not treated as an error: start-up goes on without activating anything, using the
  // values the client already has active.
  if (completed && info.status == LastFetchStatus::Failure && info.failureReason == FetchFailureReason::Throttled) {
    engine::LogWarning("Warning Skip RemoteConfig fetch cause it limited 5 times per hour! Fetch throttled until " +
                       TimeText(info.throttledEndTime));
    ready_ = true;
    RunFetchCallback();
    return;
  }
  std::string reason = FailureText(task, info);
  engine::LogError("Error! " + reason + (info.error.empty() ? "" : " (" + info.error + ")"));
  FbHostSlot::Current().ShowFbError(dependencyStatus, WhileAlive(fetchCallback));
}

std::function<void()> FbManager::WhileAlive(std::function<void()> action) {
  // The action is moved into the closure, so the panel can keep it without depending on the
  // caller's copy. An empty action is accepted and does nothing.
  return [alive = std::weak_ptr<int>(life_), action = std::move(action)] {
    if (!alive.expired() && action) action();
  };
}

void FbManager::RunFetchCallback() {
  if (fetchCallback) fetchCallback();
}

}  // namespace quibbo
