#pragma once
// The real binary run once with a script on its standard input: its exit code, its answers
// (one JSON object a line) and its standard error.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Process.h"

namespace testsupport {

struct RunnerOutcome {
  int code = -1;
  std::vector<nlohmann::json> answers;
  std::string err;
};

inline RunnerOutcome RunBinary(const std::vector<std::string>& args, const std::string& script) {
  Process p(args);
  EXPECT_TRUE(p.started());
  p.Write(script);
  RunnerOutcome o;
  o.code = p.Wait();
  o.err = p.err();
  std::istringstream lines(p.out());
  for (std::string l; std::getline(lines, l);) {
    nlohmann::json j = nlohmann::json::parse(l, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not JSON on standard output: " << l;
    o.answers.push_back(j);
  }
  return o;
}

}  // namespace testsupport
