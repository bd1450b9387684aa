/*
 * Keeps named families of counters, gauges and histograms and prints them all as text. A caller
 * asks the registry for a family, then the family for the series of one label set, and updates
 * that series through atomics alone, so locks are needed only for lookup and rendering. Nothing
 * here erases a family or series, which is why callers can keep the references. RenderText holds
 * the registry lock while taking one family lock at a time; lookups release the first before
 * taking the second.
 */
#include "server/metrics.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace server {
namespace {

// Label values are escaped as the text format asks: backslash, quote, newline.
std::string Escape(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c == '\\') out += "\\\\";
    else if (c == '"') out += "\\\"";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

// Joins the labels in their stored order, then the extra pair, as in {route="/parse/",le="0.001"}.
// The extra value goes in unescaped, so it must hold no quote, backslash or newline; the one
// passed here is a Number result.
std::string LabelText(const Labels& labels, const std::string& extraKey = "", const std::string& extraValue = "") {
  if (labels.empty() && extraKey.empty()) return "";
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : labels) {
    if (!first) out += ",";
    out += key + "=\"" + Escape(value) + "\"";
    first = false;
  }
  if (!extraKey.empty()) {
    if (!first) out += ",";
    out += extraKey + "=\"" + extraValue + "\"";
  }
  return out + "}";
}

std::string Number(double v) {
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  char buf[64];
  // Shortest can mean an exponent: 0.0005 comes out as 5e-04, which is one character less.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);  // shortest form that reads back the same
  return ec == std::errc() ? std::string(buf, end) : "NaN";
}

void Header(std::ostringstream& out, const std::string& name, const std::string& help, const char* type) {
  out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << ' ' << type << '\n';
}

// Search and insertion share one lock, so threads racing for a new name get the same family. make
// runs only when the name is absent; later calls with other help text or bounds change nothing.
template <typename Family, typename Map, typename Make>
Family& FindOrAdd(std::mutex& mutex, Map& map, const std::string& name, Make make) {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = map.find(name);
  if (it == map.end()) it = map.emplace(name, make()).first;
  return *it->second;
}

}  // namespace

// bounds_ is a reference, so the vector must outlive the series; the family owns both. The extra
// slot takes values above the last bound.
HistogramSeries::HistogramSeries(const std::vector<double>& bounds)
    : bounds_(bounds), buckets_(new std::atomic<std::uint64_t>[bounds.size() + 1]) {
  for (std::size_t i = 0; i <= bounds.size(); ++i) buckets_[i].store(0);
}

void HistogramSeries::Observe(double value) {
  std::size_t i = 0;
  while (i < bounds_.size() && value > bounds_[i]) ++i;
  buckets_[i].fetch_add(1, std::memory_order_relaxed);
  count_.fetch_add(1, std::memory_order_relaxed);
  // The sum is unsigned, so a negative value adds 0 to it yet still counts in a bucket. A value of
  // 0.0025 adds 2500.
  double micros = value > 0 ? value * 1e6 : 0;
  sumMicros_.fetch_add(static_cast<std::uint64_t>(std::llround(micros)), std::memory_order_relaxed);
}

HistogramSeries::Snapshot HistogramSeries::Read() const {
  Snapshot snap;
  std::uint64_t running = 0;
  for (std::size_t i = 0; i <= bounds_.size(); ++i) {
    // Slots hold separate counts while the output needs running ones: 2, 0, 3 become 2, 2, 5.
    running += buckets_[i].load(std::memory_order_relaxed);
    snap.cumulative.push_back(running);
  }
  // The count is the +Inf bucket so that the exposition stays consistent even
  // while observations race with this read.
  snap.count = running;
  snap.sum = static_cast<double>(sumMicros_.load(std::memory_order_relaxed)) / 1e6;
  return snap;
}

template <typename Series>
Series& Family<Series>::With(const Labels& labels) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Labels compare as ordered vectors, so the same pairs in another order make a second series.
  auto it = series_.find(labels);
  if (it != series_.end()) return *it->second;
  std::unique_ptr<Series> made;
  if constexpr (std::is_same_v<Series, HistogramSeries>) {
    made = std::make_unique<Series>(bounds_);
  } else {
    made = std::make_unique<Series>();
  }
  auto& ref = *made;
  series_.emplace(labels, std::move(made));
  return ref;
}

// With is defined in this source file, so other sources can link only against the types
// instantiated here.
template class Family<CounterSeries>;
template class Family<GaugeSeries>;
template class Family<HistogramSeries>;

CounterFamily& MetricsRegistry::Counter(const std::string& name, const std::string& help) {
  // make_unique cannot reach the private constructor; this lambda can, because the registry is a
  // friend.
  return FindOrAdd<CounterFamily>(mutex_, counters_, name,
                                  [&] { return std::unique_ptr<CounterFamily>(new CounterFamily(name, help)); });
}

GaugeFamily& MetricsRegistry::Gauge(const std::string& name, const std::string& help) {
  return FindOrAdd<GaugeFamily>(mutex_, gauges_, name,
                                [&] { return std::unique_ptr<GaugeFamily>(new GaugeFamily(name, help)); });
}

HistogramFamily& MetricsRegistry::Histogram(const std::string& name, const std::string& help,
                                            std::vector<double> bounds) {
  return FindOrAdd<HistogramFamily>(mutex_, histograms_, name, [&] {
    return std::unique_ptr<HistogramFamily>(new HistogramFamily(name, help, std::move(bounds)));
  });
}

std::vector<double> MetricsRegistry::DefaultLatencyBounds() {
  return {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5};
}

std::string MetricsRegistry::RenderText() const {
  std::ostringstream out;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [name, family] : counters_) {
    Header(out, name, family->help_, "counter");
    std::lock_guard<std::mutex> seriesLock(family->mutex_);
    for (const auto& [labels, series] : family->series_) {
      out << name << LabelText(labels) << ' ' << series->Value() << '\n';
    }
  }
  for (const auto& [name, family] : gauges_) {
    Header(out, name, family->help_, "gauge");
    std::lock_guard<std::mutex> seriesLock(family->mutex_);
    for (const auto& [labels, series] : family->series_) {
      out << name << LabelText(labels) << ' ' << series->Value() << '\n';
    }
  }
  for (const auto& [name, family] : histograms_) {
    Header(out, name, family->help_, "histogram");
    std::lock_guard<std::mutex> seriesLock(family->mutex_);
    for (const auto& [labels, series] : family->series_) {
      auto snap = series->Read();
      for (std::size_t i = 0; i < snap.cumulative.size(); ++i) {
        // cumulative has one entry more than bounds_, and that last one is printed as +Inf.
        double bound = i < family->bounds_.size() ? family->bounds_[i] : INFINITY;
        out << name << "_bucket" << LabelText(labels, "le", Number(bound)) << ' ' << snap.cumulative[i] << '\n';
      }
      out << name << "_sum" << LabelText(labels) << ' ' << Number(snap.sum) << '\n';
      out << name << "_count" << LabelText(labels) << ' ' << snap.count << '\n';
    }
  }
  return out.str();
}

MetricsRegistry& Metrics() {
  static MetricsRegistry registry;
  return registry;
}

}  // namespace server
