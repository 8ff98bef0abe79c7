// Whole rack levels, headless at a fixed step: played to their win panel through real pointer
// presses and releases, and lost to their countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../support/FakeAds.h"
#include "../support/TestReset.h"
#include "automation/RackAutoPlayer.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsHandler.h"
#include "game/progress/GlobalValues.h"
#include "game/racks/BottleDragging.h"
#include "game/racks/CoinsRewarded.h"
#include "game/racks/GamePlayHandler.h"
#include "game/racks/PrefabStars.h"
#include "game/racks/RackCore.h"
#include "game/racks/RackLayers.h"
#include "game/racks/TimmerScript.h"
#include "game/racks/WinPanel.h"

using namespace engine;
using namespace game;

namespace {
constexpr float kDt = 1.f / 60;
}  // namespace

namespace {

struct RackScene {
  World world;
  // `before` builds objects that the scene finds already there (kept across the load).
  explicit RackScene(const std::string& name, const std::function<void()>& before = {}) {
    testsupport::ResetForTests();
    Log::SetEcho(false);
    Random::InitState(7);
    if (before) world.Build(before);
    EXPECT_TRUE(world.LoadSceneNow(name));
    Step(2);
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kDt);
  }
  // Steps until `done` holds or `seconds` pass; true when it held.
  template <class F>
  bool StepUntil(F done, float seconds) {
    for (int i = 0; i < int(seconds / kDt); ++i) {
      if (done()) return true;
      world.Step(kDt);
    }
    return done();
  }
  GamePlayHandler* Handler() { return GamePlayHandler::Instance.get(); }
  // A finger drag of the bottle in one slot onto another slot: press, moves, release, then
  // time for the landing.
  // `moveFrames` is how long the finger travels between the press and the release.
  void DragBottle(int fromRack, int fromSlot, int toRack, int toSlot, int settleFrames = 40, int moveFrames = 18) {
    Vec2 a, b;
    ASSERT_TRUE(scenes::RackAutoPlayer::MovePoints({fromRack, fromSlot, toRack, toSlot}, a, b));
    Input::Queue(Input::Kind::Press, a);
    Step(1);
    for (int i = 1; i <= moveFrames; ++i) {
      Input::Queue(Input::Kind::Move, Lerp(a, b, i / float(moveFrames)));
      Step(1);
    }
    Input::Queue(Input::Kind::Release, b);
    Step(settleFrames);
  }
  // On RackLevel6, after the racks' start-up second: the two bottles in rack 2 go to rack 4
  // and the reds of racks 0 and 1 come in, the last one two frames ago, so rack 2 has just
  // filled with the three reds.
  void FillRack2WithReds() {
    Step(70);
    DragBottle(2, 0, 4, 0);
    DragBottle(2, 1, 4, 1);
    DragBottle(0, 0, 2, 0);
    DragBottle(1, 1, 2, 1, 2);
  }
  // Bottle names per slot of one rack, "" for an empty slot.
  std::vector<std::string> Rack(int i) {
    std::vector<std::string> out;
    for (auto& s : Find("RackCanvas/RackParent/Rack" + std::to_string(i))->GetComponent<RackCore>()->emptySlots)
      out.push_back(s->childCount() ? s->GetChild(0)->name : "");
    return out;
  }
  GameObject* Find(const std::string& path) { return world.FindPath(path); }
  // How many bottles of each kind the racks hold, wherever they sit.
  std::map<std::string, int> BottleCounts() {
    std::map<std::string, int> out;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
      for (auto& c : g->children()) {
        if (c->isDestroyed()) continue;
        if (c->tag == kDraggableTag) ++out[c->name];
        walk(c.get());
      }
    };
    walk(Find("RackCanvas/RackParent"));
    return out;
  }
  void Autoplay() { Find("RackCanvas/LevelController")->GetComponent<scenes::RackAutoPlayer>()->playing = true; }
  bool WinPanelWithin(float seconds) {
    GameObject* panel = Find("RackCanvas/WinGame");
    return panel && StepUntil([&] { return panel->activeInHierarchy(); }, seconds);
  }
};
}  // namespace

