#include "load_driver.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <unordered_map>

#include "net/rooms/room_client.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace net::rooms;

constexpr int kPlayers = 4;
constexpr int kWordsPerLine = 53;
// A client whose upgrade failed (HTTP 503 from a server that sheds load, or a
// handshake that timed out) connects again after this.
constexpr auto kReconnectAfterRefusal = std::chrono::seconds(1);
// A join answered ServerBusy is asked again as soon as the answer arrives, as
// the game does (it creates a room after a failed join and joins after a failed
// create), but no sooner than this after the last ask: an answer the server
// does not hold would otherwise have the client ask faster than the server's
// per-connection message rate allows.
constexpr auto kMinAskInterval = std::chrono::milliseconds(100);

// Reads the same steady clock as the measuring window, so send times, arrival times and window
// limits can be compared directly.
std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

class LoadRoom;

// Dispatches a share of the rooms and plays their traffic: on a thread of its
// own, or, given the network's context, on a strand of the network threads.
// The strand saves the thread wake-up per message that a dispatch thread
// costs, which matters when one network thread carries a whole worker.
class Dispatcher {
 public:
  explicit Dispatcher(boost::asio::io_context* network = nullptr);
  void Start();
  void StopAndJoin();
  void Wake(LoadRoom* room);
  void Post(std::function<void()> fn);
  std::vector<LoadRoom*> rooms;
  std::vector<double> tickLagsMs;  // read once stopped

 private:
  void Loop();
  void Tick(Clock::time_point due);
  void ArmTick();
  std::optional<boost::asio::strand<boost::asio::io_context::executor_type>> strand_;
  std::optional<boost::asio::steady_timer> tickTimer_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<LoadRoom*> ready_;
  std::deque<std::function<void()>> commands_;
  bool running_ = true;
};

class LoadRoom {
 public:
  class Player : public RoomCallbacks {
   public:
    Player(LoadRoom& room, int slot, std::shared_ptr<ClientNetwork> network)
        : room_(room), slot_(slot), client(std::move(network)) {
      client.SetCallbacks(this);
    }
    void OnConnectedToMaster() override { Enter(); }
    void Enter() {
      askedAt = Clock::now();
      if (slot_ == 0) {
        client.CreateRoom(room_.name, RoomOptions{});
      } else {
        client.JoinRoom(room_.name);
      }
    }
    void OnJoinRoomFailed(ErrorCode code, const std::string&) override {
      // The room may not exist yet: its creator may have been turned away.
      retryAt = Refused(code) ? AskAgainAt() : Clock::now() + std::chrono::milliseconds(50);
    }
    void OnCreateRoomFailed(ErrorCode code, const std::string&) override {
      if (Refused(code)) {
        retryAt = AskAgainAt();
      } else {
        room_.failed = true;
      }
    }
    void OnJoinedRoom() override { room_.joined.fetch_add(1); }
    void OnDisconnected(DisconnectCause cause) override {
      if (cause == DisconnectCause::ConnectFailed && !room_.stopping) {
        room_.refused.fetch_add(1);
        reconnectAt = Clock::now() + kReconnectAfterRefusal;
      } else if (cause != DisconnectCause::ClientDisconnect) {
        room_.lost.fetch_add(1);
      }
    }
    Clock::time_point AskAgainAt() const { return std::max(Clock::now(), askedAt + kMinAskInterval); }
    bool Refused(ErrorCode code) {
      if (code != ErrorCode::ServerBusy) return false;
      room_.refused.fetch_add(1);
      return true;
    }
    void OnPlayerPropertiesUpdate(const net::rooms::Player& player, const Properties& changed) override {
      room_.Arrived(player.actorNumber, changed);
    }
    LoadRoom& room_;
    int slot_;
    RoomClient client;
    Clock::time_point retryAt{};
    Clock::time_point reconnectAt{};
    Clock::time_point askedAt{};
  };

  LoadRoom(int index, std::shared_ptr<ClientNetwork> network, Dispatcher& dispatcher, const LoadConfig& config)
      : name("r" + std::to_string(index)), config_(config), rng_(static_cast<unsigned>(index)) {
    for (int i = 0; i < kPlayers; ++i) {
      players_.push_back(std::make_unique<Player>(*this, i, network));
      // Work for one client queues the whole room, whose Dispatch then serves all four. The
      // dispatcher is held by reference and must outlive the room.
      players_.back()->client.SetWakeup([&dispatcher, this] { dispatcher.Wake(this); });
    }
    // Spreads the rooms over the turn, so they do not all clear their lines at the same moment.
    // The index as seed makes the offsets repeatable; turnLength must not be zero, as it is the
    // divisor.
    turnStart_ = Clock::now() + std::chrono::milliseconds(rng_() % config.turnLength.count());
  }

