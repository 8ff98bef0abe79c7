#pragma once
// Seeded settings for the simulated ad networks, for long runs that should meet every outcome.
#include <cstdint>
#include <random>
#include <vector>

#include "services/ads/AdsSimConfig.h"

namespace testsupport {

// Both networks answer every request by a seeded draw: mostly an ad, sometimes no fill or an
// answer with neither ad nor error; a shown ad mostly plays out, sometimes closes early or
// fails to show. Request n of a unit takes entry n of the lists.
inline services::AdsSimConfig RandomAds(uint64_t seed) {
  using Fill = services::AdUnitSim::Fill;
  using Outcome = services::AdUnitSim::Outcome;
  std::mt19937_64 rng(seed);
  auto draw = [&](int n, auto pick) {
    std::vector<decltype(pick(0))> out;
    for (int i = 0; i < n; ++i) out.push_back(pick(int(rng() % 100)));
    return out;
  };
  auto unit = [&](double latency) {
    services::AdUnitSim u;
    u.fill = draw(2000, [](int r) { return r < 70 ? Fill::Ad : r < 90 ? Fill::NoFill : Fill::Nothing; });
    u.outcome = draw(2000, [](int r) { return r < 80 ? Outcome::Closed : r < 90 ? Outcome::ClosedEarly : Outcome::Failed; });
    u.latency = latency;
    u.length = 2;
    u.paidValue = 900;
    return u;
  };
  services::AdsSimConfig c;
  c.primaryInitLatency = 0.1;
  c.adapters = {{"SimMobileAdsMediationAdapter", 1}, {"SimPartnerVideoAdapter", 0}};
  c.primaryDefaults = unit(0.3);
  c.secondaryInitLatency = 0.1;
  c.secondaryDefaults = unit(0.25);
  return c;
}

}  // namespace testsupport
