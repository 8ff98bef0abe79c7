/*
 * Checks how the folder for saved data is chosen: an explicit override first, then an absolute
 * XDG_DATA_HOME, then a folder under HOME. A successful call creates the folder, returns it and
 * stores it in App::dataDir; a failed one returns an empty string, logs an error and leaves
 * App::dataDir alone. The environment, App::dataDir and the captured log are process-wide, so the
 * tests set or clear what they rely on first.
 */
#include "engine/prefs/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "../../support/TempDir.h"
#include "engine/App.h"
#include "engine/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Sets or unsets an environment variable for the test's duration.
struct EnvVar {
  std::string name;
  // Empty when the variable was unset before, so the destructor unsets it again instead of leaving
  // an empty value.
  std::optional<std::string> saved;
  EnvVar(std::string n, const char* value) : name(std::move(n)) {
    if (const char* v = std::getenv(name.c_str())) saved = v;
    value ? ::setenv(name.c_str(), value, 1) : ::unsetenv(name.c_str());
  }
  ~EnvVar() { saved ? ::setenv(name.c_str(), saved->c_str(), 1) : ::unsetenv(name.c_str()); }
};
}  // namespace

TEST(DataDirTest, OverrideThenXdgThenHomeAndTheFolderIsCreated) {
  testsupport::TempDir tmp;
  const std::string home = tmp / "home", xdg = tmp / "xdg";
  struct Case {
    const char* name;
    std::string override;
    const char* xdgValue;
    std::string expected;
  };
  const Case cases[] = {
      {"override wins", tmp / "given/deep/", xdg.c_str(), tmp / "given/deep"},
      {"xdg", "", xdg.c_str(), xdg + "/shelfpop"},
      {"relative xdg is ignored", "", "relative/dir", home + "/.local/share/shelfpop"},
      {"home", "", nullptr, home + "/.local/share/shelfpop"},
  };
  EnvVar h("HOME", home.c_str());
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnvVar x("XDG_DATA_HOME", c.xdgValue);
    // The last two cases expect the same folder, so a value left from the round before would pass
    // unnoticed.
    App::dataDir.clear();
    EXPECT_EQ(ResolveDataDir(c.override), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));
    EXPECT_EQ(App::dataDir, c.expected);
  }
}

TEST(DataDirTest, AFolderThatCannotBeCreatedIsAClearError) {
  testsupport::TempDir tmp;
  // A plain file blocks both calls: as the parent of "file/sub" and as the target itself.
  testsupport::WriteFile(tmp / "file", "x");
  App::dataDir = "/before";
  Log::ClearCapture();
  EXPECT_EQ(ResolveDataDir(tmp / "file/sub"), "");
  EXPECT_EQ(ResolveDataDir(tmp / "file"), "");
  EXPECT_EQ(App::dataDir, "/before");
  ASSERT_EQ(Log::Lines().size(), 2u);
  EXPECT_TRUE(Log::Lines()[0].error);
  EXPECT_NE(Log::Lines()[0].text.find("cannot create " + tmp / "file/sub"), std::string::npos) << Log::Lines()[0].text;
}
