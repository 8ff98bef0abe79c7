// The reload key builds the running scene again from its data files: an edited panel shows
// moved, the level and the stars stay, and a bad edit leaves the scene playing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "../support/TempDir.h"
#include "GameplayFixture.h"
#include "engine/DataFiles.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;
using testsupport::GameplayScene;

namespace {

// Points the game's data folder at a copy for as long as it lives.
struct DataCopy {
  // A member is destroyed after the destructor's body has run, so the variable no longer names
  // this folder by the time the folder goes.
  testsupport::TempDir dir;
  std::string before;
  // Tells a variable that was unset from one that was set to an empty text, so that the destructor
  // restores exactly what it found.
  bool hadBefore = false;
  DataCopy() {
    // The text is copied at once, because the pointer from getenv may not survive the setenv
    // below. The folder is also copied before the variable changes, while DataFolder() still
    // answers for the original.
    if (const char* d = std::getenv("SHELFPOP_DATA_DIR")) before = d, hadBefore = true;
    std::filesystem::copy(DataFolder(), dir / "data", std::filesystem::copy_options::recursive);
    ::setenv("SHELFPOP_DATA_DIR", (dir / "data").c_str(), 1);
  }
  ~DataCopy() {
    if (hadBefore)
      ::setenv("SHELFPOP_DATA_DIR", before.c_str(), 1);
    else
      ::unsetenv("SHELFPOP_DATA_DIR");
  }
  // Changes the pause panel's card (the second root's second child) and writes the file back.
  void EditPauseCard(const std::function<void(nlohmann::json&)>& edit) {
    // The path lies inside the copy, so the game's own panel file is never written.
    std::string path = dir / "data/panels/pause.json";
    nlohmann::json file = nlohmann::json::parse(testsupport::ReadFile(path));
    nlohmann::json& card = file["objects"][1]["children"][1];
    // The card is reached by position, so its name is checked first. If the panel's order has
    // changed, the helper returns here and leaves the file unedited.
    ASSERT_EQ(card["name"], "Panel");
    edit(card);
    testsupport::WriteFile(path, file.dump(2));
  }
};

// A missing card gives (-1, -1), which no test expects, so the comparison fails instead of the
// helper crashing on null.
Vec2 CardPosition(World& w) {
  GameObject* card = w.FindPath("GamePlayCanvas/PausePanel/Panel");
  return card ? card->transform().anchoredPosition : Vec2{-1, -1};
}

}  // namespace

TEST(PanelReload, TheKeyShowsAnEditedPanelAndKeepsLevelAndStars) {
  // Must come before the scene, which then loads from the copy. Destruction runs in reverse, so
  // the scene is gone before the variable is restored.
  DataCopy data;
  GameplayScene g(5, 4);
  game::GlobalValues::SetTotalStars(275);
  ASSERT_EQ(CardPosition(g.world), (Vec2{0, 40}));
  // The reference turns false when its object is destroyed, which is how the test tells a rebuilt
  // scene from a kept one.
  Ref<GameObject> oldBoard = g.Board() ? g.Board()->gameObject() : nullptr;
  ASSERT_TRUE(oldBoard);

  data.EditPauseCard([](nlohmann::json& card) { card["rect"]["anchoredPosition"] = {0, 300}; });
  g.Step(3);
  EXPECT_EQ(CardPosition(g.world), (Vec2{0, 40})) << "nothing reloads without the key";

  Input::QueueReload();
  g.Step(3);
  EXPECT_FALSE(oldBoard) << "the scene was built again";
  EXPECT_EQ(g.world.SceneName(), "Scenes/GamPlayNew");
  EXPECT_EQ(CardPosition(g.world), (Vec2{0, 300}));
  EXPECT_EQ(game::GlobalValues::CurrentLevel(), 4);
  EXPECT_EQ(game::GlobalValues::TotalStars(), 275);
  // Looked up after the reload, since a pointer taken earlier would belong to the destroyed scene.
  GameObject* stars = g.world.FindPath("GamePlayCanvas/TopBar/StarsText");
  ASSERT_TRUE(stars);
  EXPECT_EQ(stars->GetComponent<Text>()->text, "275");
  // The rebuilt pause panel still opens from its button.
  g.world.FindPath("GamePlayCanvas/TopBar/PauseButton")->GetComponent<Button>()->Click();
  g.Step(2);
  EXPECT_TRUE(g.world.FindPath("GamePlayCanvas/PausePanel")->activeSelf());
}

TEST(PanelReload, ABadEditIsToldAndTheSceneKeepsPlaying) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> edit;
    std::string told;
  };
  // Each edit is valid JSON and fails at a different check: a field's value, a field's name, and
  // the operation a button calls. The expected text names the file, the object's path and the
  // field.
  const Case cases[] = {
      {"unknown picture", [](nlohmann::json& card) { card["components"][0]["fields"]["sprite"] = "panel_of_gold"; },
       "panels/pause.json: PausePanel/Panel: Image.sprite: bad value \"panel_of_gold\""},
      {"unknown field", [](nlohmann::json& card) { card["components"][1]["fields"]["speed"] = 2; },
       "panels/pause.json: PausePanel/Panel: TweenAnimation.speed: unknown field"},
      {"unknown operation",
       [](nlohmann::json& card) {
         card["children"][2]["components"][1]["fields"]["onClick"][0]["op"] = "Resum";
       },
       "panels/pause.json: PausePanel/Panel/ResumeButton: Button.onClick: PauseMenu has no operation 'Resum'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so one bad edit is not still in the file when the next is tried.
    DataCopy data;
    GameplayScene g(5, 2);
    Ref<GameObject> board = g.Board()->gameObject();
    data.EditPauseCard(c.edit);
    // Cleared just before the reload, so a message found afterwards can only come from it.
    Log::ClearCapture();
    Input::QueueReload();
    g.Step(3);
    // The same board object is still alive, so the bad file was refused before anything of the
    // running scene was torn down.
    EXPECT_TRUE(board) << "the scene was kept";
    EXPECT_EQ(CardPosition(g.world), (Vec2{0, 40}));
    EXPECT_TRUE(Log::Contains("reload: " + (data.dir / "data/") + c.told)) << c.told;
  }
}