TEST(RackLevelScenario, EachVersionPlaysToItsWinPanelAndPaysEveryStarOnce) {
  // One level per controller and rack version.
  for (const char* level : {"RackLevel2", "RackLevel3", "RackLevel5"}) {
    SCOPED_TRACE(level);
    RackScene sc(level);
    GamePlayHandler* h = sc.Handler();
    ASSERT_TRUE(h);
    int clears = h->wincount;
    auto* player = sc.Find("RackCanvas/LevelController")->GetComponent<scenes::RackAutoPlayer>();
    ASSERT_TRUE(player);
    player->playing = true;
    GameObject* panel = sc.Find("RackCanvas/WinGame");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(sc.StepUntil([&] { return panel->activeInHierarchy(); }, 50));
    EXPECT_EQ(h->wincount, 0);
    EXPECT_GE(player->movesMade, clears);
    EXPECT_FALSE(h->TimeText->TimeUp) << "the win stops the countdown";
    // Three stars per cleared rack, then the popup's ten, each counted once.
    sc.StepUntil([] { return false; }, 4);
    int expected = 3 * clears + 10;
    EXPECT_EQ(GlobalValues::TotalStars(), expected);
    EXPECT_EQ(h->BarStarsText->text, std::to_string(expected));
    ASSERT_TRUE(CoinsRewarded::instance);
    EXPECT_TRUE(CoinsRewarded::instance->swinging());
  }
}

TEST(RackLevelScenario, CountdownRunsOutToTheTimeOfferOnce) {
  RackScene sc("RackLevel1");
  GamePlayHandler* h = sc.Handler();
  ASSERT_TRUE(h);
  GameObject* offer = sc.Find("RackCanvas/TimeUp");
  ASSERT_TRUE(offer);
  float total = h->TimeText->totalTime;
  EXPECT_FALSE(sc.StepUntil([&] { return offer->activeSelf(); }, total - 1));
  ASSERT_TRUE(sc.StepUntil([&] { return offer->activeSelf(); }, 2));
  EXPECT_FALSE(h->TimeText->TimeUp);
  EXPECT_EQ(sc.Find("RackCanvas/TopBar/TimerPill/TimerText")->GetComponent<Text>()->text, "00:00");
  EXPECT_GT(h->wincount, 0) << "nothing was played";
}

// The autoplayer plays as a finger would: with the time-up offer over the racks it waits, and
// none of its drags lands on the offer's buttons (one spent 800 stars that way).
TEST(RackLevelScenario, TheAutoplayerWaitsWhileTheTimeOfferCoversTheRacks) {
  RackScene sc("RackLevel1");
  GamePlayHandler* h = sc.Handler();
  GameObject* offer = sc.Find("RackCanvas/TimeUp");
  ASSERT_TRUE(h && offer);
  GlobalValues::SetTotalStars(5000);
  h->TimeText->totalTime = 0.05f;
  ASSERT_TRUE(sc.StepUntil([&] { return offer->activeSelf(); }, 2));
  sc.Step(60);  // the offer has flown in
  auto* player = sc.Find("RackCanvas/LevelController")->GetComponent<scenes::RackAutoPlayer>();
  const int moves = player->movesMade;
  sc.Autoplay();
  sc.Step(600);
  EXPECT_EQ(player->movesMade, moves) << "it played behind the offer";
  EXPECT_EQ(GlobalValues::TotalStars(), 5000);
  EXPECT_TRUE(offer->activeSelf());
}

TEST(RackLevelScenario, TheAutoplayerWinsWhenAnUnlockedRackTakesItsOwnBottlesBack) {
  // RackLevel7: rack 3's bottles unlock once rack 4 stands empty, and from then on rack 3
  // switches its trigger on every frame, drags included. A bottle lifted out of it while it
  // has a free slot drops straight back in; the autoplayer must plan around that.
  RackScene sc("RackLevel7");
  sc.Step(70);  // the racks' start-up second
  sc.DragBottle(4, 0, 5, 0);
  ASSERT_EQ(sc.Rack(4), (std::vector<std::string>{"", "", ""}));
  sc.Step(10);
  const auto before = sc.Rack(3);
  sc.DragBottle(3, 0, 5, 1);
  auto after = sc.Rack(3);
  std::sort(after.begin(), after.end());
  auto sorted = before;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(after, sorted) << "the lifted bottle is back in rack 3";
  auto* player = sc.Find("RackCanvas/LevelController")->GetComponent<scenes::RackAutoPlayer>();
  player->playing = true;
  GameObject* panel = sc.Find("RackCanvas/WinGame");
  EXPECT_TRUE(sc.StepUntil([&] { return panel->activeInHierarchy(); }, 60)) << sc.Handler()->wincount << " racks left";
}

