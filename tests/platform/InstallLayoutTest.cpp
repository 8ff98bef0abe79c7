// The game as a player installs and runs it: data found beside the executable, a quiet
// terminal with the debug lines in a bounded log file, and a demo that leaves the player's
// own save data alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "../support/Process.h"
#include "../support/TempDir.h"
#include "engine/Log.h"

using testsupport::Process;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;
namespace fs = std::filesystem;

namespace {

// The binary under another folder, as an install puts it (a hard link when the disk allows:
// the kernel names the executable by the path it was started from).
void PlaceBinary(const fs::path& to) {
  fs::create_directories(to.parent_path());
  std::error_code ec;
  fs::create_hard_link(SHELFPOP_BIN, to, ec);
  if (ec) fs::copy_file(SHELFPOP_BIN, to);
}

int Lines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

}  // namespace

TEST(InstallLayout, DataIsFoundBesideTheExecutableAndItsAbsenceIsOneLine) {
  TempDir tmp;
  const fs::path prefix = tmp / "prefix";
  PlaceBinary(prefix / "bin/shelfpop");
  const std::string script = tmp / "scene.txt";
  WriteFile(script, "scene\nquit\n");
  auto run = [&] {
    Process p({"/usr/bin/env", "-u", "SHELFPOP_DATA_DIR", (prefix / "bin/shelfpop").string(), "--headless",
               "--data-dir", tmp / "save", "--script", script});
    int code = p.Wait();
    return std::make_tuple(code, p.out(), p.err());
  };
  {
    auto [code, out, err] = run();
    EXPECT_EQ(code, 2);
    EXPECT_EQ(Lines(err), 1) << err;
    EXPECT_NE(err.find("cannot find the game's data"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(tmp / "save/prefs.sqlite3")) << "nothing is written before the data is found";
  }
  fs::create_directories(prefix / "share");
  fs::copy(std::string(SHELFPOP_SOURCE_DIR) + "/data", prefix / "share/shelfpop", fs::copy_options::recursive);
  {
    auto [code, out, err] = run();
    EXPECT_EQ(code, 0) << err;
    EXPECT_EQ(out, "{\"scene\":\"Splash\"}\n");
  }
}

TEST(LogOutput, DebugLinesGoToTheLogFileAndToTheTerminalOnlyWhenVerbose) {
  TempDir tmp;
  const std::string script = tmp / "menu.txt";
  // The menu logs the addresses of its cross-promotion tiles as it builds them; a bad line
  // is an error, which the player must see.
  WriteFile(script, "load Scenes/MainMenu\nwait 1\nno-such-command\n");
  for (bool verbose : {false, true}) {
    std::vector<std::string> args = {SHELFPOP_BIN, "--headless", "--data-dir", tmp / "save", "--script", script};
    if (verbose) args.push_back("--verbose");
    Process p(args);
    EXPECT_EQ(p.Wait(), 2);
    const std::string log = ReadFile(tmp / "save/shelfpop.log");
    EXPECT_NE(log.find("https://"), std::string::npos) << "the log file holds the debug lines: " << log;
    EXPECT_EQ(p.err().find("https://") != std::string::npos, verbose) << p.err();
    EXPECT_NE(p.err().find("script line 3"), std::string::npos) << p.err();
    fs::remove_all(tmp / "save");
  }
}

TEST(LogOutput, TheLogFileStaysBoundedAndIsNeverWrittenThroughALink) {
  using engine::Log;
  TempDir tmp;
  Log::SetEcho(false);
  const std::string file = tmp / "shelfpop.log";
  ASSERT_TRUE(Log::OpenFile(file, 300));
  for (int i = 0; i < 100; ++i) Log::Debug("line " + std::to_string(i) + " of the rotation check");
  Log::CloseFile();
  EXPECT_LE(fs::file_size(file), 300u + 64);
  EXPECT_LE(fs::file_size(file + ".1"), 300u + 64);
  EXPECT_NE(ReadFile(file).find("line 99 of"), std::string::npos);
  EXPECT_EQ(ReadFile(file).find("line 0 of"), std::string::npos);

  const std::string target = tmp / "precious.txt";
  WriteFile(target, "not the game's");
  fs::remove(file);
  fs::create_symlink(target, file);
  EXPECT_FALSE(Log::OpenFile(file, 300));
  Log::Debug("must not land in the link's target");
  Log::CloseFile();
  Log::SetEcho(true);
  EXPECT_EQ(ReadFile(target), "not the game's");
}

TEST(Demo, WithoutADataFolderItPlaysInAScratchFolderAndSaysWhere) {
  TempDir tmp;
  fs::create_directories(tmp / "home");
  fs::create_directories(tmp / "scratch");
  Process p({"/usr/bin/env", "-u", "XDG_DATA_HOME", "HOME=" + (tmp / "home"), "TMPDIR=" + (tmp / "scratch"),
             SHELFPOP_BIN, "--headless", "--scene", "Fixture"});
  ASSERT_EQ(p.Wait(), 0) << p.err();
  const std::string out = p.out();
  const std::string key = "screenshots: ";
  auto at = out.find(key);
  ASSERT_NE(at, std::string::npos) << out;
  const std::string dir = out.substr(at + key.size(), out.find('\n', at) - at - key.size());
  EXPECT_EQ(dir.rfind(tmp / "scratch/shelfpop-demo-", 0), 0u) << dir;
  EXPECT_TRUE(fs::exists(dir + "/demo-01-Fixture.png"));
  EXPECT_FALSE(fs::exists(tmp / "home/.local/share/shelfpop")) << "the player's data folder is left alone";
}