  void Connect(int slot, std::uint16_t port) {
    port_ = port;
    ClientSettings settings;
    settings.port = port;
    settings.appVersion = "bench";
    settings.nickName = name + "-" + std::to_string(slot);
    settings.disconnectTimeoutMs = 20000;
    players_[slot]->client.Connect(settings, "1.0.0");
  }
  void Disconnect() {
    stopping = true;
    for (auto& p : players_) p->client.Disconnect();
  }
  void Dispatch() {
    for (auto& p : players_) p->client.Dispatch();
  }

  // Game-like traffic, called every few milliseconds on the room's dispatcher.
  void Tick(Clock::time_point now, Clock::time_point measureFrom, Clock::time_point measureTo) {
    for (int slot = 0; slot < kPlayers; ++slot) {
      Player& p = *players_[slot];
      if (p.retryAt != Clock::time_point{} && now >= p.retryAt) {
        p.retryAt = {};
        p.Enter();
      }
      if (p.reconnectAt != Clock::time_point{} && now >= p.reconnectAt && !stopping) {
        p.reconnectAt = {};
        Connect(slot, port_);
      }
    }
    if (!config_.traffic || joined.load() < kPlayers) return;
    measureFrom_ = measureFrom;
    measureTo_ = measureTo;
    if (now >= turnStart_ + config_.turnLength) StartTurn(now);
    if (now >= nextLine_) PublishLine(now);
    for (int i = 1; i < kPlayers; ++i) {
      if (!finished_[i] && now >= finishAt_[i]) {
        finished_[i] = true;
        Player& p = *players_[i];
        p.client.SetPlayerProperties(p.client.LocalActorNumber(), {{"f", Value::Byte(2)}});
      }
    }
  }

  void Collect(LoadResult& result) const {
    result.latenciesMs.insert(result.latenciesMs.end(), latenciesMs_.begin(), latenciesMs_.end());
    result.linesMeasured += latenciesMs_.size();
    // Completed lines were erased on their fourth arrival, so what is left here are lines that
    // some client did not receive in time.
    for (const auto& [seq, a] : arrivals_) {
      if (a.count < kPlayers && a.measured) ++result.linesIncomplete;
    }
  }

  const std::string name;
  std::atomic<int> joined{0};
  std::atomic<int> lost{0};
  std::atomic<int> refused{0};  // turned away by the server's load shedding
  bool stopping = false;        // on the room's dispatcher only
  std::atomic<bool> queued{false};
  bool failed = false;

 private:
  struct Arrival {
    int count = 0;
    std::int64_t sentNs = 0;
    std::int64_t lastNs = 0;
    bool measured = false;
  };

  Player& Drawer() { return *players_[0]; }

  // Every player resets its turn state; the drawer drops its lines in one update.
  void StartTurn(Clock::time_point now) {
    turnStart_ = now;
    // With three lines drawn, this sends "c" as 0 and empty values for "a0" to "a2". The count
    // then returns to zero, so the next line is "a0" again.
    Properties clear = {{"c", Value::Short(0)}};
    for (int i = 0; i < lines_; ++i) clear["a" + std::to_string(i)] = Value();
    Drawer().client.SetPlayerProperties(Drawer().client.LocalActorNumber(), clear);
    lines_ = 0;
    for (int i = 1; i < kPlayers; ++i) {
      finished_[i] = false;
      finishAt_[i] = now + std::chrono::milliseconds(rng_() % config_.turnLength.count());
      Player& p = *players_[i];
      p.client.SetPlayerProperties(p.client.LocalActorNumber(), {{"f", Value::Byte(0)}});
    }
  }

  void PublishLine(Clock::time_point now) {
    // Counts from the present tick and not from the planned time, so a late dispatcher does not
    // send a burst to catch up.
    nextLine_ = now + config_.lineInterval;
    if (lines_ >= 4000) return;  // far beyond a turn's lines; the player limit is 1024 keys
    std::vector<std::int32_t> words(kWordsPerLine);
    std::int64_t sent = NowNs();
    words[0] = static_cast<std::int32_t>(sent >> 32);
    words[1] = static_cast<std::int32_t>(sent & 0xFFFFFFFF);
    words[2] = ++seq_;
    for (int i = 3; i < kWordsPerLine; ++i) words[i] = static_cast<std::int32_t>(rng_());
    // The third line of a turn has lines_ at 2, so it is stored as "a2" with "c" set to 3.
    Properties line = {{"c", Value::Short(static_cast<std::int16_t>(lines_ + 1))},
                       {"a" + std::to_string(lines_), Value::Ints(std::move(words))}};
    ++lines_;
    // Entered before the update is sent, so that an arrival can always find its line. Whether it
    // counts depends on when it was published, not on when it arrives.
    Arrival& a = arrivals_[seq_];
    a.sentNs = sent;
    a.measured = now >= measureFrom_ && now < measureTo_;
    Drawer().client.SetPlayerProperties(Drawer().client.LocalActorNumber(), line);
  }