TEST(RackLevelScenario, AShufflePressedWhileARackClearsMovesNoneOfItsBottles) {
  // RackLevel6's shuffle rotates the first slots of racks 0, 1 and 2. Rack 2 is filled with the
  // three red bottles and the shuffle is pressed at moments across its clear: while the
  // bottles squash, just before and just after they go, and while the emptied rack waits to
  // close. The reds go, no other bottle goes with them, and the level can still be won.
  for (float after : {0.2f, 0.5f, 0.85f, 1.0f, 1.25f}) {
    SCOPED_TRACE(after);
    RackScene sc("RackLevel6");
    sc.FillRack2WithReds();
    ASSERT_EQ(sc.Rack(2), (std::vector<std::string>(3, "bottle_tall_red")));
    sc.Step(int(after / kDt));
    sc.Find("RackCanvas/BottomBar/ShuffleButton")->GetComponent<Button>()->Click();
    sc.Step(150);
    EXPECT_EQ(sc.BottleCounts(), (std::map<std::string, int>{
                                     {"bottle_cone_yellow", 3}, {"bottle_flask_blue", 3}, {"bottle_jar_green", 3}}));
    EXPECT_EQ(sc.Handler()->wincount, 3);
    // The shuffle went ahead once rack 2 had closed: the yellow bottle passed through it.
    EXPECT_EQ(sc.Rack(0), (std::vector<std::string>{"bottle_cone_yellow", "bottle_flask_blue", "bottle_jar_green"}));
    EXPECT_EQ(sc.Rack(1), (std::vector<std::string>{"bottle_flask_blue", "", ""}));
    sc.Autoplay();
    EXPECT_TRUE(sc.WinPanelWithin(45)) << sc.Handler()->wincount << " racks left";
  }
}

TEST(RackLevelScenario, ABottleOfARackThatIsClearingCannotBePickedUp) {
  // Rack 2 of RackLevel6 is filled with the three reds; while it clears, a finger tries to
  // carry one of them to the free rack 4. The reds go together, nothing else goes, and the
  // level can still be won.
  for (float after : {0.3f, 0.6f, 0.9f}) {
    SCOPED_TRACE(after);
    RackScene sc("RackLevel6");
    sc.FillRack2WithReds();
    ASSERT_EQ(sc.Rack(2), (std::vector<std::string>(3, "bottle_tall_red")));
    sc.Step(int(after / kDt));
    ASSERT_TRUE(RackCore::AnyClearing());
    sc.DragBottle(2, 2, 4, 2, 150);
    EXPECT_EQ(sc.BottleCounts(), (std::map<std::string, int>{
                                     {"bottle_cone_yellow", 3}, {"bottle_flask_blue", 3}, {"bottle_jar_green", 3}}));
    EXPECT_EQ(sc.Handler()->wincount, 3);
    sc.Autoplay();
    EXPECT_TRUE(sc.WinPanelWithin(45)) << sc.Handler()->wincount << " racks left";
  }
}

TEST(RackLevelScenario, ABottleInThePlayersHandIsNotPartOfItsRacksMatch) {
  // The third red lands in rack 2, and before the rack has tested itself the player picks one
  // of its reds up and carries it to rack 4. The rack does not clear with a bottle in hand, so
  // all three reds stay in play, and the level can still be won.
  RackScene sc("RackLevel6");
  sc.FillRack2WithReds();
  ASSERT_EQ(sc.Rack(2), (std::vector<std::string>(3, "bottle_tall_red")));
  ASSERT_FALSE(RackCore::AnyClearing());
  sc.DragBottle(2, 2, 4, 2, 150);
  EXPECT_EQ(sc.BottleCounts()["bottle_tall_red"], 3);
  for (auto& [kind, n] : sc.BottleCounts()) EXPECT_EQ(n % 3, 0) << kind;
  sc.Autoplay();
  EXPECT_TRUE(sc.WinPanelWithin(45)) << sc.Handler()->wincount << " racks left";
}

