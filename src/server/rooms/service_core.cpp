/*
 * Keeps a mutex-guarded registry of sessions, keyed by address. It holds weak pointers, so
 * tracking does not prolong a session's life, and a listing skips sessions already being
 * destroyed.
 */
#include "server/rooms/service_core.h"

namespace server::rooms {

void ServiceCore::Track(Session* session, std::weak_ptr<Session> weak) {
  std::lock_guard lock(mutex_);
  sessions_.emplace(session, std::move(weak));
}

void ServiceCore::Untrack(Session* session) {
  std::lock_guard lock(mutex_);
  sessions_.erase(session);
}

std::vector<std::shared_ptr<Session>> ServiceCore::Sessions() {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<Session>> out;
  for (const auto& [raw, weak] : sessions_) {
    if (auto s = weak.lock()) out.push_back(std::move(s));
  }
  return out;
}

}  // namespace server::rooms
