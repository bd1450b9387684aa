/*
 * Turns two integer counters of a backend object into a ratio and stores it only where it differs
 * from the number already there.
 */
#include "game/backend/nc_rates.h"

#include <algorithm>

namespace quibbo {

std::optional<float> CounterRate(const net::backend::BackendObject& r, const std::string& numerator,
                                 const std::string& denominator, RateClamp clamp) {
  auto num = NCExtension::GetInt(r, numerator);
  auto den = NCExtension::GetInt(r, denominator);
  if (!num || !den) return std::nullopt;
  // The floor of 1 rules out division by zero: 3 over 0 gives 3, which ToOne then cuts to 1.
  float rate = static_cast<float>(std::max(*num, 0)) / static_cast<float>(std::max(*den, 1));
  return clamp == RateClamp::ToOne ? std::clamp(rate, 0.0f, 1.0f) : rate;
}

void WriteRateIfChanged(net::backend::BackendObject& r, const std::string& rateKey, float value) {
  auto stored = NCExtension::GetFloat(r, rateKey);
  // An empty result means the stored value is not a number, and it is left alone.
  if (stored && *stored != value) NCExtension::SetFloat(r, rateKey, value);
}

void RenewRate(net::backend::BackendObject& r, const std::string& rateKey, const std::string& numerator,
               const std::string& denominator, RateClamp clamp) {
  if (auto rate = CounterRate(r, numerator, denominator, clamp)) WriteRateIfChanged(r, rateKey, *rate);
}

}  // namespace quibbo