  // Guessers' finish updates are ignored, and so are keys other than lines. The first three
  // arrivals only raise the count; the fourth gives the latency, so the figure is that of the
  // slowest client.
  void Arrived(int actor, const Properties& changed) {
    if (actor != Drawer().client.LocalActorNumber()) return;
    for (const auto& [key, value] : changed) {
      const auto* words = value.AsInts();
      if (key[0] != 'a' || !words || words->size() < 3) continue;
      auto it = arrivals_.find((*words)[2]);
      if (it == arrivals_.end()) continue;
      Arrival& a = it->second;
      a.lastNs = NowNs();
      if (++a.count < kPlayers) continue;
      if (a.measured) latenciesMs_.push_back(static_cast<double>(a.lastNs - a.sentNs) / 1e6);
      arrivals_.erase(it);
    }
  }

  const LoadConfig& config_;
  std::uint16_t port_ = 0;
  std::minstd_rand rng_;
  std::vector<std::unique_ptr<Player>> players_;
  Clock::time_point turnStart_;
  Clock::time_point nextLine_{};
  Clock::time_point measureFrom_{}, measureTo_{};
  Clock::time_point finishAt_[kPlayers]{};
  bool finished_[kPlayers]{};
  int lines_ = 0;
  std::int32_t seq_ = 0;
  std::unordered_map<std::int32_t, Arrival> arrivals_;
  std::vector<double> latenciesMs_;
};

constexpr auto kTick = std::chrono::milliseconds(5);
std::atomic<std::int64_t> gMeasureFrom{0}, gMeasureTo{0};

Dispatcher::Dispatcher(boost::asio::io_context* network) {
  if (network) {
    strand_.emplace(boost::asio::make_strand(network->get_executor()));
    tickTimer_.emplace(*strand_);
  }
}

void Dispatcher::Start() {
  if (strand_) return boost::asio::post(*strand_, [this] { ArmTick(); });
  thread_ = std::thread([this] { Loop(); });
}

void Dispatcher::StopAndJoin() {
  if (strand_) {
    std::promise<void> stopped;
    boost::asio::post(*strand_, [this, &stopped] {
      running_ = false;
      tickTimer_->cancel();
      stopped.set_value();
    });
    stopped.get_future().wait();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    running_ = false;
  }
  wake_.notify_one();
  thread_.join();
}

void Dispatcher::Wake(LoadRoom* room) {
  if (room->queued.exchange(true)) return;
  if (strand_) {
    return boost::asio::post(*strand_, [this, room] {
      if (!running_) return;  // the rooms may be going
      room->queued = false;
      room->Dispatch();
    });
  }
  {
    std::lock_guard lock(mutex_);
    ready_.push_back(room);
  }
  wake_.notify_one();
}

void Dispatcher::Post(std::function<void()> fn) {
  if (strand_) return boost::asio::post(*strand_, std::move(fn));
  {
    std::lock_guard lock(mutex_);
    commands_.push_back(std::move(fn));
  }
  wake_.notify_one();
}

void Dispatcher::Tick(Clock::time_point due) {
  Clock::time_point from(std::chrono::nanoseconds(gMeasureFrom.load()));
  Clock::time_point to(std::chrono::nanoseconds(gMeasureTo.load()));
  auto now = Clock::now();
  if (now >= from && now < to) {
    tickLagsMs.push_back(std::chrono::duration<double, std::milli>(now - due).count());
  }
  for (LoadRoom* room : rooms) room->Tick(now, from, to);
}

void Dispatcher::ArmTick() {
  if (!running_) return;
  tickTimer_->expires_after(kTick);
  tickTimer_->async_wait([this](boost::system::error_code ec) {
    if (ec || !running_) return;
    Tick(tickTimer_->expiry());
    ArmTick();
  });
}

