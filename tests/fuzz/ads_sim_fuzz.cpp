#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "services/ads/AdsSimConfig.h"

// The same steps as AdsSimConfig::Load, from bytes instead of a file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto j = nlohmann::json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;
  services::AdsSimConfig c;
  std::string error;
  bool ok = services::AdsSimConfig::Parse(j, c, error);
  CheckOutcome(ok, error);
  if (ok) {
    // What the simulated networks ask of a parsed configuration.
    for (int n : {0, 1, 7}) {
      for (const auto& [id, u] : c.units) (void)u.FillFor(n), (void)u.OutcomeFor(n);
      for (const auto& [id, u] : c.placements) (void)u.FillFor(n), (void)u.OutcomeFor(n);
      (void)c.primaryDefaults.FillFor(n), (void)c.secondaryDefaults.OutcomeFor(n);
    }
    (void)c.Unit("unknown"), (void)c.Placement("unknown");
  }
  return 0;
}