TEST(RackLevelScenario, ABottleLetGoAsItsRackEndsTheLandingBounceLeavesWithoutClearingTheRest) {
  // The third red has just landed in rack 2 and bounces; a finger lifts one of the reds and
  // lets it go over rack 4 after a quick drag, the release falling before, on or after the
  // frame the bounce ends and the rack tests its row. The let-go red lands on rack 4 one
  // physics step after the release: the rack must not count it as still its own and clear the
  // other two without it.
  for (int moveFrames = 1; moveFrames <= 14; ++moveFrames) {
    SCOPED_TRACE(moveFrames);
    RackScene sc("RackLevel6");
    sc.FillRack2WithReds();
    ASSERT_EQ(sc.Rack(2), (std::vector<std::string>(3, "bottle_tall_red")));
    ASSERT_FALSE(RackCore::AnyClearing());
    sc.DragBottle(2, 2, 4, 2, 90, moveFrames);
    EXPECT_EQ(sc.Rack(2), (std::vector<std::string>{"bottle_tall_red", "bottle_tall_red", ""}));
    EXPECT_EQ(sc.Rack(4)[2], "bottle_tall_red");
    for (auto& [kind, n] : sc.BottleCounts()) EXPECT_EQ(n % 3, 0) << kind << ": " << n;
    sc.Autoplay();
    EXPECT_TRUE(sc.WinPanelWithin(45)) << sc.Handler()->wincount << " racks left";
  }
}

TEST(RackLevelScenario, ABottleLetGoOverAFullRackGoesBackEvenWhenTheNextIsPickedAtOnce) {
  // RackLevel6's rack 2 starts full: a bottle let go over it slides back to where it came
  // from a tenth of a second later. Picking the next bottle within that tenth (two frames
  // after, or five) must neither send the new one back nor leave the first hanging in the air.
  for (int gap : {2, 5}) {
    SCOPED_TRACE(gap);
    RackScene sc("RackLevel6");
    sc.Step(70);
    const auto before = sc.Rack(0);
    sc.DragBottle(0, 0, 2, 0, gap);
    sc.DragBottle(1, 1, 4, 0, 120);
    EXPECT_EQ(sc.Rack(0), before);
    for (BottleDragging* d : FindObjectsOfType<BottleDragging>()) EXPECT_FALSE(d->isDragging);
    int resting = 0, bottles = 0;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
      for (auto& c : g->children()) {
        if (c->isDestroyed()) continue;
        if (c->tag == kDraggableTag) ++bottles, resting += RackCore::RestsInSlot(c.get()) ? 1 : 0;
        walk(c.get());
      }
    };
    walk(sc.Find("RackCanvas/RackParent"));
    EXPECT_EQ(resting, bottles) << "every bottle rests in a slot";
    sc.Autoplay();
    EXPECT_TRUE(sc.WinPanelWithin(45)) << sc.Handler()->wincount << " racks left";
  }
}

TEST(RackLevelScenario, TheStoreOpenedAndClosedOverTheWinPanelLeavesTheCountdownStopped) {
  RackScene sc("RackLevel1");
  sc.Autoplay();
  ASSERT_TRUE(sc.WinPanelWithin(40));
  const float left = sc.Handler()->TimeText->totalTime;
  sc.Find("RackCanvas/StorePopup")->SetActive(true);
  sc.Step(10);
  sc.Find("RackCanvas/StorePopup/Panel/OkButton")->GetComponent<Button>()->Click();
  sc.StepUntil([] { return false; }, 2);
  EXPECT_EQ(sc.Handler()->TimeText->totalTime, left);
}

TEST(RackLevelScenario, ALevelWonInItsLastSecondsShowsNoTimeOffer) {
  // The clock is set as the last rack's match is found, to run out: while that rack clears,
  // between the win and the win sequence, and during the win sequence.
  for (float left : {0.5f, 1.6f, 2.2f}) {
    SCOPED_TRACE(left);
    RackScene sc("RackLevel1");
    GamePlayHandler* h = sc.Handler();
    ASSERT_TRUE(h);
    GameObject* offer = sc.Find("RackCanvas/TimeUp");
    sc.Autoplay();
    ASSERT_TRUE(sc.StepUntil([&] { return h->wincount == 1 && RackCore::AnyClearing(); }, 30));
    h->TimeText->totalTime = left;
    ASSERT_TRUE(sc.WinPanelWithin(15));
    EXPECT_EQ(h->wincount, 0);
    EXPECT_FALSE(offer->activeSelf());
    sc.StepUntil([] { return false; }, 3);
    EXPECT_FALSE(offer->activeSelf());
    EXPECT_FALSE(h->TimeText->TimeUp);
  }
}