void Dispatcher::Loop() {
  auto nextTick = Clock::now();
  while (true) {
    std::deque<LoadRoom*> ready;
    std::deque<std::function<void()>> commands;
    {
      std::unique_lock lock(mutex_);
      wake_.wait_until(lock, nextTick, [&] { return !ready_.empty() || !commands_.empty() || !running_; });
      if (!running_) return;
      ready.swap(ready_);
      commands.swap(commands_);
    }
    for (auto& fn : commands) fn();
    for (LoadRoom* room : ready) {
      room->queued = false;
      room->Dispatch();
    }
    if (Clock::now() >= nextTick) {
      Tick(nextTick);
      nextTick = Clock::now() + kTick;
    }
  }
}

// Waits until `count` reaches `target`, or has not grown for `stall` (a server
// that sheds load takes no more), or `limit` passed.
void WaitFor(const std::function<int()>& count, int target, std::chrono::seconds stall,
             std::chrono::seconds limit) {
  auto deadline = Clock::now() + limit;
  int last = count();
  auto grew = Clock::now();
  while (last < target) {
    auto now = Clock::now();
    if (now > deadline || now - grew > stall) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (int n = count(); n > last) {
      last = n;
      grew = now;
    }
  }
}

}  // namespace

double LoadResult::Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  auto i = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1));
  return sorted[i];
}

LoadResult RunLoad(const LoadConfig& config, const std::function<void()>& onJoined) {
  gMeasureFrom = std::numeric_limits<std::int64_t>::max();
  gMeasureTo = std::numeric_limits<std::int64_t>::max();
  auto network = std::make_shared<ClientNetwork>(config.networkThreads);
  // No dispatch threads: the rooms are dispatched on the network threads, in as many shares.
  bool onNetwork = config.dispatchers <= 0;
  std::size_t shares = static_cast<std::size_t>(onNetwork ? std::max(1, config.networkThreads)
                                                          : config.dispatchers);
  std::deque<Dispatcher> dispatchers;
  for (std::size_t i = 0; i < shares; ++i) dispatchers.emplace_back(onNetwork ? &network->Context() : nullptr);
  std::vector<std::unique_ptr<LoadRoom>> rooms;
  for (int i = 0; i < config.rooms; ++i) {
    Dispatcher& d = dispatchers[static_cast<std::size_t>(i) % shares];
    rooms.push_back(std::make_unique<LoadRoom>(config.firstRoom + i, network, d, config));
    d.rooms.push_back(rooms.back().get());
  }
  for (auto& d : dispatchers) d.Start();

  auto joinedCount = [&] {
    int n = 0;
    for (auto& r : rooms) n += r->joined.load();
    return n;
  };
  // Creators first, then the others, in batches so the accept queue keeps up.
  for (int slot = 0; slot < kPlayers; ++slot) {
    for (int i = 0; i < config.rooms; ++i) {
      LoadRoom* room = rooms[static_cast<std::size_t>(i)].get();
      dispatchers[static_cast<std::size_t>(i) % shares].Post(
          [room, slot, &config] { room->Connect(slot, config.port); });
      if ((i + 1) % 250 == 0) {
        int target = slot * config.rooms + i + 1;
        WaitFor(joinedCount, target - 50, std::chrono::seconds(5), std::chrono::seconds(30));
      }
    }
    WaitFor(joinedCount, (slot + 1) * config.rooms, std::chrono::seconds(5), std::chrono::seconds(60));
  }

  LoadResult result;
  result.clientsJoined = joinedCount();
  if (onJoined) onJoined();
  auto start = Clock::now() + config.warmup;
  gMeasureFrom = start.time_since_epoch().count();
  gMeasureTo = (start + config.measure).time_since_epoch().count();
  std::this_thread::sleep_until(start + config.measure + std::chrono::seconds(1));

  for (std::size_t i = 0; i < rooms.size(); ++i) {
    LoadRoom* room = rooms[i].get();
    dispatchers[i % dispatchers.size()].Post([room] {
      room->Disconnect();
      room->Dispatch();
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (auto& d : dispatchers) d.StopAndJoin();
  for (auto& r : rooms) {
    r->Collect(result);
    result.clientsLost += r->lost.load();
    result.refusals += r->refused.load();
  }
  for (auto& d : dispatchers) {
    result.tickLagsMs.insert(result.tickLagsMs.end(), d.tickLagsMs.begin(), d.tickLagsMs.end());
  }
  std::sort(result.latenciesMs.begin(), result.latenciesMs.end());
  std::sort(result.tickLagsMs.begin(), result.tickLagsMs.end());
  rooms.clear();
  return result;
}

}  // namespace bench
