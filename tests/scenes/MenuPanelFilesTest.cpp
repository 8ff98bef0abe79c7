// The main menu's panel files as a designer edits them: one slip in a copy of the shipped file
// (a misspelt field, a path to nothing, an operation that does not exist) is refused with one
// line naming the file, the object and the field, and nothing of the file is left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/DataFiles.h"
#include "engine/Log.h"
#include "engine/SceneFile.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "game/gameplay/NewGameManager.h"

using namespace engine;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct MenuPanelFiles : ::testing::Test {
  World world;
  std::filesystem::path dir;
  GameObject* scratch = nullptr;
  SceneAnchors anchors;

  void SetUp() override {
    Time::Reset();
    Log::SetEcho(false);
    Prefs::DeleteAll();
    game::NewGameManager::levelRetry = false;
    ASSERT_TRUE(world.LoadSceneNow("Scenes/MainMenu"));
    GameObject* canvas = world.FindPath("MenuCanvas");
    ASSERT_TRUE(canvas);
    // The files load under an empty place of the menu's canvas, so that their own paths find
    // only what they make, while the anchors are the menu's own objects.
    scratch = GameObject::CreateUI("Scratch", canvas);
    anchors = {{"managers", world.FindPath("MainMenu")}, {"canvas", canvas}};
    dir = std::filesystem::temp_directory_path() / ("shelfpop-menu-panels-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    Log::SetEcho(true);
  }
};

TEST_F(MenuPanelFiles, ASlipInAFileIsRefusedNamingFileObjectAndField) {
  struct Case {
    const char* file;
    const char* from;  // found exactly once in the shipped file
    const char* to;    // empty: the file as shipped, which loads
    const char* error;
  };
  const Case cases[] = {
      {"settings", "", "", ""},
      {"skins", "", "", ""},
      {"store", "", "", ""},
      {"settings", R"("sortingOrder": 45)", R"("sortingOrdr": 45)", "SettingsPanel: Canvas.sortingOrdr: unknown field"},
      {"settings", R"("Vibrations": "SettingsPanel/Card/Vibrations")", R"("Vibrations": "SettingsPanel/Card/Vibration")",
       "SettingsPanel/Card: MusicONOFF.Vibrations: no object at 'SettingsPanel/Card/Vibration'"},
      {"skins", R"("SkinBT": )", R"("SkinBt": )", "SkinsPage: Selected_VIPItems.SkinBt: unknown field"},
      {"skins", R"("label": "SkinsPage/StarCounter/Count")", R"("label": "SkinsPage/StarCounter/Cont")",
       "SkinsPage/StarCounter: StarCounter.label: no object at 'SkinsPage/StarCounter/Cont'"},
      {"skins", R"("op": "BottomBarControll")", R"("op": "BottomBarControl")",
       "SkinsPage/CloseButton: Button.onClick: MainMenuControl has no operation 'BottomBarControl'"},
      {"store", R"("StarText": )", R"("StarTxt": )", "StoreMenu: StorePurchasing.StarTxt: unknown field"},
      {"store", R"("area": "StoreMenu/OffersWindow")", R"("area": "StoreMenu/OfferWindow")",
       "StoreMenu/Content: RectMask.area: no object at 'StoreMenu/OfferWindow'"},
      {"store", R"("target": "@managers")", R"("target": "@manager")",
       "StoreMenu/Header/CloseButton: Button.onClick: unknown anchor '@manager'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.to);
    std::string text = ReadAll(DataFile(std::string("panels/") + c.file + ".json"));
    ASSERT_FALSE(text.empty());
    if (*c.from) {
      size_t at = text.find(c.from);
      ASSERT_NE(at, std::string::npos);
      ASSERT_EQ(text.find(c.from, at + 1), std::string::npos) << "the slip must be the only change";
      text.replace(at, std::string(c.from).size(), c.to);
    }
    const std::string path = (dir / (std::string(c.file) + ".json")).string();
    std::ofstream(path, std::ios::binary) << text;

    std::string error;
    std::vector<GameObject*> roots;
    bool ok = LoadSceneFile(path, scratch, anchors, error, &roots);
    if (!*c.error) {
      EXPECT_TRUE(ok) << error;
      EXPECT_EQ(roots.size(), 1u);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(error, path + ": " + c.error);
      EXPECT_TRUE(roots.empty());
    }
    world.Step(1.f / 60);  // destroys what a refused file made
    size_t left = 0;
    for (auto& ch : scratch->children())
      if (!ch->isDestroyed()) ++left;
    EXPECT_EQ(left, *c.error ? 0u : 1u) << "a refused file leaves nothing";
    for (GameObject* r : roots) Destroy(r);
    world.Step(1.f / 60);
  }
}

}  // namespace
