/*
 * Parses arbitrary bytes as rack levels, checks the outcome, and runs the clearable rack count on
 * each accepted level.
 */
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "scenes/data/RackData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto levels = scenes::ParseRackLevels(std::string(reinterpret_cast<const char*>(data), size), "rack-levels.json", error);
  CheckOutcome(levels.has_value(), error);
  if (levels)
    for (const auto& l : *levels) (void)l.ClearableRacks();
  return 0;
}
