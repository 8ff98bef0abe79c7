/*
 * Feeds arbitrary bytes to the ad id parser, which must either succeed without an error or give a
 * reason.
 */
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "scenes/data/AdIdsData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  scenes::AdIdsData d;
  std::string error;
  bool ok = scenes::ParseAdIds(std::string(reinterpret_cast<const char*>(data), size), "ad-ids.json", d, error);
  CheckOutcome(ok, error);
  return 0;
}
