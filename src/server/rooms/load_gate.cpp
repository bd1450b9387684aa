#include "server/rooms/load_gate.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <optional>
#include <random>

#include "server/rooms/thread_load.h"

namespace server::rooms {

namespace {

constexpr auto kProbeInterval = std::chrono::milliseconds(100);
// Probes in a row that must all come late: half a second of being behind.
constexpr int kLateProbesToShed = 5;
// A thread that gets its core whenever it has work is left to the lag signal:
// its loop falls behind visibly once it is saturated, and a burst of joins on
// an otherwise idle server must not shed. What the lag probe misses is a
// thread that shares its core: its busy share counts once it waits for the
// core this much of the time.
constexpr double kContendedWait = 0.1;

}  // namespace

// What a probe tells the gate, shared by both: the probe itself (its timer)
// is owned only by its own pending wait, so it ends on its I/O thread once
// stopped, or with its I/O context when that goes first. A timer must never
// outlive its context, and the gate may.
struct LoadGate::Signal {
  std::atomic<int> late{0};  // consecutive late probes
  std::atomic<bool> saturated{false};
  std::atomic<bool> stopped{false};
};

bool BusyDoor::Add(double share) {
  readings_[static_cast<std::size_t>(next_)] = share;
  next_ = (next_ + 1) % kOpenReadings;
  if (count_ < kOpenReadings) ++count_;
  if (!closed_) {
    if (count_ >= kCloseReadings && Mean(kCloseReadings) >= closeAt_) {
      closed_ = true;
      sinceClosed_ = 0;
    }
  } else if (++sinceClosed_ >= kOpenReadings && Mean(kOpenReadings) <= openAt_) {
    closed_ = false;
  }
  return closed_;
}

double BusyDoor::Mean(int last) const {
  int n = last < count_ ? last : count_;
  double sum = 0;
  for (int i = 1; i <= n; ++i)
    sum += readings_[static_cast<std::size_t>((next_ - i + kOpenReadings) % kOpenReadings)];
  return n == 0 ? 0 : sum / n;
}

namespace {

class Probe : public std::enable_shared_from_this<Probe> {
 public:
  Probe(const boost::asio::any_io_executor& executor, const RoomSettings& settings,
        std::shared_ptr<LoadGate::Signal> signal)
      : timer_(executor),
        maxLag_(settings.maxLagMs),
        door_(settings.maxBusyPercent / 100.0, settings.busyReopenPercent / 100.0),
        watchBusy_(settings.maxBusyPercent != 0),
        signal_(std::move(signal)) {}

  void Start() {
    boost::asio::post(timer_.get_executor(), [self = shared_from_this()] { self->Arm(); });
  }

 private:
  void Arm() {
    if (signal_->stopped.load(std::memory_order_relaxed)) return;
    due_ = std::chrono::steady_clock::now() + kProbeInterval;
    timer_.expires_at(due_);
    timer_.async_wait([self = shared_from_this()](boost::system::error_code ec) {
      if (!ec) self->OnTick();
    });
  }
  void OnTick() {
    auto now = std::chrono::steady_clock::now();
    if (maxLag_.count() != 0) {
      bool late = now - due_ > maxLag_;
      std::atomic<int>& count = signal_->late;
      count.store(late ? count.load(std::memory_order_relaxed) + 1 : 0, std::memory_order_relaxed);
    }
    if (watchBusy_) ReadBusy(now);
    Arm();
  }

  // The first reading, and one taken on another thread of a shared context,
  // only start the next interval.
  void ReadBusy(std::chrono::steady_clock::time_point now) {
    std::optional<ThreadTimes> times = ReadThreadTimes();
    if (!times) return;
    if (lastTimes_) {
      auto wallNs = std::chrono::duration_cast<std::chrono::nanoseconds>(now - lastRead_).count();
      if (std::optional<ThreadShares> shares = SharesBetween(*lastTimes_, *times, wallNs)) {
        double busy = shares->wait >= kContendedWait ? shares->run + shares->wait : 0;
        signal_->saturated.store(door_.Add(busy), std::memory_order_relaxed);
      }
    }
    lastTimes_ = times;
    lastRead_ = now;
  }

  boost::asio::steady_timer timer_;
  const std::chrono::milliseconds maxLag_;  // 0: not watched
  BusyDoor door_;
  const bool watchBusy_;
  const std::shared_ptr<LoadGate::Signal> signal_;
  std::chrono::steady_clock::time_point due_;
  std::optional<ThreadTimes> lastTimes_;
  std::chrono::steady_clock::time_point lastRead_;
};

}  // namespace

LoadGate::LoadGate(const RoomSettings& settings)
    : settings_(settings),
      joinTurns_(settings.joinsPerSecond, settings.joinsBurst),
      upgradeTurns_(settings.upgradesPerSecond, settings.upgradesBurst) {}

LoadGate::~LoadGate() { StopProbes(); }

void LoadGate::AddProbe(const boost::asio::any_io_executor& executor) {
  if (settings_.maxLagMs == 0 && settings_.maxBusyPercent == 0) return;
  auto signal = std::make_shared<Signal>();
  std::make_shared<Probe>(executor, settings_, signal)->Start();
  std::lock_guard lock(probesMutex_);
  probes_.push_back(std::move(signal));
}

// A probe sees this at its next tick (within kProbeInterval) and arms no more.
void LoadGate::StopProbes() {
  std::lock_guard lock(probesMutex_);
  for (const auto& signal : probes_) signal->stopped.store(true, std::memory_order_relaxed);
  probes_.clear();
}

const char* LoadGate::Busy() const {
  {
    std::lock_guard lock(probesMutex_);
    for (const auto& signal : probes_) {
      if (signal->late.load(std::memory_order_relaxed) >= kLateProbesToShed) {
        return "the server is behind on its work; try again later";
      }
    }
  }
  if (OverQueueBudget()) return "the server holds too much unsent output; try again later";
  return nullptr;
}

const char* LoadGate::Saturated() const {
  std::lock_guard lock(probesMutex_);
  for (const auto& signal : probes_) {
    if (signal->saturated.load(std::memory_order_relaxed)) return "the server is at capacity; try again later";
  }
  return nullptr;
}

std::chrono::milliseconds LoadGate::RefusalDelay() {
  thread_local std::minstd_rand random{std::random_device{}()};
  return std::chrono::milliseconds(std::uniform_int_distribution<int>(500, 2500)(random));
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

bool LoadGate::TakeJoinTurn() {
  if (settings_.joinsPerSecond == 0) return true;
  std::lock_guard lock(turnsMutex_);
  return joinTurns_.Take();
}

bool LoadGate::TakeUpgradeTurn() {
  if (settings_.upgradesPerSecond == 0) return true;
  std::lock_guard lock(turnsMutex_);
  return upgradeTurns_.Take();
}

bool LoadGate::OverQueueBudget() const {
  return settings_.maxQueuedTotal != 0 &&
         queued_.load(std::memory_order_relaxed) > static_cast<std::int64_t>(settings_.maxQueuedTotal);
}

}  // namespace server::rooms
