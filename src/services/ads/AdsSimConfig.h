#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace services {

// How the simulated ad networks answer, per unit id or placement (data/ads-sim.json).
// fill and outcome may be lists: request n takes entry n, the last one repeating.
struct AdUnitSim {
  enum class Fill { Ad, NoFill, Nothing };  // Nothing: a callback with neither ad nor error
  enum class Outcome { Closed, ClosedEarly, Failed };
  std::vector<Fill> fill{Fill::Ad};
  double latency = 1.0;   // seconds from request to answer
  std::vector<Outcome> outcome{Outcome::Closed};
  double length = 5.0;    // seconds a shown ad lasts before it can be closed (headless: closes)
  int64_t paidValue = 0;  // micros of the currency
  std::string currency = "USD";

  Fill FillFor(int request) const;
  Outcome OutcomeFor(int show) const;
};

struct AdsSimConfig {
  std::optional<int> reachability;  // 0..2; absent: the device's own
  double primaryInitLatency = 0.5;
  std::vector<std::pair<std::string, int>> adapters;  // class name -> state (0 not ready, 1 ready)
  AdUnitSim primaryDefaults;
  std::map<std::string, AdUnitSim> units;

  double secondaryInitLatency = 0.5;
  bool secondaryInitOk = true;
  AdUnitSim secondaryDefaults;
  std::map<std::string, AdUnitSim> placements;

  int consentStatus = 1;  // 0 unknown, 1 not required, 2 required, 3 obtained
  bool consentFormAvailable = true;
  double consentLatency = 0.2;
  // What the player picks in the form, one entry per showing ("consent" or "manage"), the
  // last repeating; headless the form answers by itself after consentLength seconds.
  std::vector<std::string> consentChoices{"consent"};
  double consentLength = 2.0;

  const AdUnitSim& Unit(const std::string& id) const;
  const AdUnitSim& Placement(const std::string& id) const;

  // Parses the file's text; false with a one-line reason naming the field.
  static bool Parse(const nlohmann::json& j, AdsSimConfig& out, std::string& err);
  static bool Load(const std::string& path, AdsSimConfig& out, std::string& err);
  // The packaged file, or the one --ads-config names.
  static std::string DefaultPath();
};

}  // namespace services
