#include "services/analytics/FileSink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../../support/ForkAndKill.h"
#include "../../support/TempDir.h"
#include "engine/Log.h"
#include "engine/Time.h"

using namespace engine;
using services::AnalyticsFileSink;

namespace {
struct FileSinkTest : ::testing::Test {
  testsupport::TempDir dir;
  std::string file = dir / AnalyticsFileSink::kFileName;
  static bool Logged(const std::string& part) {
    for (auto& l : Log::Lines())
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
  // Every line of the file; fails the test on one that is not a whole JSON event.
  std::vector<nlohmann::json> Lines() {
    std::vector<nlohmann::json> out;
    std::string text = testsupport::ReadFile(file);
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the file ends in the middle of a line";
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      EXPECT_TRUE(j.is_object() && j.size() == 2 && j["t"].is_number() && j["event"].is_string()) << line;
      out.push_back(j);
    }
    return out;
  }
};
}  // namespace

TEST_F(FileSinkTest, EachEventIsOneJsonLineWithGameTime) {
  const std::vector<std::string> names = {
      "Admob_iAd_Loaded_H_Ecpm", "say \"hi\"", "back\\slash", "line\nbreak\ttab", "\x01\x1f", "Zeph >> ünïcødé ✓", "",
  };
  ASSERT_TRUE(AnalyticsFileSink::Install(dir.path));
  Time::time = 1.5;
  for (auto& n : names) Analytics::LogEvent(n);
  Time::time = 3;
  Analytics::LogEvent("\xff\xfe not utf-8");

  auto lines = Lines();
  ASSERT_EQ(lines.size(), names.size() + 1);
  std::string text = testsupport::ReadFile(file);
  EXPECT_EQ(text.substr(0, text.find('\n')), R"({"t": 1.5, "event": "Admob_iAd_Loaded_H_Ecpm"})");
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(lines[i]["event"], names[i]);
    EXPECT_EQ(lines[i]["t"], 1.5);
  }
  EXPECT_EQ(lines.back()["t"], 3);
  EXPECT_NE(lines.back()["event"].get<std::string>().find("not utf-8"), std::string::npos);
  EXPECT_EQ(Analytics::Events().size(), names.size() + 1) << "the capture gets them too";

  // A second run appends.
  Analytics::SetSink({});
  ASSERT_TRUE(AnalyticsFileSink::Install(dir.path));
  Analytics::LogEvent("again");
  EXPECT_EQ(Lines().size(), names.size() + 2);
}

TEST_F(FileSinkTest, AnUnfinishedLastLineIsDroppedBeforeAppending) {
  testsupport::WriteFile(file, "{\"t\": 1, \"event\": \"kept\"}\n{\"t\": 2, \"ev");
  ASSERT_TRUE(AnalyticsFileSink::Install(dir.path));
  Analytics::LogEvent("next");
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "kept");
  EXPECT_EQ(lines[1]["event"], "next");
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].text.find("dropped an unfinished last line (12 bytes) from " + file), std::string::npos);
}

// Only the start of a line of ours counts as our unfinished line, however short the piece
// the kill left; the whole file may be that piece.
TEST_F(FileSinkTest, OurUnfinishedLineIsDroppedWhateverItsLength) {
  const std::pair<const char*, const char*> cases[] = {
      {"{\"t\": 1, \"event\": \"kept\"}\n", "{"},
      {"{\"t\": 1, \"event\": \"kept\"}\n", "{\"t\": "},
      {"", "{\"t\": 2, \"event\": \"half"},
  };
  for (auto& [whole, piece] : cases) {
    SCOPED_TRACE(piece);
    testsupport::WriteFile(file, std::string(whole) + piece);
    ASSERT_TRUE(AnalyticsFileSink::Install(dir.path));
    Analytics::LogEvent("next");
    Analytics::SetSink({});
    std::string text = testsupport::ReadFile(file);
    EXPECT_EQ(text, std::string(whole) + "{\"t\": 0.0, \"event\": \"next\"}\n");
  }
}

// A last line the game did not write is not ours to cut: it stays, and our lines start on a
// line of their own after it.
TEST_F(FileSinkTest, ALastLineTheGameDidNotWriteIsKept) {
  for (const char* before : {"notes without a newline", "{\"t\": 1, \"event\": \"kept\"}\nsomeone's note", "[\"t\": 2"}) {
    SCOPED_TRACE(before);
    testsupport::WriteFile(file, before);
    Log::ClearCapture();
    ASSERT_TRUE(AnalyticsFileSink::Install(dir.path));
    Analytics::LogEvent("next");
    Analytics::SetSink({});
    EXPECT_EQ(testsupport::ReadFile(file), std::string(before) + "\n{\"t\": 0.0, \"event\": \"next\"}\n");
    EXPECT_TRUE(Logged("ends in a line the game did not write"));
  }
}

// A link in the analytics file's place is not followed: the file it points at stays as it was
// (or missing), and the events are still captured.
TEST_F(FileSinkTest, ALinkInTheFilesPlaceIsNotFollowed) {
  testsupport::TempDir elsewhere;
  const std::string target = elsewhere / "notes.txt";
  testsupport::WriteFile(target, "a line without its newline");
  for (const std::string& to : {target, elsewhere / "missing.txt"}) {
    SCOPED_TRACE(to);
    std::filesystem::remove(file);
    std::filesystem::create_symlink(to, file);
    Log::ClearCapture();
    EXPECT_FALSE(AnalyticsFileSink::Install(dir.path));
    EXPECT_TRUE(Logged(file + " is a symbolic link"));
    Analytics::LogEvent("captured");
    EXPECT_FALSE(Analytics::Events().empty());
  }
  EXPECT_EQ(testsupport::ReadFile(target), "a line without its newline");
  EXPECT_FALSE(std::filesystem::exists(elsewhere / "missing.txt"));
}

TEST_F(FileSinkTest, AFileThatCannotBeOpenedLeavesTheCaptureWorking) {
  EXPECT_FALSE(AnalyticsFileSink::Install(dir / "missing-folder"));
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].text.find(dir / "missing-folder/analytics.jsonl"), std::string::npos);
  Analytics::LogEvent("still captured");
  EXPECT_EQ(Analytics::Events().size(), 1u);
}

// A child logs events of many lengths (some lines cross page boundaries) and is killed at a
// different point each round; the file must hold whole lines only.
TEST_F(FileSinkTest, AKilledProcessLeavesWholeLinesOnly) {
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    std::filesystem::remove(file);
    const int killAfter = 1 + round * 37;
    auto child = testsupport::ForkAndKill(killAfter, [&](testsupport::KillReports& acks) {
      Log::SetEcho(false);
      if (!AnalyticsFileSink::Install(dir.path)) ::_exit(3);
      // It runs on a little past the kill point, so that the kill can land in the middle of a write.
      for (int i = 0; i < killAfter + 200; ++i) {
        Time::time = i * 0.25;
        Analytics::LogEvent("event " + std::to_string(i) + " " + std::string(size_t(i * 131 % 1500), 'x'));
        acks.Send();
      }
    });
    const int acked = int(child.reports.size());
    ASSERT_GE(acked, killAfter) << "child " << child.Describe() << " early";
    // The next run opens the file before it appends: a kill inside a write that spans pages
    // can leave part of the last line, which the opening takes away (never an acked one).
    { AnalyticsFileSink reopened(file); }
    auto lines = Lines();
    ASSERT_GE(lines.size(), size_t(acked));
    EXPECT_EQ(lines[acked - 1]["event"].get<std::string>().rfind("event " + std::to_string(acked - 1) + " ", 0), 0u);
  }
}
