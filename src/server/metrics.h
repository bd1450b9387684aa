// The process-wide metrics registry of quibbo-server: counters and histograms
// with labels, rendered in the Prometheus text format at /metrics.
// Thread-safe: families and series may be looked up and updated from any thread;
// a series reference stays valid for the life of the registry.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace server {

// Label pairs in a fixed order, e.g. {{"route", "/parse/"}, {"status", "200"}}.
using Labels = std::vector<std::pair<std::string, std::string>>;

// A count bumped from many threads at once (a frame sent, a message read): each
// thread adds into a slot on a cache line of its own, so that threads on
// different cores do not pull one line back and forth on every bump; a read
// sums the slots.
class ShardedCount {
 public:
  void Add(std::uint64_t by) { slots_[ThreadSlot()].value.fetch_add(by, std::memory_order_relaxed); }
  std::uint64_t Sum() const {
    std::uint64_t sum = 0;
    for (const auto& slot : slots_) sum += slot.value.load(std::memory_order_relaxed);
    return sum;
  }

 private:
  static constexpr std::size_t kSlots = 16;
  struct alignas(64) Slot {
    std::atomic<std::uint64_t> value{0};
  };
  // Threads take the slots in turn as they first count.
  static std::size_t ThreadSlot() {
    static std::atomic<std::size_t> next{0};
    thread_local const std::size_t slot = next.fetch_add(1, std::memory_order_relaxed) % kSlots;
    return slot;
  }
  std::array<Slot, kSlots> slots_;
};

class CounterSeries {
 public:
  void Inc(std::uint64_t by = 1) { value_.Add(by); }
  std::uint64_t Value() const { return value_.Sum(); }

 private:
  ShardedCount value_;
};

class GaugeSeries {
 public:
  void Set(std::int64_t v) { value_.store(v, std::memory_order_relaxed); }
  void Add(std::int64_t by) { value_.fetch_add(by, std::memory_order_relaxed); }
  std::int64_t Value() const { return value_.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::int64_t> value_{0};
};

class HistogramSeries {
 public:
  explicit HistogramSeries(const std::vector<double>& bounds);
  void Observe(double value);

  struct Snapshot {
    std::vector<std::uint64_t> cumulative;  // one per bound, then +Inf
    double sum = 0;
    std::uint64_t count = 0;
  };
  Snapshot Read() const;

 private:
  const std::vector<double>& bounds_;
  std::unique_ptr<std::atomic<std::uint64_t>[]> buckets_;  // bounds_.size() + 1
  std::atomic<std::uint64_t> count_{0};
  std::atomic<std::uint64_t> sumMicros_{0};  // sum in millionths, so it can be atomic
};

// One named metric with its series by label values.
template <typename Series>
class Family {
 public:
  Series& With(const Labels& labels);

 private:
  friend class MetricsRegistry;
  Family(std::string name, std::string help, std::vector<double> bounds = {})
      : name_(std::move(name)), help_(std::move(help)), bounds_(std::move(bounds)) {}
  std::string name_;
  std::string help_;
  std::vector<double> bounds_;
  mutable std::mutex mutex_;
  std::map<Labels, std::unique_ptr<Series>> series_;
};

using CounterFamily = Family<CounterSeries>;
using GaugeFamily = Family<GaugeSeries>;
using HistogramFamily = Family<HistogramSeries>;

class MetricsRegistry {
 public:
  // Returns the family of that name, creating it on first use. Names follow
  // Prometheus rules ([a-zA-Z_:][a-zA-Z0-9_:]*); counters end in "_total".
  CounterFamily& Counter(const std::string& name, const std::string& help);
  GaugeFamily& Gauge(const std::string& name, const std::string& help);
  // `bounds` are the upper bounds of the buckets, ascending (seconds for latencies).
  HistogramFamily& Histogram(const std::string& name, const std::string& help,
                             std::vector<double> bounds = DefaultLatencyBounds());

  // Every family in the Prometheus text exposition format (version 0.0.4).
  std::string RenderText() const;

  static std::vector<double> DefaultLatencyBounds();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::unique_ptr<CounterFamily>> counters_;
  std::map<std::string, std::unique_ptr<GaugeFamily>> gauges_;
  std::map<std::string, std::unique_ptr<HistogramFamily>> histograms_;
};

// The registry every service of this process reports to.
MetricsRegistry& Metrics();

}  // namespace server
