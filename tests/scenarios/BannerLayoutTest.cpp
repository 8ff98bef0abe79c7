// Banners against the scenes' layouts: in every scene, at the reference screen and at other
// shapes, the banners the game shows (and the strips it keeps for them) cover nothing a player
// touches or plays on: no button, level tile, shelf, box, rack or booster.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../game/ads/AdsFixture.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectUtility.h"
#include "game/ads/LoadingAds.h"
#include "game/ads/ZephAdmobAdsManager.h"
#include "game/ads/appOpenManager.h"
#include "game/ads/showAD.h"
#include "game/board/LevelHolder.h"
#include "game/gameplay/NewGameManager.h"
#include "game/menus/Loading_New.h"
#include "game/progress/GlobalValues.h"
#include "services/ads/SimAdNetworks.h"

using namespace engine;
using namespace game;

namespace {
constexpr float kDt = 1.f / 60;

struct Placed {
  std::string path;
  Rect screen;
};

bool Overlap(const Rect& a, const Rect& b) {
  float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 1 && h > 1;
}

std::string Str(const Rect& r) {
  return "[" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
         std::to_string(int(r.h)) + "]";
}

struct BannerRun {
  World world;
  explicit BannerRun(int w, int h, int level) {
    // Every banner unit fills quickly; no consent form gets in the way.
    adstest::StartAdsRun(adstest::BaseConfig());
    Input::Reset();
    Prefs::DeleteAll();
    Prefs::SetInt(keys::Level, 30);  // every level tile open
    GlobalValues::SetCurrentLevel(level);
    GlobalValues::ComboCount = 0;
    NewGameManager::levelRetry = false;
    Loading_New::SceneLoadingCompleted = nullptr;
    Random::InitState(7);
    App::millisecondSource = [] { return Random::Range(0, 1000); };
    world.screenWidth = w;
    world.screenHeight = h;
  }
  ~BannerRun() {
    App::millisecondSource = nullptr;
    services::SimAdNetworks::UseConfig(std::nullopt);
    ZephAdmobAdsManager::ResetRunState();
    Log::SetEcho(true);
  }
  void Wait(float s) {
    for (int i = 0, n = int(s / kDt + 0.5f); i < n; ++i) world.Step(kDt);
  }
  // As a player gets there: the menu first (where the ad networks start), then the scene.
  bool Open(const std::string& scene) {
    if (!world.LoadSceneNow("Scenes/MainMenu")) return false;
    Wait(1.5f);
    if (scene != "Scenes/MainMenu" && !world.LoadSceneNow(scene)) return false;
    Wait(3);
    return world.SceneName() == scene;
  }
  ZephAdmobAdsManager* Ads() { return FindObjectOfType<ZephAdmobAdsManager>(); }

  // Banners on screen, by their unit.
  std::vector<Placed> Banners() {
    std::vector<Placed> out;
    if (GameObject* canvas = world.FindPath("AdNetworkCanvas"))
      for (auto& c : canvas->children())
        if (c->name.rfind("Banner ", 0) == 0 && c->activeInHierarchy())
          out.push_back({c->name.substr(7), ScreenRectOf(c->transform())});
    return out;
  }
  bool Shows(const std::string& unit) {
    auto b = Banners();
    return std::any_of(b.begin(), b.end(), [&](const Placed& p) { return p.path == unit; });
  }

  // What a banner must never cover: whatever takes a touch (buttons, tiles, boosters, panels
  // with buttons on them), and the board itself: shelves, boxes and racks, of every board the
  // scene holds (a goods scene keeps its other boards hidden; any of them may be the one played).
  std::vector<Placed> Targets() {
    std::vector<Placed> out;
    const float sw = float(world.screenWidth), sh = float(world.screenHeight);
    std::function<void(GameObject*, bool)> walk = [&](GameObject* g, bool boardPart) {
      bool board = boardPart || g->GetComponent<LevelHolder>();
      bool counts = false;
      if (g->activeInHierarchy())
        for (auto& c : g->components()) {
          auto* gr = dynamic_cast<Graphic*>(c.get());
          if ((gr && gr->raycastTarget && gr->enabled()) || dynamic_cast<Button*>(c.get())) counts = true;
        }
      const std::string& n = g->name;
      if (board && (n.rfind("Shelf", 0) == 0 || n.rfind("Box", 0) == 0)) counts = true;
      for (auto& c : g->components()) {
        const std::string& t = c->GetType().name;
        if (t == "RackCore" || t == "BoxHolder") counts = counts || g->activeInHierarchy() || board;
      }
      if (counts && g->transform().isRect) {
        Rect r = ScreenRectOf(g->transform());
        // A blocker over the whole screen (a dim behind a panel, a background) is no target.
        bool whole = r.w >= 0.9f * sw && r.h >= 0.9f * sh;
        if (!whole && r.w > 0 && r.h > 0) out.push_back({world.PathOf(g), r});
      }
      for (auto& ch : g->children()) walk(ch.get(), board);
    };
    for (auto& root : world.Roots())
      if (root->name != "AdNetworkCanvas") walk(root.get(), false);
    return out;
  }

