// The metrics registry: concurrent updates add up, histogram buckets are
// cumulative with inclusive upper bounds, label values are escaped.
#include "server/metrics.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace server {
namespace {

TEST(Metrics, ConcurrentCounterUpdatesAddUp) {
  MetricsRegistry registry;
  // The threads share this one family and call With again on each pass, so looking up the labelled
  // counter is exercised concurrently as well as incrementing it.
  auto& family = registry.Counter("hits_total", "Hits.");
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 10000; ++i) family.With({{"worker", std::to_string(t % 2)}}).Inc();
    });
  }
  for (auto& th : threads) th.join();
  // Of the eight threads, four use each label, so each counter gets 4 * 10000 = 40000.
  EXPECT_EQ(family.With({{"worker", "0"}}).Value(), 40000u);
  EXPECT_EQ(family.With({{"worker", "1"}}).Value(), 40000u);
}

TEST(Metrics, HistogramRendersCumulativeBuckets) {
  MetricsRegistry registry;
  auto& h = registry.Histogram("wait_seconds", "Waits.", {0.1, 1});
  // 0.05 and 0.1 fall in the 0.1 bucket, as the bound is inclusive, giving 2; 0.5 raises the
  // bucket for 1 to 3; 3.0 is counted only under +Inf, giving 4. The sum is 3.65.
  for (double v : {0.05, 0.1, 0.5, 3.0}) h.With({{"route", "/x"}}).Observe(v);
  std::string text = registry.RenderText();
  for (const char* line :
       {R"(wait_seconds_bucket{route="/x",le="0.1"} 2)", R"(wait_seconds_bucket{route="/x",le="1"} 3)",
        R"(wait_seconds_bucket{route="/x",le="+Inf"} 4)", R"(wait_seconds_sum{route="/x"} 3.65)",
        R"(wait_seconds_count{route="/x"} 4)", "# TYPE wait_seconds histogram"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
  }
}

TEST(Metrics, LabelValuesAreEscaped) {
  MetricsRegistry registry;
  // The value holds a quote, a backslash and a real newline; the raw string below expects each as
  // a two-character escape, which keeps the sample on one line.
  registry.Counter("odd_total", "Odd labels.").With({{"path", "a\"b\\c\nd"}}).Inc();
  EXPECT_NE(registry.RenderText().find(R"(odd_total{path="a\"b\\c\nd"} 1)"), std::string::npos)
      << registry.RenderText();
}

TEST(Metrics, SameNameGivesSameFamily) {
  MetricsRegistry registry;
  registry.Gauge("open", "Open.").With({}).Add(2);
  // Lands on the gauge that already holds 2, leaving 1; a separate family would hold -1.
  registry.Gauge("open", "Open.").With({}).Add(-1);
  EXPECT_EQ(registry.Gauge("open", "Open.").With({}).Value(), 1);
  EXPECT_NE(registry.RenderText().find("open 1\n"), std::string::npos);
}

}  // namespace
}  // namespace server
