/*
 * Holds the script for simulated ads and consent: what each request and each showing should result
 * in, and after what delay. Load reads a JSON file and passes it to Parse, which lays the fields
 * found there over the values already in the config, using Reader for the checks. Afterwards Unit
 * and Placement look up the settings for an id, falling back to the defaults of their side, and
 * FillFor and OutcomeFor pick the entry for a given attempt.
 */
#include "services/ads/AdsSimConfig.h"

#include <nlohmann/json.hpp>

#include "engine/App.h"
#include "engine/DataFiles.h"

namespace services {
using nlohmann::json;

// Picks the entry for a request counted from 0. Past the end the last entry repeats, and a
// negative number counts as 0. With the list NoFill, Ad, request 0 gets NoFill and requests 1 and
// 5 both get Ad. An empty list means an ad is there, and returning early also keeps size() - 1
// from wrapping.
AdUnitSim::Fill AdUnitSim::FillFor(int request) const {
  if (fill.empty()) return Fill::Ad;
  return fill[std::min<size_t>(size_t(std::max(request, 0)), fill.size() - 1)];
}
// Works as FillFor does, with the same repeat of the last entry; an empty list means the ad was
// closed normally.
AdUnitSim::Outcome AdUnitSim::OutcomeFor(int show) const {
  if (outcome.empty()) return Outcome::Closed;
  return outcome[std::min<size_t>(size_t(std::max(show, 0)), outcome.size() - 1)];
}

// An id without settings of its own gets the primary defaults, so the lookup cannot fail. The
// reference points into this config and must not outlive it.
const AdUnitSim& AdsSimConfig::Unit(const std::string& id) const {
  auto it = units.find(id);
  return it == units.end() ? primaryDefaults : it->second;
}
// The same lookup for the secondary side, with its own map and its own defaults.
const AdUnitSim& AdsSimConfig::Placement(const std::string& id) const {
  auto it = placements.find(id);
  return it == placements.end() ? secondaryDefaults : it->second;
}

namespace {
// Checks and copies single fields. The readers for optional keys return true and leave `out` alone
// when the key is absent, so earlier values act as defaults. On a wrong value they return false
// with the reason in err, and the caller must stop there.
struct Reader {
  std::string& err;
  bool Fail(const std::string& field, const std::string& what) {
    // Only the first problem is kept, so err has to be empty when reading starts. The result is
    // always false, which lets callers report and leave in one statement.
    if (err.empty()) err = field + ": " + what;
    return false;
  }
  bool Number(const json& o, const char* key, const std::string& path, double& out, double min = 0) {
    if (!o.contains(key)) return true;
    const json& v = o[key];
    if (!v.is_number()) return Fail(path + "." + key, "expected a number");
    double d = v.get<double>();
    if (d < min) return Fail(path + "." + key, "must not be below " + std::to_string(int(min)));
    out = d;
    return true;
  }
  bool Bool(const json& o, const char* key, const std::string& path, bool& out) {
    if (!o.contains(key)) return true;
    if (!o[key].is_boolean()) return Fail(path + "." + key, "expected true or false");
    out = o[key].get<bool>();
    return true;
  }
  bool Int(const json& o, const char* key, const std::string& path, int& out, int lo, int hi) {
    if (!o.contains(key)) return true;
    const json& v = o[key];
    if (!v.is_number_integer() || v.get<int64_t>() < lo || v.get<int64_t>() > hi)
      return Fail(path + "." + key, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = v.get<int>();
    return true;
  }
  // Lays the fields of one JSON object over u, which already holds its defaults. Fields read
  // before a bad one stay changed in u when this returns false.
  bool Unit(const json& o, const std::string& path, AdUnitSim& u) {
    if (!o.is_object()) return Fail(path, "expected an object");
    // Names are checked up front so that a misspelt field is reported instead of silently leaving
    // the default in force.
    for (auto& [k, v] : o.items())
      if (k != "fill" && k != "latency" && k != "outcome" && k != "length" && k != "paid")
        return Fail(path + "." + k, "unknown field");
    if (o.contains("fill")) {
      // A single value is wrapped into a list of one, so true and [true] mean the same: that
      // answer for all requests.
      json list = o["fill"].is_array() ? o["fill"] : json::array({o["fill"]});
      if (list.empty()) return Fail(path + ".fill", "expected at least one entry");
      // The list in the file replaces the inherited one; without the clear, its entries would come
      // after those of the defaults.
      u.fill.clear();
      for (auto& f : list) {
        if (f.is_boolean())
          u.fill.push_back(f.get<bool>() ? AdUnitSim::Fill::Ad : AdUnitSim::Fill::NoFill);
        else if (f.is_null())
          u.fill.push_back(AdUnitSim::Fill::Nothing);
        else
          return Fail(path + ".fill", "expected true, false or null (or a list of them)");
      }
    }
    if (!Number(o, "latency", path, u.latency)) return false;
    if (!Number(o, "length", path, u.length)) return false;
    if (o.contains("outcome")) {
      json list = o["outcome"].is_array() ? o["outcome"] : json::array({o["outcome"]});
      if (list.empty()) return Fail(path + ".outcome", "expected at least one entry");
      u.outcome.clear();
      for (auto& f : list) {
        // Anything that is not a text becomes an empty string, which matches no outcome and ends
        // in the error below.
        std::string s = f.is_string() ? f.get<std::string>() : "";
        if (s == "closed")
          u.outcome.push_back(AdUnitSim::Outcome::Closed);
        else if (s == "closedEarly")
          u.outcome.push_back(AdUnitSim::Outcome::ClosedEarly);
        else if (s == "failed")
          u.outcome.push_back(AdUnitSim::Outcome::Failed);
        else
          return Fail(path + ".outcome", "expected \"closed\", \"closedEarly\" or \"failed\"");
      }
    }
    if (o.contains("paid")) {
      const json& p = o["paid"];
      // The value and its currency are accepted only together, so an amount from the file cannot
      // end up paired with an inherited currency.
      if (!p.is_object() || !p.contains("value") || !p["value"].is_number_integer() || !p.contains("currency") ||
          !p["currency"].is_string())
        return Fail(path + ".paid", "expected {\"value\": whole number, \"currency\": text}");
      u.paidValue = p["value"].get<int64_t>();
      u.currency = p["currency"].get<std::string>();
    }
    return true;
  }
  bool Units(const json& o, const char* key, const std::string& path, const AdUnitSim& defaults,
             std::map<std::string, AdUnitSim>& out) {
    if (!o.contains(key)) return true;
    if (!o[key].is_object()) return Fail(path + "." + key, "expected an object of ids");
    for (auto& [id, v] : o[key].items()) {
      // Each id starts as a copy of the defaults and overrides only what it names: with a default
      // latency of 2, an entry that gives only "fill" keeps 2. It is stored after it has passed,
      // and replaces an earlier entry of the same id.
      AdUnitSim u = defaults;
      if (!Unit(v, path + "." + key + "." + id, u)) return false;
      out[id] = u;
    }
    return true;
  }
};
}  // namespace

// Updates c in place and returns false at the first bad field, with err naming it. Sections
// missing from j leave their part of c unchanged, and what was read before an error stays in c.
bool AdsSimConfig::Parse(const json& j, AdsSimConfig& c, std::string& err) {
  err.clear();
  Reader r{err};
  if (!j.is_object()) return r.Fail("(top)", "expected an object");
  if (j.contains("reachability")) {
    int v = 0;
    if (!r.Int(j, "reachability", "", v, 0, 2)) return false;
    c.reachability = v;
  }
  if (j.contains("primary")) {
    const json& p = j["primary"];
    if (!p.is_object()) return r.Fail("primary", "expected an object");
    if (!r.Number(p, "initLatency", "primary", c.primaryInitLatency)) return false;
    if (p.contains("adapters")) {
      if (!p["adapters"].is_object()) return r.Fail("primary.adapters", "expected an object of class name: state");
      // Listed adapters replace the earlier ones as a whole; without an "adapters" field the
      // earlier list stays.
      c.adapters.clear();
      for (auto& [name, v] : p["adapters"].items()) {
        if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 1)
          return r.Fail("primary.adapters." + name, "expected 0 (not ready) or 1 (ready)");
        c.adapters.emplace_back(name, v.get<int>());
      }
    }
    // Defaults must be read before the units, because Units copies them into each id at that
    // moment. The secondary section below depends on the same order.
    if (p.contains("defaults") && !r.Unit(p["defaults"], "primary.defaults", c.primaryDefaults)) return false;
    if (!r.Units(p, "units", "primary", c.primaryDefaults, c.units)) return false;
  }
  if (j.contains("secondary")) {
    const json& s = j["secondary"];
    if (!s.is_object()) return r.Fail("secondary", "expected an object");
    if (!r.Number(s, "initLatency", "secondary", c.secondaryInitLatency)) return false;
    if (!r.Bool(s, "initOk", "secondary", c.secondaryInitOk)) return false;
    if (s.contains("defaults") && !r.Unit(s["defaults"], "secondary.defaults", c.secondaryDefaults)) return false;
    if (!r.Units(s, "placements", "secondary", c.secondaryDefaults, c.placements)) return false;
  }
  if (j.contains("consent")) {
    const json& s = j["consent"];
    if (!s.is_object()) return r.Fail("consent", "expected an object");
    if (!r.Int(s, "status", "consent", c.consentStatus, 0, 3)) return false;
    if (!r.Bool(s, "formAvailable", "consent", c.consentFormAvailable)) return false;
    if (!r.Number(s, "latency", "consent", c.consentLatency)) return false;
    if (!r.Number(s, "length", "consent", c.consentLength)) return false;
    if (s.contains("choices")) {
      const json& ch = s["choices"];
      if (!ch.is_array() || ch.empty()) return r.Fail("consent.choices", "expected a list of \"consent\" or \"manage\"");
      c.consentChoices.clear();
      for (auto& v : ch) {
        if (!v.is_string() || (v != "consent" && v != "manage"))
          return r.Fail("consent.choices", "expected a list of \"consent\" or \"manage\"");
        c.consentChoices.push_back(v.get<std::string>());
      }
    }
  }
  return true;
}

// Parse reports through its return value while the engine's reader expects an exception, so the
// lambda turns one into the other. Because Parse writes straight into out, a failed load can leave
// it partly updated.
bool AdsSimConfig::Load(const std::string& path, AdsSimConfig& out, std::string& err) {
  return engine::ReadJsonDataFile(
      path,
      [&out](const json& j) {
        std::string why;
        if (!Parse(j, out, why)) throw engine::DataFieldError{why};
      },
      err);
}

std::string AdsSimConfig::DefaultPath() {
  // A path set on the App takes precedence over the ads-sim.json among the data files.
  if (!engine::App::adsConfigPath.empty()) return engine::App::adsConfigPath;
  return engine::DataFile("ads-sim.json");
}

}  // namespace services
