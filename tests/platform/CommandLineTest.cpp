/*
 * Runs the command-line parser inside the test process and checks its three outcomes by return
 * code: -1 with the options filled in, 0 after the version or help text, and 2 after an error
 * message. Every test goes through Parse, which puts a program name in front, captures both output
 * streams and hands back code, options and text together. The --scene cases depend on a scene name
 * registered before the tests run.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/World.h"
#include "platform/CommandLine.h"

using platform::LaunchOptions;

namespace {
// The lambda runs during static initialisation, before any test body, so the name is already
// registered when --scene is parsed.
const bool kScene = [] {
  engine::World::RegisterScene("CommandLineTestScene", [] {});
  return true;
}();

struct Parsed {
  int code;
  LaunchOptions opts;
  std::string out, err;
};

Parsed Parse(std::vector<std::string> args) {
  // The insert must come before the pointers are collected: it moves or reallocates the strings,
  // and a c_str() taken earlier would dangle. args is a copy, so the caller's list stays as it
  // was.
  args.insert(args.begin(), "shelfpop");
  std::vector<const char*> argv;
  for (auto& a : args) argv.push_back(a.c_str());
  Parsed p;
  std::ostringstream out, err;
  // Unlike the argv of main, this one has no null entry at its end, so the count is the only
  // bound.
  p.code = platform::ParseCommandLine(int(argv.size()), argv.data(), p.opts, out, err);
  p.out = out.str();
  p.err = err.str();
  return p;
}
}  // namespace

TEST(CommandLine, GoodOptionsAreRead) {
  Parsed p = Parse({"--headless", "--script", "-", "--seed", "18446744073709551615", "--dt", "0.02", "--screen",
                    "720x1280", "--data-dir", "/tmp/x", "--scene", "CommandLineTestScene", "--mute"});
  ASSERT_EQ(p.code, -1) << p.err;
  EXPECT_TRUE(p.opts.headless);
  EXPECT_EQ(p.opts.script, "-");
  // This is 2^64 - 1, the largest unsigned 64-bit value: a detour through a signed type or a
  // double would not bring it back intact.
  EXPECT_EQ(p.opts.seed, 18446744073709551615ull);
  EXPECT_DOUBLE_EQ(p.opts.dt, 0.02);
  EXPECT_EQ(p.opts.screenWidth, 720);
  EXPECT_EQ(p.opts.screenHeight, 1280);
  EXPECT_EQ(p.opts.dataDir, "/tmp/x");
  EXPECT_EQ(p.opts.scene, "CommandLineTestScene");
  EXPECT_TRUE(p.opts.mute);
  EXPECT_TRUE(p.err.empty());

  // With no arguments argv still holds the program name, so this reads the defaults at a count of
  // 1.
  Parsed d = Parse({});
  ASSERT_EQ(d.code, -1);
  EXPECT_FALSE(d.opts.headless);
  EXPECT_FALSE(d.opts.seed);
  EXPECT_DOUBLE_EQ(d.opts.dt, 1.0 / 60);
  EXPECT_EQ(d.opts.screenWidth, 1080);
  EXPECT_EQ(d.opts.screenHeight, 1920);
}

TEST(CommandLine, HelpAndVersionExitZero) {
  Parsed v = Parse({"--version"});
  EXPECT_EQ(v.code, 0);
  EXPECT_EQ(v.out, std::string("shelfpop ") + SHELFPOP_VERSION + "\n");
  Parsed h = Parse({"--help"});
  EXPECT_EQ(h.code, 0);
  EXPECT_NE(h.out.find("--headless"), std::string::npos);
  EXPECT_NE(h.out.find("--ads-config"), std::string::npos);
}

TEST(CommandLine, BadUsageIsOneLineAndExitTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // The rows that give --script a path also pass --headless, so the complaint can only be about
  // the path; leaving --headless out has a row of its own.
  const Case cases[] = {
      {{"--screen", "12x"}, "--screen: expected WxH"},
      {{"--screen", "0x100"}, "--screen: expected WxH"},
      {{"--screen", "100x99999"}, "--screen: expected WxH"},
      {{"--screen", "axb"}, "--screen: expected WxH"},
      {{"--headless", "--dt", "-1"}, "--dt: expected seconds per step above 0"},
      {{"--headless", "--dt", "0"}, "--dt: expected seconds per step above 0"},
      {{"--headless", "--dt", "fast"}, "--dt: expected seconds per step above 0"},
      {{"--seed", "-3"}, "--seed: expected a whole number"},
      {{"--seed", "12a"}, "--seed: expected a whole number"},
      {{"--headless", "--script", "/no/such/script.txt"}, "--script: /no/such/script.txt: No such file or directory"},
      {{"--headless", "--script", "/tmp"}, "--script: /tmp: not a regular file"},
      {{"--ads-config", "/no/such/ads.json"}, "--ads-config: /no/such/ads.json: No such file or directory"},
      {{"--scene", "NoSuchScene"}, "--scene: no scene named 'NoSuchScene'"},
      {{"--script", "-"}, "--script requires --headless"},
      {{"--headless", "--windowed"}, "excludes"},
      {{"--windowed", "--fullscreen"}, "excludes"},
      {{"--seed"}, "--seed"},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.args);
    EXPECT_EQ(p.code, 2) << c.says;
    EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
    // The first newline must also be the last character. On empty output both sides wrap to the
    // same huge value and agree, so it is the search for c.says above that catches a silent
    // failure.
    EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << "one line: " << p.err;
    // Starting rfind at position 0 lets it match only at the very front, which makes this a prefix
    // test.
    EXPECT_EQ(p.err.rfind("shelfpop: ", 0), 0u) << p.err;
  }
}

TEST(CommandLine, UnknownFlagPrintsTheUsage) {
  Parsed p = Parse({"--frobnicate"});
  EXPECT_EQ(p.code, 2);
  EXPECT_NE(p.err.find("--frobnicate"), std::string::npos) << p.err;
  // --headless was not among the arguments, so it can only have come from the usage text.
  EXPECT_NE(p.err.find("--headless"), std::string::npos) << "usage follows: " << p.err;
}
