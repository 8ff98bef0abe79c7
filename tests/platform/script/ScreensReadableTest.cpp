// Every screen of the gallery (tests/screens/*.script), measured where each picture is taken:
// at the 1080x1920 reference every text is at least 28 px per em and stands out from what lies
// under it by a contrast ratio of at least 4.5.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../../support/RunnerOutcome.h"
#include "../../support/TempDir.h"
#include "platform/headless/Contrast.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr int kMinPx = 28;
constexpr double kMinContrast = 4.5;

TEST(Contrast, RatiosOfKnownPairs) {
  using engine::Color;
  struct Case {
    Color a, b;
    double ratio;
  } cases[] = {
      {Color::RGB8(0, 0, 0), Color::RGB8(255, 255, 255), 21.0},
      {Color::RGB8(255, 255, 255), Color::RGB8(0, 0, 0), 21.0},
      {Color::RGB8(120, 120, 120), Color::RGB8(120, 120, 120), 1.0},
      {Color::RGB8(255, 255, 255), Color::RGB8(118, 118, 118), 4.54},  // the lightest grey that passes on white
      {Color::RGB8(255, 255, 255), Color::RGB8(0x6c, 0xd1, 0x53), 1.93},  // white on the play button's green
  };
  for (const Case& c : cases) EXPECT_NEAR(platform::ContrastRatio(c.a, c.b), c.ratio, 0.02);
  // Half-transparent black over white is mid grey.
  Color g = platform::Over(Color(0, 0, 0, 0.5f), Color::white());
  EXPECT_NEAR(g.r, 0.5f, 1e-6f);
  EXPECT_NEAR(platform::ContrastRatio(g, Color::white()), 3.98, 0.02);
}

// The texts command reads what was drawn: dark text on the fixture's light card, then the same
// label in the card's own colour, which cannot be read.
TEST(ScreensReadable, TextsCommandMeasuresDrawnPixels) {
  testsupport::TempDir dir;
  auto o = testsupport::RunBinary(
      {SHELFPOP_BIN, "--headless", "--screen", "1080x1920", "--data-dir", dir.path, "--script", "-"},
      "load Fixture\nwait 0.2\nset Canvas/Label Text.color 0,0,0,1\ntexts\n"
      "set Canvas/Label Text.fontSize 20\ntexts\n");
  ASSERT_EQ(o.code, 0) << o.err;
  ASSERT_EQ(o.answers.size(), 2u);
  auto label = [](const json& answer) {
    for (auto& t : answer["texts"])
      if (t["path"] == "Canvas/Label") return t;
    return json();
  };
  json big = label(o.answers[0]), small = label(o.answers[1]);
  ASSERT_FALSE(big.is_null()) << o.answers[0];
  EXPECT_EQ(big["color"], "#000000ff");
  EXPECT_GT(big["px"].get<int>(), small["px"].get<int>());
  EXPECT_GT(big["rect"][2].get<int>(), 0);
}

std::string SourceDir() { return SHELFPOP_SOURCE_DIR; }

// A gallery script with every screenshot replaced by a measurement of the same frame.
std::string MeasuringScript(const fs::path& script, std::vector<std::string>& shots, std::vector<std::string>& args,
                            const std::string& consentConfig) {
  std::ifstream in(script);
  std::ostringstream out;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (n == 1 && line.rfind("#! ", 0) == 0) {
      std::istringstream words(line.substr(3));
      for (std::string w; words >> w;) args.push_back(w == "consent" ? consentConfig : w);
      continue;
    }
    if (line.rfind("screenshot ", 0) == 0) {
      shots.push_back(line.substr(11));
      out << "texts\n";
      continue;
    }
    out << line << '\n';
  }
  return out.str();
}

TEST(ScreensReadable, EveryTextIsLargeAndContrastedEnough) {
  testsupport::TempDir dir;
  // The simulated networks asking for consent, as scripts/screens gives them.
  json ads = json::parse(std::ifstream(SourceDir() + "/data/ads-sim.json"));
  ads["consent"]["status"] = 2;
  std::ofstream(dir / "consent.json") << ads.dump();

  std::vector<fs::path> scripts;
  for (auto& e : fs::directory_iterator(SourceDir() + "/tests/screens"))
    if (e.path().extension() == ".script") scripts.push_back(e.path());
  std::sort(scripts.begin(), scripts.end());
  ASSERT_GE(scripts.size(), 5u);
  int measured = 0;
  for (const fs::path& script : scripts) {
    std::vector<std::string> shots, extra;
    std::string text = MeasuringScript(script, shots, extra, dir / "consent.json");
    std::string data = dir / script.stem().string();
    fs::create_directories(data);
    std::vector<std::string> args = {SHELFPOP_BIN, "--headless", "--screen", "1080x1920", "--data-dir", data};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"--script", "-"});
    auto o = testsupport::RunBinary(args, text);
    ASSERT_EQ(o.code, 0) << script << ": " << o.err;
    size_t shot = 0;
    for (const json& a : o.answers) {
      if (!a.contains("texts")) continue;
      ASSERT_LT(shot, shots.size());
      const std::string where = script.filename().string() + " " + shots[shot++];
      for (const json& t : a["texts"]) {
        // A label still fading in or out is measured once it has settled, in another picture.
        if (t["color"].get<std::string>().substr(7) != "ff") continue;
        ++measured;
        EXPECT_GE(t["px"].get<int>(), kMinPx) << where << ": " << t["path"] << " \"" << t["text"].get<std::string>()
                                            << "\" is " << t["px"] << " px";
        EXPECT_GE(t["contrast"].get<double>(), kMinContrast)
            << where << ": " << t["path"] << " \"" << t["text"].get<std::string>() << "\" " << t["color"] << " on "
            << t["under"] << " is " << t["contrast"] << ":1";
      }
    }
    EXPECT_EQ(shot, shots.size()) << script;
  }
  EXPECT_GT(measured, 100);
}

}  // namespace
