// One running copy of the game per data folder, and no file of the folder written through a
// link: the real binary, as a player or a QA script starts it.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "../support/Process.h"
#include "../support/TempDir.h"

using Json = nlohmann::json;
using testsupport::Process;
using testsupport::ReadFile;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Args(const std::string& dir, std::vector<std::string> extra) {
  std::vector<std::string> a = {SHELFPOP_BIN, "--headless", "--data-dir", dir, "--scene", "Fixture"};
  a.insert(a.end(), extra.begin(), extra.end());
  return a;
}

// A runner that has answered its first command, so it holds the folder.
struct Holder {
  Process p;
  explicit Holder(const std::string& dir) : p(Args(dir, {"--script", "-"})) {
    p.Write("scene\n");
    std::string line;
    EXPECT_TRUE(p.ReadLine(line)) << p.err();
  }
};

struct Finished {
  int code;
  std::string out, err;
};
Finished RunOnce(const std::string& dir, std::vector<std::string> extra, const std::string& script = "") {
  Process p(Args(dir, std::move(extra)));
  p.Write(script);
  int code = p.Wait();
  return {code, p.out(), p.err()};
}

}  // namespace

// A second copy on the same folder would keep its own totals and overwrite the first's: it
// says so in one line and stops before touching the store, whichever way it was started.
TEST(DataFolderLock, ASecondCopyOnTheSameFolderStopsWithOneLine) {
  TempDir dir;
  Holder first(dir.path);
  first.p.Write("pref-set TotalStars int 3\nprefs\n");
  std::string line;
  ASSERT_TRUE(first.p.ReadLine(line));
  const std::string storeBefore = ReadFile(dir / "prefs.sqlite3");
  const std::vector<std::string> ways[] = {{"--script", "-"}, {} /* the demo */};
  for (auto& way : ways) {
    SCOPED_TRACE(way.empty() ? "the demo" : "a script");
    Finished second = RunOnce(dir.path, way, "pref-set TotalStars int 3\nprefs\n");
    EXPECT_EQ(second.code, 2);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "shelfpop: the data folder " + dir.path + " is in use by another running copy of the game\n");
  }
  EXPECT_EQ(ReadFile(dir / "prefs.sqlite3"), storeBefore);
  EXPECT_FALSE(fs::exists(dir / "demo-01-Fixture.png"));

  // The first copy goes on as before and ends as usual; then the folder is free again.
  first.p.Write("pref-set TotalStars int 6\nprefs\n");
  ASSERT_TRUE(first.p.ReadLine(line));
  EXPECT_EQ(Json::parse(line)["prefs"]["TotalStars"], 6);
  EXPECT_EQ(first.p.Wait(), 0) << first.p.err();
  Finished after = RunOnce(dir.path, {"--script", "-"}, "prefs\n");
  EXPECT_EQ(after.code, 0) << after.err;
  EXPECT_EQ(Json::parse(after.out)["prefs"]["TotalStars"], 6);
}

// The lock ends with its process: a copy killed with SIGKILL leaves no stale lock behind.
TEST(DataFolderLock, AKilledCopyLeavesTheFolderFree) {
  TempDir dir;
  {
    Holder first(dir.path);
    first.p.Signal(SIGKILL);
    first.p.Wait();
  }
  EXPECT_TRUE(fs::exists(dir / "shelfpop.lock"));
  Finished next = RunOnce(dir.path, {"--script", "-"}, "scene\n");
  EXPECT_EQ(next.code, 0) << next.err;
}

// Links in the folder are never followed: not for the lock, not for a screenshot.
TEST(DataFolderLock, LinksInTheFolderAreNotFollowed) {
  TempDir dir, elsewhere;
  const std::string target = elsewhere / "keep.txt";
  testsupport::WriteFile(target, "keep");

  fs::create_symlink(target, dir / "shelfpop.lock");
  Finished locked = RunOnce(dir.path, {"--script", "-"}, "scene\n");
  EXPECT_EQ(locked.code, 2);
  EXPECT_EQ(locked.err, "shelfpop: " + (dir / "shelfpop.lock") + " is a symbolic link; the game does not follow links in its data folder\n");
  fs::remove(dir / "shelfpop.lock");

  fs::create_symlink(target, dir / "shot.png");
  Finished shot = RunOnce(dir.path, {"--script", "-"}, "screenshot " + (dir / "shot.png") + "\n");
  EXPECT_EQ(shot.code, 2);
  EXPECT_NE(shot.err.find("script line 1: cannot write screenshot " + (dir / "shot.png")), std::string::npos) << shot.err;
  EXPECT_EQ(ReadFile(target), "keep");
}