TEST(RackLevelScenario, LeavingTheWinPanelPaysItsTenStarsOnceWhenLeft) {
  // RackLevel1 pays three stars for each of its two racks, and its win panel shows ten more
  // flying in. Whichever exit is taken and however soon, the store ends with all sixteen;
  // leaving after they have landed pays nothing more.
  const char* exits[] = {"NextButton", "LevelsButton", "MenuButton"};
  for (float after : {0.f, 0.5f, 1.3f, 2.5f, 4.f}) {
    for (const char* exit : exits) {
      SCOPED_TRACE(std::string(exit) + " after " + std::to_string(after));
      RackScene sc("RackLevel1");
      sc.Autoplay();
      ASSERT_TRUE(sc.WinPanelWithin(40));
      sc.Step(int(after / kDt));
      sc.Find(std::string("RackCanvas/WinGame/Panel/") + exit)->GetComponent<Button>()->Click();
      ASSERT_TRUE(sc.StepUntil([&] { return sc.world.SceneName() == "LoadingScene"; }, 0.2f));
      EXPECT_EQ(GlobalValues::TotalStars(), 16);
      sc.StepUntil([] { return false; }, 1);
      EXPECT_EQ(GlobalValues::TotalStars(), 16);
    }
  }
}

TEST(RackLevelScenario, LeavingWhileACleardRacksStarsFlyPaysThemOnce) {
  // RackLevel1's first cleared rack sends three stars to the counter. Home pressed while they
  // fly, as they land or after they landed: the store ends with those three, never more.
  auto flying = [] {
    int n = 0;
    for (PrefabStars* p : FindObjectsOfType<PrefabStars>()) n += p->target ? 1 : 0;
    return n;
  };
  for (float after : {0.f, 0.3f, 0.8f, 0.95f, 1.5f}) {
    SCOPED_TRACE("Home " + std::to_string(after) + " s after the third star left");
    RackScene sc("RackLevel1");
    sc.Autoplay();
    ASSERT_TRUE(sc.StepUntil([&] { return flying() == 3; }, 20));
    sc.Find("RackCanvas/LevelController")->GetComponent<scenes::RackAutoPlayer>()->playing = false;
    sc.Step(int(after / kDt));
    sc.Find("RackCanvas/BottomBar/HomeButton")->GetComponent<Button>()->Click();
    ASSERT_TRUE(sc.StepUntil([&] { return sc.world.SceneName() == "LoadingScene"; }, 0.2f));
    EXPECT_EQ(GlobalValues::TotalStars(), 3);
    sc.StepUntil([] { return false; }, 1);
    EXPECT_EQ(GlobalValues::TotalStars(), 3);
  }
}

namespace {
// The start of a rack scene that finds fake ads already there, which a shown ad uses up.
std::function<void()> WithFakeAds(testsupport::FakeAds*& ads) {
  return [&ads] {
    GameObject* g = GameObject::Create("TestAds");
    ads = g->AddComponent<testsupport::FakeAds>();
    ads->showUsesAdUp = true;
    DontDestroyOnLoad(g);
  };
}
}  // namespace

