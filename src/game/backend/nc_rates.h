// The rates that artist and doodle records derive from their counters before
// each save: numerator / denominator in single precision, written only when the
// value changes. Main thread only (the objects are).
#pragma once

#include <optional>
#include <string>

#include "game/backend/nc_extension.h"

namespace quibbo {

// Artist rates stay within 0..1; doodle rates have no upper bound.
enum class RateClamp { ToOne, None };

// max(numerator, 0) / max(denominator, 1), clamped as asked; none when a counter cannot be read.
std::optional<float> CounterRate(const net::backend::BackendObject& r, const std::string& numerator,
                                 const std::string& denominator, RateClamp clamp);

// Sets `rateKey` to `value` unless it already holds it (a missing rate reads as
// 0.001) or holds something other than a number.
void WriteRateIfChanged(net::backend::BackendObject& r, const std::string& rateKey, float value);

// CounterRate written with WriteRateIfChanged; nothing changes when a counter cannot be read.
void RenewRate(net::backend::BackendObject& r, const std::string& rateKey, const std::string& numerator,
               const std::string& denominator, RateClamp clamp);

}  // namespace quibbo
