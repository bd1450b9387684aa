#include "server/rooms/load_gate.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>

namespace server::rooms {

namespace {

constexpr auto kProbeInterval = std::chrono::milliseconds(100);
// Probes in a row that must all come late: half a second of being behind.
constexpr int kLateProbesToShed = 5;

}  // namespace

// Owned by the gate and by its pending wait, so that a wait still queued on an
// I/O context after the service went away finds it alive.
class LoadGate::Probe : public std::enable_shared_from_this<Probe> {
 public:
  Probe(const boost::asio::any_io_executor& executor, std::chrono::milliseconds maxLag)
      : timer_(executor), maxLag_(maxLag) {}

  void Start() {
    boost::asio::post(timer_.get_executor(), [self = shared_from_this()] { self->Arm(); });
  }
  void Stop() {
    boost::asio::post(timer_.get_executor(), [self = shared_from_this()] {
      self->stopped_ = true;
      self->timer_.cancel();
    });
  }
  bool Behind() const { return late_.load(std::memory_order_relaxed) >= kLateProbesToShed; }

 private:
  void Arm() {
    if (stopped_) return;
    due_ = std::chrono::steady_clock::now() + kProbeInterval;
    timer_.expires_at(due_);
    timer_.async_wait([self = shared_from_this()](boost::system::error_code ec) {
      if (!ec) self->OnTick();
    });
  }
  void OnTick() {
    bool late = std::chrono::steady_clock::now() - due_ > maxLag_;
    late_.store(late ? late_.load(std::memory_order_relaxed) + 1 : 0, std::memory_order_relaxed);
    Arm();
  }

  boost::asio::steady_timer timer_;
  const std::chrono::milliseconds maxLag_;
  std::chrono::steady_clock::time_point due_;
  bool stopped_ = false;
  std::atomic<int> late_{0};  // consecutive late probes
};

LoadGate::LoadGate(const RoomSettings& settings) : settings_(settings) {}


void LoadGate::AddProbe(const boost::asio::any_io_executor& executor) {
  if (settings_.maxLagMs == 0) return;
  auto probe = std::make_shared<Probe>(executor, std::chrono::milliseconds(settings_.maxLagMs));
  probe->Start();
  std::lock_guard lock(probesMutex_);
  probes_.push_back(std::move(probe));
}

void LoadGate::StopProbes() {
  std::lock_guard lock(probesMutex_);
  for (const auto& probe : probes_) probe->Stop();
  probes_.clear();
}

const char* LoadGate::Busy() const {
  {
    std::lock_guard lock(probesMutex_);
    for (const auto& probe : probes_) {
      if (probe->Behind()) return "the server is behind on its work; try again later";
    }
  }
  if (OverQueueBudget()) return "the server holds too much unsent output; try again later";
  return nullptr;
}

bool LoadGate::TakeSeat() {
  std::int64_t seated = seats_.fetch_add(1, std::memory_order_relaxed);
  if (settings_.maxPlayersInRooms == 0 || seated < static_cast<std::int64_t>(settings_.maxPlayersInRooms)) {
    return true;
  }
  seats_.fetch_sub(1, std::memory_order_relaxed);
  return false;
}

void LoadGate::ReleaseSeat() { seats_.fetch_sub(1, std::memory_order_relaxed); }

bool LoadGate::OverQueueBudget() const {
  return settings_.maxQueuedTotal != 0 &&
         queued_.load(std::memory_order_relaxed) > static_cast<std::int64_t>(settings_.maxQueuedTotal);
}

}  // namespace server::rooms
