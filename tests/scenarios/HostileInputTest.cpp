// The real binary against data files and scripts that are not what they should be: each
// gets its one clear line, and nothing blocks, reads for ever or hangs on to huge pictures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../support/Process.h"
#include "../support/TempDir.h"

namespace fs = std::filesystem;
using testsupport::Process;
using testsupport::TempDir;

namespace {
struct RunResult {
  int code = -1;
  std::string out, err;
};

// A copy of the game's data folder the test may spoil.
struct DataCopy {
  TempDir dir;
  DataCopy() { fs::copy(std::string(SHELFPOP_SOURCE_DIR) + "/data", dir / "data", fs::copy_options::recursive); }
  std::string File(const std::string& name) const { return dir / ("data/" + name); }
  // The run is given a few seconds: a child that blocks is killed and shows as 137.
  RunResult Start(const std::string& script, std::vector<std::string> extra = {}, int limitMs = 20000) {
    std::vector<std::string> args = {"/usr/bin/env", "SHELFPOP_DATA_DIR=" + (dir / "data"), SHELFPOP_BIN, "--headless",
                                     "--data-dir", dir / "save", "--script", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    Process p(args);
    EXPECT_TRUE(p.started());
    p.Write(script);
    RunResult r;
    r.code = p.Wait(true, limitMs);
    r.out = p.out();
    r.err = p.err();
    return r;
  }
};

enum class Spoil { Fifo, Folder, EndlessDevice, Oversized };
void SpoilFile(const std::string& path, Spoil how) {
  fs::remove(path);
  switch (how) {
    case Spoil::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
    case Spoil::Folder: fs::create_directory(path); break;
    case Spoil::EndlessDevice: fs::create_symlink("/dev/zero", path); break;
    case Spoil::Oversized:
      std::ofstream(path) << "{}";
      fs::resize_file(path, (8u << 20) + 1);  // sparse: no disk used
      break;
  }
}
}  // namespace

TEST(HostileData, AFileThatIsNoRegularFileOrTooLargeGetsOneLineAndNothingBlocks) {
  struct Case {
    const char* file;
    Spoil how;
    int code;            // 2: stops before the store opens; 0: carries on
    const char* told;    // after the file's path
  } cases[] = {
      {"gameplay.json", Spoil::Fifo, 2, ": not a regular file"},
      {"gameplay.json", Spoil::Folder, 2, ": not a regular file"},
      {"gameplay.json", Spoil::Oversized, 2, ": larger than 8 MiB"},
      {"rack-levels.json", Spoil::EndlessDevice, 2, ": not a regular file"},
      {"rack-levels.json", Spoil::Fifo, 2, ": not a regular file"},
      {"ad-ids.json", Spoil::Fifo, 0, ": not a regular file"},
      {"ads-sim.json", Spoil::EndlessDevice, 0, ": not a regular file"},
      {"crosspromo.json", Spoil::Fifo, 0, ": not a regular file"},
      {"goods-emoji.tsv", Spoil::EndlessDevice, 0, ": not a regular file"},
      {"crosspromo/jarjam.png", Spoil::Fifo, 0, ": not a regular file"},
      {"crosspromo/cratestack.txt", Spoil::Fifo, 0, ": not a regular file"},
      // A link out of the data folder was refused before it was opened.
      {"crosspromo/bottlerush.txt", Spoil::EndlessDevice, 0, ": not a file inside the game's data folder"},
  };
  for (const Case& c : cases) {
    DataCopy data;
    SpoilFile(data.File(c.file), c.how);
    RunResult r = data.Start("wait 1\nscene\nquit\n", {"--scene", "Scenes/MainMenu"});
    EXPECT_EQ(r.code, c.code) << c.file << "\n" << r.err;
    EXPECT_NE(r.err.find(fs::path(data.File(c.file)).filename().string() + c.told), std::string::npos)
        << c.file << "\n" << r.err;
    if (c.code == 2) {
      EXPECT_FALSE(fs::exists(data.dir / "save/prefs.sqlite3")) << c.file;
    } else {
      EXPECT_NE(r.out.find(R"({"scene":"Scenes/MainMenu"})"), std::string::npos) << c.file;
    }
  }
}

TEST(HostileData, AnAdsConfigThatIsAFifoIsACommandLineError) {
  DataCopy data;
  std::string fifo = data.dir / "ads.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  RunResult r = data.Start("scene\n", {"--ads-config", fifo});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "shelfpop: --ads-config: " + fifo + ": not a regular file\n");
}

// The levels screen lists the rack levels the data holds, whatever their count.
TEST(HostileData, TheLevelsScreenListsEveryRackLevelOfTheData) {
  DataCopy data;
  std::string text = testsupport::ReadFile(data.File("rack-levels.json"));
  // Two more levels: copies of the first under the next numbers.
  auto start = text.find("{", text.find("["));
  int depth = 0;
  size_t end = start;
  for (; end < text.size(); ++end) {
    depth += text[end] == '{' ? 1 : text[end] == '}' ? -1 : 0;
    if (depth == 0) break;
  }
  std::string first = text.substr(start, end - start + 1), extra;
  for (int n : {13, 14}) {
    std::string copy = first;
    auto at = copy.find("\"RackLevel1\"");
    ASSERT_NE(at, std::string::npos);
    copy.replace(at, 12, "\"RackLevel" + std::to_string(n) + "\"");
    extra += "," + copy;
  }
  text.insert(text.rfind("]"), extra);
  testsupport::WriteFile(data.File("rack-levels.json"), text);
  RunResult r = data.Start("find loadingScript\nquit\n", {"--scene", "Levels"});
  ASSERT_EQ(r.code, 0) << r.err;
  for (int n : {1, 12, 13, 14})
    EXPECT_NE(r.out.find("RackLevel" + std::to_string(n) + "\""), std::string::npos) << n << ": " << r.out;
}