  // Fails for every button under `page` that a press at its centre would not reach (the bars
  // drawn over a page, say, pushed over its buttons to make room for the banners).
  void ExpectButtonsReachable(GameObject* page, const std::string& where) {
    for (Button* b : page->GetComponentsInChildren<Button>()) {
      if (!b->IsInteractable()) continue;
      Vec2 c = ScreenRectOf(b->transform()).center();
      RaycastResult hit = EventSystem::current()->Raycast(c);
      bool reached = false;
      for (GameObject* g = hit.gameObject.get(); g && !reached; g = g->parent()) reached = g == b->gameObject();
      EXPECT_TRUE(reached) << where << ": " << world.PathOf(b->gameObject()) << " is under "
                           << (hit.gameObject ? world.PathOf(hit.gameObject.get()) : std::string("nothing"));
    }
  }

  // Fails for every target a banner covers.
  void ExpectNothingCovered(const std::string& where) {
    auto banners = Banners();
    auto targets = Targets();
    ASSERT_FALSE(targets.empty()) << where;
    for (auto& b : banners)
      for (auto& t : targets)
        EXPECT_FALSE(Overlap(b.screen, t.screen))
            << where << ": banner " << b.path << " " << Str(b.screen) << " covers " << t.path << " " << Str(t.screen);
  }
};

constexpr const char* kFirst = "sim-primary/banner/small-1-medium";
constexpr const char* kSecond = "sim-primary/banner/small-2-medium";
constexpr const char* kMedium = "sim-primary/banner/medium-medium";

struct Screen {
  int w, h;
};
// The reference phone, a taller phone, and a smaller one of the reference shape.
const Screen kScreens[] = {{1080, 1920}, {1080, 2400}, {720, 1280}};

struct SceneCase {
  std::string scene;
  int level;
  bool gameShowsSecond;  // the scene itself asks for the second banner
};

std::vector<SceneCase> Scenes() {
  std::vector<SceneCase> v = {{"Scenes/MainMenu", 1, false},   {"Levels", 1, false},
                              {"LevelSelectionScene", 5, false}, {"Scenes/GamPlayNew", 3, false},
                              {"Scenes/GamPlayNew", 12, true}};
  for (int i = 1; World::SceneExists("RackLevel" + std::to_string(i)); ++i)
    v.push_back({"RackLevel" + std::to_string(i), 1, false});
  return v;
}

}  // namespace

// Both small banners up in every scene: the first one the game shows everywhere, the second
// the one goods levels from level 8 on ask for (forced where the scene does not ask, since it
// stays up until the menu hides it).
TEST(BannerLayout, SmallBannersCoverNothingInAnyScene) {
  for (const Screen& s : kScreens)
    for (const SceneCase& c : Scenes()) {
      std::string where = c.scene + " level " + std::to_string(c.level) + " at " + std::to_string(s.w) + "x" +
                          std::to_string(s.h);
      SCOPED_TRACE(where);
      BannerRun r(s.w, s.h, c.level);
      ASSERT_TRUE(r.Open(c.scene));
      EXPECT_TRUE(r.Shows(kFirst)) << "the first banner is not up";
      EXPECT_EQ(r.Shows(kSecond), c.gameShowsSecond);
      if (!c.gameShowsSecond) r.Ads()->Show_SmallBanner2();
      r.Wait(0.1f);
      ASSERT_TRUE(r.Shows(kFirst) && r.Shows(kSecond));
      r.ExpectNothingCovered(where);
    }
}

