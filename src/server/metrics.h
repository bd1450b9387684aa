// The process-wide metrics registry of quibbo-server: counters and histograms
// with labels, rendered in the Prometheus text format at /metrics.
// Thread-safe: families and series may be looked up and updated from any thread;
// a series reference stays valid for the life of the registry.
#pragma once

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

class CounterSeries {
 public:
  void Inc(std::uint64_t by = 1) { value_.fetch_add(by, std::memory_order_relaxed); }
  std::uint64_t Value() const { return value_.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::uint64_t> value_{0};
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