TEST(RackLevelScenario, ClaimWithNoAdReadySaysSoAndStaysUsable) {
  // The formats take turns, video first. Each row: which formats are ready, and whether the
  // first press finds its ad. A press that finds none shows the notice and leaves the button
  // usable; the next press tries the other format.
  struct Case {
    bool video, interstitial;
    bool firstShows, secondShows;
  } cases[] = {
      {false, false, false, false}, {false, true, false, true}, {true, false, true, false}, {true, true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.video) + std::to_string(c.interstitial));
    testsupport::FakeAds* ads = nullptr;
    RackScene sc("RackLevel1", WithFakeAds(ads));
    ads->videoReady = c.video;
    ads->rewardedInterstitialReady = c.interstitial;
    sc.Autoplay();
    ASSERT_TRUE(sc.WinPanelWithin(40));
    sc.StepUntil([] { return false; }, 4);  // the popup's stars land; the arrow swings
    ASSERT_EQ(GlobalValues::TotalStars(), 16);
    auto* claim = sc.Find("RackCanvas/WinGame/Panel/StopButton")->GetComponent<Button>();
    GameObject* notice = sc.Find("RackCanvas/WinGame/Panel/NoAdNotice");
    ASSERT_TRUE(claim && notice);
    EXPECT_FALSE(notice->activeSelf());
    int owed = 0;
    for (bool shows : {c.firstShows, c.secondShows}) {
      if (!claim->interactable) break;
      size_t before = ads->rewards.size();
      claim->Click();
      sc.Step(1);
      owed = sc.Handler()->StarsReward;
      EXPECT_GT(owed, 0);
      EXPECT_EQ(ads->rewards.size(), before + (shows ? 1 : 0));
      EXPECT_EQ(notice->activeSelf(), !shows);
      EXPECT_EQ(claim->interactable, !shows) << "the button greys only with an ad on its way";
      if (!shows) {
        sc.StepUntil([] { return false; }, 3);
        EXPECT_FALSE(notice->activeSelf()) << "the notice is short";
      }
    }
    EXPECT_EQ(GlobalValues::TotalStars(), 16) << "nothing before an ad grants it";
    bool anyShown = c.firstShows || c.secondShows;
    ASSERT_EQ(ads->rewards.size(), anyShown ? 1u : 0u);
    if (!anyShown) continue;
    ads->rewards[0]();
    EXPECT_EQ(GlobalValues::TotalStars(), 16 + owed);
  }
}

namespace {
bool Overlaps(const Rect& a, const Rect& b) {
  float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 1 && h > 1;
}
}  // namespace

// The win panel tells one story: the base under the arrow, what its multiplier makes of it,
// a "+N" of exactly what was paid, and a total that agrees with the top bar and the store;
// the big stars stay clear of the counter the popup's stars fly to.
TEST(RackLevelScenario, TheWinPanelsFiguresAreTheFiguresPaid) {
  for (float stopAfter : {0.f, 0.6f, 1.3f}) {  // wherever the arrow happens to be
    SCOPED_TRACE(stopAfter);
    testsupport::FakeAds* ads = nullptr;
    RackScene sc("RackLevel1", WithFakeAds(ads));
    ads->videoReady = true;
    sc.Autoplay();
    ASSERT_TRUE(sc.WinPanelWithin(40));
    sc.StepUntil([] { return false; }, 4 + stopAfter);  // the popup's stars land; the arrow swings
    const std::string panel = "RackCanvas/WinGame/Panel/";
    Text* total = sc.Find(panel + "Total/Stars")->GetComponent<Text>();
    Text* base = sc.Find(panel + "Meter/Reward/RewardText")->GetComponent<Text>();
    Text* sum = sc.Find(panel + "Meter/Reward/SumText")->GetComponent<Text>();
    GameObject* paid = sc.Find(panel + "PaidNotice");
    GamePlayHandler* h = sc.Handler();
    const int before = GlobalValues::TotalStars();
    EXPECT_EQ(total->text, std::to_string(before)) << "the panel's total counts the popup's stars too";
    EXPECT_EQ(h->BarStarsText->text, std::to_string(before));

    sc.Find(panel + "StopButton")->GetComponent<Button>()->Click();
    sc.Step(1);
    ASSERT_EQ(ads->rewards.size(), 1u);
    const int m = GamePlayHandler::Multiplier(WinPanel::instance->Name);
    ASSERT_GT(m, 0);
    const int shownBase = std::stoi(base->text);
    EXPECT_EQ(sum->text, "x" + std::to_string(m) + " = " + std::to_string(shownBase * m));
    EXPECT_EQ(h->StarsReward, shownBase * m) << "the sum shown is the reward owed";
    EXPECT_FALSE(paid->activeSelf()) << "nothing is confirmed before the ad pays";

    ads->rewards[0]();
    sc.Step(30);
    const int paidNow = GlobalValues::TotalStars() - before;
    EXPECT_EQ(paidNow, shownBase * m);
    EXPECT_TRUE(paid->activeInHierarchy());
    ASSERT_TRUE(h->paidText);
    EXPECT_EQ(h->paidText->text, "+" + std::to_string(paidNow));
    EXPECT_EQ(total->text, std::to_string(GlobalValues::TotalStars()));
    EXPECT_EQ(h->BarStarsText->text, std::to_string(GlobalValues::TotalStars()));
    EXPECT_EQ(sum->text, "x" + std::to_string(m) + " = " + std::to_string(paidNow)) << "the arrow stays where it paid";

    Rect counter = ScreenRectOf(h->BarStarsText->gameObject()->parent()->transform());
    for (const char* star : {"Star0", "Star1", "Star2"}) {
      Rect r = ScreenRectOf(sc.Find(std::string("RackCanvas/WinStars/") + star)->transform());
      EXPECT_FALSE(Overlaps(r, counter)) << star << " covers the star counter";
    }
  }
}