// The medium banner comes up in the middle of the level selection's loading card and of the
// level intro, covers nothing there either, and goes with them.
TEST(BannerLayout, TheMediumBannerShowsInTheLoadingCardAndTheIntroAndCoversNothing) {
  struct MediumCase {
    std::string scene;
    std::string press;  // the button that brings the medium banner up ("": the scene does)
    std::string leave;  // what takes it away: a button, or "" for the card's own time running out
    bool nextShows;     // the scene after it has its own (a goods tile leads to the intro)
  } cases[] = {
      {"Levels", "LevelsCanvas/Grid/Level4", "", true},
      {"Levels", "LevelsCanvas/Grid/RackLevel2", "", false},
      {"LevelSelectionScene", "", "IntroCanvas/PlayButton", false},
      {"LevelSelectionScene", "", "IntroCanvas/BackButton", false},
  };
  for (const Screen& s : kScreens)
    for (const MediumCase& c : cases) {
      std::string where = c.scene + " " + c.press + c.leave + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
      SCOPED_TRACE(where);
      BannerRun r(s.w, s.h, 5);
      ASSERT_TRUE(r.Open(c.scene));
      if (!c.press.empty()) {
        EXPECT_FALSE(r.Shows(kMedium));
        GameObject* b = r.world.FindPath(c.press);
        ASSERT_TRUE(b);
        b->GetComponent<Button>()->Click();
        r.Wait(1);
      }
      EXPECT_TRUE(r.Shows(kMedium)) << "no medium banner";
      r.Ads()->Show_SmallBanner2();
      r.Wait(0.1f);
      r.ExpectNothingCovered(where);
      if (!c.leave.empty()) r.world.FindPath(c.leave)->GetComponent<Button>()->Click();
      r.Wait(9);
      EXPECT_NE(r.world.SceneName(), c.scene);
      EXPECT_EQ(r.Shows(kMedium), c.nextShows) << "in " << r.world.SceneName();
    }
}

// A script's first line may load a scene before the first frame has run: the ad trigger made
// by the scene before must stay, or the first banner never comes up for the whole run.
TEST(BannerLayout, ASceneLoadedBeforeTheFirstFrameKeepsTheFirstBanner) {
  for (const char* first : {"Splash", "Levels", "Scenes/GamPlayNew"}) {
    SCOPED_TRACE(first);
    BannerRun r(1080, 1920, 1);
    ASSERT_TRUE(r.world.LoadSceneNow(first));
    ASSERT_TRUE(r.world.LoadSceneNow("Scenes/MainMenu"));
    r.Wait(3);
    EXPECT_TRUE(showAD::instance);
    EXPECT_EQ(FindObjectsOfType<showAD>().size(), 1u);
    EXPECT_TRUE(r.Shows(kFirst));
  }
}

// The panels and pages a scene opens over itself keep off the banner strips too: the menu's
// pages and settings, a goods level's won, lost and shop panels, a rack level's win panel,
// time-up offer and shop notice. A path to a button is pressed; any other path is shown.
TEST(BannerLayout, PanelsAndPagesCoverNothingUnderTheBanners) {
  struct PanelCase {
    std::string scene;
    int level;
    std::string open;
    std::string page;  // what opens, whose buttons must all be reachable ("": a notice that goes by itself)
  };
  std::vector<PanelCase> cases = {
      {"Scenes/MainMenu", 1, "MenuCanvas/Home/SettingsButton", "MenuCanvas/SettingsPanel"},
      {"Scenes/MainMenu", 1, "MenuCanvas/TabBar/SkinsTab", "MenuCanvas/SkinsPage"},
      {"Scenes/MainMenu", 1, "MenuCanvas/TabBar/TrophyTab", ""},
      {"Scenes/MainMenu", 1, "MenuCanvas/TabBar/GiftTab", ""},
      {"Scenes/MainMenu", 1, "MenuCanvas/TabBar/StoreTab", "MenuCanvas/StoreMenu"},
      {"Scenes/GamPlayNew", 12, "GamePlayCanvas/LevelComplete", "GamePlayCanvas/LevelComplete"},
      {"Scenes/GamPlayNew", 12, "GamePlayCanvas/LevelFail", "GamePlayCanvas/LevelFail"},
      {"Scenes/GamPlayNew", 12, "GamePlayCanvas/TopBar/StoreButton", "GamePlayCanvas/StoreGamePlay"},
      {"RackLevel8", 1, "RackCanvas/WinGame", "RackCanvas/WinGame"},
      {"RackLevel8", 1, "RackCanvas/TimeUp", "RackCanvas/TimeUp"},
      {"RackLevel8", 1, "RackCanvas/StorePopup", "RackCanvas/StorePopup"},
  };
  for (const Screen& s : kScreens)
    for (const PanelCase& c : cases) {
      std::string where = c.open + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
      SCOPED_TRACE(where);
      BannerRun r(s.w, s.h, c.level);
      ASSERT_TRUE(r.Open(c.scene));
      GameObject* g = r.world.FindPath(c.open);
      ASSERT_TRUE(g);
      if (auto* b = g->GetComponent<Button>())
        b->Click();
      else
        g->SetActive(true);
      r.Ads()->Show_SmallBanner1();
      r.Ads()->Show_SmallBanner2();
      r.Wait(2.5f);  // opening animations settled (the shop's peek down its list among them)
      ASSERT_TRUE(r.Shows(kFirst) && r.Shows(kSecond));
      r.ExpectNothingCovered(where);
      if (c.page.empty()) continue;
      GameObject* page = r.world.FindPath(c.page);
      ASSERT_TRUE(page && page->activeInHierarchy()) << c.page;
      r.ExpectButtonsReachable(page, where);
    }
}
