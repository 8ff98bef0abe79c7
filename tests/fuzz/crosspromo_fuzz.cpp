/*
 * Parses arbitrary bytes as cross-promotion data, which must give either a value or a reason for
 * refusing it.
 */
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "scenes/data/CrossPromoData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto d = scenes::ParseCrossPromoData(std::string(reinterpret_cast<const char*>(data), size), "crosspromo.json", error);
  CheckOutcome(d.has_value(), error);
  return 0;
}
