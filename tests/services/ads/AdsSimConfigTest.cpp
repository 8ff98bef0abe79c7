// The simulated networks' settings file: what it sets, and one clear line for each fault.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "services/ads/AdsSimConfig.h"

using services::AdsSimConfig;
using services::AdUnitSim;

// Reads the ad simulation settings from JSON held in memory and from files, and checks both the
// values that result and the wording of each refusal. Parse takes a JSON value that has already
// been read, so its messages start at the field; Load takes a path and puts it in front of the
// errors tested here. Values are then asked for through Unit, which answers for unlisted names
// too, and through FillFor and OutcomeFor, which take the number of the attempt, counted from 0.
TEST(AdsSimConfig, ReadsUnitsOverDefaultsAndThePackagedFileIsValid) {
  auto j = nlohmann::json::parse(R"({
    "reachability": 1,
    "primary": {"adapters": {"XMobileAds": 1, "Other": 0},
                "defaults": {"latency": 2, "paid": {"value": 7, "currency": "EUR"}},
                "units": {"u1": {"fill": [false, null, true], "outcome": ["failed", "closedEarly"]}}},
    "consent": {"status": 2, "choices": ["manage", "consent"]}
  })");
  AdsSimConfig c;
  std::string err;
  ASSERT_TRUE(AdsSimConfig::Parse(j, c, err)) << err;
  EXPECT_EQ(c.reachability, 1);
  ASSERT_EQ(c.adapters.size(), 2u);
  // The record of u1 sets only fill and outcome, so its latency of 2 and paid value of 7 come from
  // the defaults.
  const AdUnitSim& u = c.Unit("u1");
  EXPECT_EQ(u.latency, 2);
  EXPECT_EQ(u.paidValue, 7);
  EXPECT_EQ(u.FillFor(0), AdUnitSim::Fill::NoFill);
  // null is a result of its own, distinct from the false before it, which gives NoFill.
  EXPECT_EQ(u.FillFor(1), AdUnitSim::Fill::Nothing);
  // Past the end of a list its last item goes on repeating: attempt 9 of a three-item list reads
  // the third, true. In the same way attempt 5 below reads the second outcome.
  EXPECT_EQ(u.FillFor(9), AdUnitSim::Fill::Ad);
  EXPECT_EQ(u.OutcomeFor(5), AdUnitSim::Outcome::ClosedEarly);
  // A unit the file does not list is answered with the defaults.
  EXPECT_EQ(c.Unit("unknown").currency, "EUR");
  EXPECT_EQ(c.consentStatus, 2);

  AdsSimConfig packaged;
  EXPECT_TRUE(AdsSimConfig::Load(std::string(SHELFPOP_SOURCE_DIR) + "/data/ads-sim.json", packaged, err)) << err;
}

TEST(AdsSimConfig, EachFaultGetsOneLineNamingTheField) {
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"([])", "(top): expected an object"},
      {R"({"reachability": 3})", ".reachability: expected a whole number from 0 to 2"},
      {R"({"primary": {"adapters": {"A": 2}}})", "primary.adapters.A: expected 0 (not ready) or 1 (ready)"},
      {R"({"primary": {"units": {"u": {"fill": "yes"}}}})", "primary.units.u.fill: expected true, false or null (or a list of them)"},
      {R"({"primary": {"units": {"u": {"latency": -1}}}})", "primary.units.u.latency: must not be below 0"},
      {R"({"primary": {"units": {"u": {"outcome": "maybe"}}}})", "primary.units.u.outcome: expected \"closed\", \"closedEarly\" or \"failed\""},
      {R"({"primary": {"units": {"u": {"lenght": 2}}}})", "primary.units.u.lenght: unknown field"},
      {R"({"secondary": {"initOk": 1}})", "secondary.initOk: expected true or false"},
      {R"({"secondary": {"placements": {"p": {"paid": 5}}}})", "secondary.placements.p.paid: expected {\"value\": whole number, \"currency\": text}"},
      {R"({"consent": {"choices": ["yes"]}})", "consent.choices: expected a list of \"consent\" or \"manage\""},
  };
  for (auto& c : cases) {
    AdsSimConfig cfg;
    std::string err;
    EXPECT_FALSE(AdsSimConfig::Parse(nlohmann::json::parse(c.json), cfg, err)) << c.json;
    EXPECT_EQ(err, c.error);
  }
  AdsSimConfig cfg;
  std::string err;
  std::string path = ::testing::TempDir() + "/ads-sim-bad.json";
  // The unnamed stream closes at the end of this statement, so the text is on disk before Load
  // opens the file.
  std::ofstream(path) << "{ nope";
  EXPECT_FALSE(AdsSimConfig::Load(path, cfg, err));
  // What follows the bracket is left open, and only the path and the fixed words are compared.
  EXPECT_EQ(err.rfind(path + ": not valid JSON (", 0), 0u) << err;
  EXPECT_FALSE(AdsSimConfig::Load(path + ".missing", cfg, err));
  EXPECT_EQ(err, path + ".missing: cannot be read (No such file or directory)");
}
