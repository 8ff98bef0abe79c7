/*
 * Parses arbitrary bytes as gameplay data, checks the outcome, and counts the boxes of each
 * accepted board to exercise the values.
 */
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "scenes/data/BoardData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto d = scenes::ParseGameplayData(std::string(reinterpret_cast<const char*>(data), size), "gameplay.json", error);
  CheckOutcome(d.has_value(), error);
  if (d)
    for (const auto& b : d->boards) (void)b.BoxCount();
  return 0;
}