// The arrow's segment is learnt from trigger contacts, which see the positions the frame
// before left: in the frame after the arrow crosses into a segment it is drawn over the new
// one while the contacts still name the old. A Claim in that frame pays what the arrow is
// drawn over, and the figures stay as they were when it stopped.
TEST(RackLevelScenario, AClaimJustAfterTheArrowCrossesPaysTheSegmentItIsDrawnOver) {
  const std::string panel = "RackCanvas/WinGame/Panel/";
  const char* segments[] = {"2X", "3X", "4X", "5X"};
  // Which crossing to stop on: the n-th frame whose arrow overlaps a segment its contacts
  // have not named yet (on the way right, then back left).
  for (int crossing : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(crossing);
    testsupport::FakeAds* ads = nullptr;
    RackScene sc("RackLevel1", WithFakeAds(ads));
    ads->videoReady = true;
    sc.Autoplay();
    ASSERT_TRUE(sc.WinPanelWithin(40));
    sc.StepUntil([] { return false; }, 4);
    auto* arrow = sc.Find(panel + "Meter/Arrow")->GetComponent<Collider2D>();
    ASSERT_TRUE(arrow && WinPanel::instance);
    // The segment the arrow is drawn over, newest first: the one the contacts do not hold yet.
    auto drawnOver = [&]() -> std::string {
      std::string over;
      for (const char* s : segments) {
        auto* seg = sc.Find(panel + "Meter/" + s)->GetComponent<Collider2D>();
        if (!arrow->Overlaps(*seg)) continue;
        if (over.empty() || WinPanel::instance->Name != s) over = s;
      }
      return over;
    };
    int seen = 0;
    ASSERT_TRUE(sc.StepUntil(
        [&] {
          std::string over = drawnOver();
          if (!over.empty() && over != WinPanel::instance->Name) ++seen;
          return seen == crossing;
        },
        6));
    const std::string stoppedOver = drawnOver();
    const Vec3 stoppedAt = arrow->transform().localPosition();
    Text* base = sc.Find(panel + "Meter/Reward/RewardText")->GetComponent<Text>();
    Text* sum = sc.Find(panel + "Meter/Reward/SumText")->GetComponent<Text>();
    const int before = GlobalValues::TotalStars();

    sc.Find(panel + "StopButton")->GetComponent<Button>()->Click();
    sc.Step(1);
    ASSERT_EQ(ads->rewards.size(), 1u);
    const int m = GamePlayHandler::Multiplier(stoppedOver);
    EXPECT_EQ(WinPanel::instance->Name, stoppedOver);
    EXPECT_EQ(sc.Handler()->StarsReward, std::stoi(base->text) * m) << "paid is base times the segment drawn";
    const std::string shownAtStop = sum->text;
    EXPECT_EQ(shownAtStop, "x" + std::to_string(m) + " = " + std::to_string(sc.Handler()->StarsReward));

    ads->rewards[0]();
    sc.Step(30);
    EXPECT_EQ(GlobalValues::TotalStars() - before, sc.Handler()->StarsReward);
    EXPECT_EQ(sc.Handler()->paidText->text, "+" + std::to_string(sc.Handler()->StarsReward));
    EXPECT_EQ(sum->text, shownAtStop) << "the figure does not change once the arrow stopped";
    EXPECT_EQ(WinPanel::instance->Name, stoppedOver);
    EXPECT_EQ(arrow->transform().localPosition().x, stoppedAt.x) << "the arrow stays where it stopped";
  }
}
