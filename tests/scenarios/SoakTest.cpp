// Long headless play through the real scenes: goods levels one after another through the
// loading screen (wins, losses with a retry, boosters from stock and through rewarded ads)
// and rack levels played by their autoplayer. The simulated ad networks fill and fail at
// random (seeded), so some rewarded ads pay and some never come. After every level the stars
// and booster stocks must match what was earned and spent, counted here on our own, a scene
// loaded again must hold as many objects and routines as the first time it was loaded, and
// the heap in use must stay flat once the first levels have warmed it up.
//
// The short run is part of the normal suite; the long one (1000 goods and 200 rack levels)
// is disabled here and run by scripts/soak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#ifdef SOAK_ASAN
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// The sanitizer runtime's own call; GCC's packages leave out the header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
#else
#include <malloc.h>
#endif

#include "../support/TestReset.h"
#include "GameplayFixture.h"
#include "assets/sounds/SoundKit.h"
#include "automation/RackAutoPlayer.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/ZephAdmobAdsManager.h"
#include "game/ads/appOpenManager.h"
#include "game/ads/showAD.h"
#include "game/board/BoxHolder.h"
#include "game/board/ItemSlot.h"
#include "game/board/LevelHolder.h"
#include "game/board/MoveFinder.h"
#include "game/gameplay/Collectables.h"
#include "game/gameplay/NewGameManager.h"
#include "game/gameplay/Timer.h"
#include "game/menus/Loading_New.h"
#include "game/progress/GlobalValues.h"
#include "game/racks/GamePlayHandler.h"
#include "services/ads/SimAdNetworks.h"
#include "../support/RandomAds.h"

using namespace engine;
using namespace game;

namespace {

constexpr float kDt = 1.f / 60;
constexpr const char* kGoods = "Scenes/GamPlayNew";
constexpr int kRackWinStars = 10;  // the rack win popup's reward, on top of three per rack

// Heap bytes in use now.
size_t HeapInUse() {
#ifdef SOAK_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// What the player should own, kept by the test from what it saw happen.
struct Ledger {
  int stars = 0, freezes = 0, shuffles = 0, hammers = 0;
};

class Soak {
 public:
  World world;
  Ledger owed;
  int goodsWon = 0, goodsLost = 0, goodsStuck = 0, racksStuck = 0, racksWon = 0;
  int adsPaid = 0, adsUnpaid = 0, adsMissing = 0;  // rewarded: paid, shown and not paid, never came
  size_t sceneBytes = 0;  // what the goods scene's objects take, assets aside
  std::vector<size_t> heap;  // bytes in use after every level

  explicit Soak(uint64_t seed) {
    testsupport::ResetForTests();
    Log::SetEcho(false);
    ZephAdmobAdsManager::ResetRunState();
    appOpenManager::instance = nullptr;
    showAD::instance = nullptr;
    _headless = App::headless;
    App::headless = true;
    services::SimAdNetworks::UseConfig(testsupport::RandomAds(seed));
    GlobalValues::SetCurrentLevel(1);
    GlobalValues::ComboCount = 0;
    GlobalValues::HammerSelected = false;
    NewGameManager::levelRetry = false;
    Loading_New::SceneLoadingCompleted = nullptr;
    Random::InitState(seed);
    App::millisecondSource = [] { return Random::Range(0, 1000); };
    owed = {0, 1, 0, 0};  // low stocks, so that most booster presses ask for an ad
    GlobalValues::SetTotalTimeFreezes(owed.freezes);
    GlobalValues::SetTotalShuffles(owed.shuffles);
    GlobalValues::SetTotalHammers(owed.hammers);
  }
  ~Soak() {
    services::SimAdNetworks::UseConfig(std::nullopt);
    ZephAdmobAdsManager::ResetRunState();
    App::millisecondSource = nullptr;
    App::headless = _headless;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world.Step(kDt);
      CountNewPiles();
    }
  }
  void Wait(float s) { Step(int(s / kDt + 0.5f)); }
  template <class F>
  bool StepUntil(F done, float seconds) {
    for (int i = 0; i < int(seconds / kDt); ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  // Right after a scene load: a scene seen before comes up with the same objects and routines,
  // so nothing of the levels played in between was left behind.
  void Loaded() {
    Step(2);
    const std::string& key = world.SceneName();
    if (LevelHolder* board = world.SceneName() == kGoods ? LevelHolder::Instance.get() : nullptr) {
      // Every kind comes in threes, or the board can never be cleared.
      std::map<std::string, int> kinds;
      for (ItemSlot* sl : board->gameObject()->GetComponentsInChildren<ItemSlot>(true))
        if (sl->Item()) ++kinds[BoxHolder::GetItemName(sl)];
      for (auto& [kind, n] : kinds) EXPECT_EQ(n % 3, 0) << key << ": " << n << " of " << kind;
    }
    // The goods scene picks its board and goods at random, so its counts are compared in the
    // loading screen passed through before it, which holds nothing random.
    if (world.SceneName() == kGoods) return;
    // The ad networks' canvas holds the banners that happen to be filled and shown: it is
    // left out of the count, but no banner may be there twice.
    size_t adObjects = 0;
    if (GameObject* ads = world.FindPath("AdNetworkCanvas")) {
      std::function<size_t(GameObject*)> count = [&](GameObject* g) {
        size_t n = 1;
        for (auto& c : g->children()) n += count(c.get());
        return n;
      };
      adObjects = count(ads);
      std::set<std::string> banners;
      for (auto& c : ads->children())
        EXPECT_TRUE(banners.insert(c->name).second) << c->name << " twice after loading " << key;
    }
    size_t objects = world.ObjectCount() - adObjects, routines = world.Routines().Count();
    // A service made on first use (the ad networks' canvas, say) adds a root of a new name once;
    // anything else that grows was left behind.
    std::set<std::string> roots;
    for (auto& r : world.Roots()) roots.insert(r->name);
    bool newService = false;
    for (auto& r : roots) newService |= _rootsSeen.insert(r).second && !_baseline.empty();
    auto [it, fresh] = _baseline.try_emplace(key, objects, routines);
    if (fresh || newService) {
      it->second = {objects, routines};
      return;
    }
    EXPECT_EQ(objects, it->second.first) << "objects after loading " << key;
    EXPECT_EQ(routines, it->second.second) << "routines after loading " << key;
  }
  bool ThroughLoading() {
    if (!StepUntil([&] { return world.SceneName() == "LoadingScene"; }, 2)) return false;
    Loaded();
    const size_t loading = HeapInUse();
    if (!StepUntil([&] { return world.SceneName() == kGoods; }, 10)) return false;
    Step(2);
    sceneBytes = HeapInUse() - std::min(loading, HeapInUse());
    return true;
  }

  void CheckLedger(const std::string& where) {
    EXPECT_EQ(GlobalValues::TotalStars(), owed.stars) << where;
    EXPECT_EQ(GlobalValues::TotalTimeFreezes(), owed.freezes) << where;
    EXPECT_EQ(GlobalValues::TotalShuffles(), owed.shuffles) << where;
    EXPECT_EQ(GlobalValues::TotalHammers(), owed.hammers) << where;
  }

  // A booster pressed as the player would: from stock it costs one; with an empty stock it
  // asks for a rewarded ad, which may come or not. What it paid is read off the stock: never
  // more than one, nothing without an ad on screen, and one for an ad watched to its end.
  void Booster(const char* op, int Ledger::*stock, int (*current)()) {
    NewGameManager* gm = NewGameManager::Instance.get();
    if (!gm || gm->WinUnderway()) return;
    bool fromStock = owed.*stock > 0;
    ASSERT_TRUE(gm->CallOp(op)) << op;
    if (fromStock) {
      owed.*stock -= 1;
      Step(2);
      if (GlobalValues::HammerSelected) HammerTap();
      return;
    }
    auto& ads = world.Get<services::SimAdNetworks>();
    const bool shown = StepUntil([&] { return ads.showing(); }, 2);
    int shownFrames = 0;
    if (shown) {
      EXPECT_TRUE(StepUntil([&] { return !ads.showing() || (++shownFrames, false); }, 8)) << op << ": the ad never closed";
    }
    Step(3);  // the close reaches the game
    const int paid = current() - owed.*stock;
    EXPECT_TRUE(paid == 0 || paid == 1) << op << " paid " << paid;
    if (!shown) {
      EXPECT_EQ(paid, 0) << op << ": paid without an ad";
    } else if (shownFrames * kDt >= ads.config().primaryDefaults.length - 0.05f) {
      EXPECT_EQ(paid, 1) << op << ": an ad watched to its end paid nothing";
    }
    owed.*stock += paid;
    ++(paid ? adsPaid : shown ? adsUnpaid : adsMissing);
  }

  // Plays the goods board, pressing a booster now and then; true when the board was cleared.
  bool PlayGoods(int level, int maxMoves = 400) {
    LevelHolder* board = LevelHolder::Instance.get();
    if (!board) return false;
    for (int moves = 0; board->ItemsLeft() > 0 && moves < maxMoves; ++moves) {
      if (moves == 2 && level % 3 == 0) Booster("TimeFreeze", &Ledger::freezes, &GlobalValues::TotalTimeFreezes);
      if (moves == 3 && level % 4 == 1) Booster("ShuffleItems", &Ledger::shuffles, &GlobalValues::TotalShuffles);
      if (moves == 0 && level % 5 == 2) Booster("HammerItem", &Ledger::hammers, &GlobalValues::TotalHammers);
      auto m = FindBoardMove(*board, unsigned(moves));
      if (!m) {
        Wait(0.5f);  // clears and layer changes still running
        if (!FindBoardMove(*board, unsigned(moves))) break;
        continue;
      }
      Drag(m->fromScreen, m->toScreen);
      Wait(0.3f);  // let the drop settle
    }
    return board->ItemsLeft() == 0;
  }

  // One goods level; every `loseEvery`-th is lost to a short countdown, then retried and won.
  void GoodsLevel(int index, int loseEvery) {
    const int level = GlobalValues::CurrentLevel();
    const std::string where = "goods level " + std::to_string(level) + " (#" + std::to_string(index) + ")";
    SCOPED_TRACE(where);
    NewGameManager* gm = NewGameManager::Instance.get();
    ASSERT_TRUE(gm && gm->CurrentTimer());
    if (loseEvery > 0 && index % loseEvery == loseEvery - 1) {
      gm->CurrentTimer()->totalTime = 1.5f;
      ASSERT_TRUE(StepUntil([&] { return gm->levelFail && gm->levelFail->activeInHierarchy(); }, 6))
          << "the short countdown never failed the level";
      ++goodsLost;
      Wait(1.5f);
      CheckLedger(where + " lost");
      gm->Retry();
      ASSERT_TRUE(ThroughLoading());
      Loaded();
      EXPECT_EQ(GlobalValues::CurrentLevel(), level) << "a retry stays on its level";
      gm = NewGameManager::Instance.get();
      ASSERT_TRUE(gm);
    }
    if (!PlayGoods(level)) {
      // Reported, and the run goes on from a retry, so one stuck board does not hide the rest.
      ADD_FAILURE() << "the autoplay could not clear the board: "
                    << (LevelHolder::Instance ? LevelHolder::Instance->gameObject()->name : "?") << ", "
                    << (LevelHolder::Instance ? LevelHolder::Instance->ItemsLeft() : 0) << " goods left";
      ++goodsStuck;
      ASSERT_LE(goodsStuck, 20) << "too many stuck boards to go on";
      Wait(1.5f);
      CheckLedger(where + " stuck");
      gm->Retry();
      ASSERT_TRUE(ThroughLoading());
      Loaded();
      return;
    }
    ASSERT_TRUE(StepUntil([&] { return gm->levelComplete && gm->levelComplete->activeInHierarchy(); }, 12))
        << "no win panel";
    Wait(1.5f);  // the last piles pay
    ++goodsWon;
    CheckLedger(where + " won");
    gm->NextLevel();
    ASSERT_TRUE(ThroughLoading());
    Loaded();
    EXPECT_EQ(GlobalValues::CurrentLevel(), level + 1);
  }

  // One rack level played to its win panel by the rack autoplayer: three stars per cleared
  // rack and the popup's reward.
  void RackLevel(int n) {
    const std::string name = "RackLevel" + std::to_string(n);
    SCOPED_TRACE(name);
    Input::Reset();
    ASSERT_TRUE(world.LoadSceneNow(name));
    Loaded();
    GamePlayHandler* h = GamePlayHandler::Instance.get();
    ASSERT_TRUE(h);
    const int racks = h->wincount;
    GameObject* controller = world.FindPath("RackCanvas/LevelController");
    auto* player = controller ? controller->GetComponent<scenes::RackAutoPlayer>() : nullptr;
    GameObject* panel = world.FindPath("RackCanvas/WinGame");
    ASSERT_TRUE(player && panel);
    player->playing = true;
    if (!StepUntil([&] { return panel->activeInHierarchy(); }, 90)) {
      // Reported; the run goes on with the next level.
      ADD_FAILURE() << "the rack autoplayer did not win, " << h->wincount << " racks left";
      ++racksStuck;
      Wait(4);
      owed.stars += 3 * (racks - h->wincount);
      CheckLedger(name + " stuck");
      ASSERT_LE(racksStuck, 10) << "too many stuck rack levels to go on";
      return;
    }
    Wait(4);  // stars fly to the counter, the popup pays
    owed.stars += 3 * racks + kRackWinStars;
    ++racksWon;
    CheckLedger(name + " won");
  }

  // Back to the goods scene after rack levels: a fresh load, as the menu would do.
  void BackToGoods() {
    Input::Reset();
    NewGameManager::levelRetry = false;
    ASSERT_TRUE(world.LoadSceneNow(kGoods));
    Loaded();
  }

 private:
  void Drag(Vec2 a, Vec2 b) {
    testsupport::DragScreen(a, b, [this] { Step(); });
  }
  // The hammer takes the item tapped next: a press and release on the first item the move
  // finder would move.
  void HammerTap() {
    LevelHolder* board = LevelHolder::Instance.get();
    auto m = board ? FindBoardMove(*board, 0) : std::nullopt;
    if (!m) return;
    Input::Queue(Input::Kind::Press, m->fromScreen);
    Step();
    Input::Queue(Input::Kind::Release, m->fromScreen);
    Step();
    EXPECT_FALSE(GlobalValues::HammerSelected) << "the tap did not reach an item";
    Wait(1);
  }
  // Every star pile that shows up pays its amount once; seen ones are remembered while alive.
  void CountNewPiles() {
    std::erase_if(_piles, [](const Ref<Collectables>& r) { return !r; });
    for (Collectables* c : FindObjectsOfType<Collectables>()) {
      if (c->collectableType != Collectables::Type::Stars) continue;
      if (c->gameObject()->name.find("(Clone)") == std::string::npos) continue;  // the template
      bool known = false;
      for (auto& r : _piles) known |= r.get() == c;
      if (known) continue;
      _piles.emplace_back(c);
      owed.stars += c->coinsAmount == 0 ? 1 : c->coinsAmount;
    }
  }

  bool _headless = false;
  std::vector<Ref<Collectables>> _piles;
  std::map<std::string, std::pair<size_t, size_t>> _baseline;
  std::set<std::string> _rootsSeen;
};

// Heap growth allowed after the warm-up levels. Measured under AddressSanitizer over the long
// run (1080 levels after warm-up): about 170 KiB, while one goods scene's objects take about
// 390 KiB; leaking a hundredth of a scene per level would pass 4 MiB.
constexpr size_t kHeapGrowthBound = size_t(2) << 20;
// The same rack level played again, once its pictures and texts are cached: measured 0 bytes
// more; a scene builder leaking 100 KiB per play fails it.
constexpr size_t kReplayGrowthBound = size_t(64) << 10;

// heapFlat: check the heap once warm; a short run is still filling its caches (boards, rack
// levels, pictures and texts seen for the first time) and grows for that alone, so it checks
// a replayed level instead.
void RunSoak(int goodsLevels, int rackLevels, uint64_t seed, bool heapFlat) {
  Soak s(seed);
  ASSERT_TRUE(s.world.LoadSceneNow(kGoods));
  // The sounds are made on a worker that yields to the frame; on a busy machine it could
  // still be allocating them during the levels whose heap is measured.
  scenes::SoundKit::MakeAll();
  s.Loaded();
  const int rackEvery = rackLevels > 0 ? std::max(1, goodsLevels / rackLevels) : 0;
  int racksPlayed = 0;
  for (int i = 0; i < goodsLevels; ++i) {
    s.GoodsLevel(i, 4);
    if (::testing::Test::HasFatalFailure()) return;
    s.heap.push_back(HeapInUse());
    if (rackEvery && i % rackEvery == rackEvery - 1 && racksPlayed < rackLevels) {
      s.RackLevel(1 + racksPlayed % 12);
      ++racksPlayed;
      if (::testing::Test::HasFatalFailure()) return;
      s.BackToGoods();
      s.heap.push_back(HeapInUse());
    }
  }
  for (; racksPlayed < rackLevels; ++racksPlayed) {
    s.RackLevel(1 + racksPlayed % 12);
    if (::testing::Test::HasFatalFailure()) return;
    s.heap.push_back(HeapInUse());
  }
  EXPECT_EQ(s.goodsWon, goodsLevels - s.goodsStuck);
  EXPECT_GT(s.goodsLost, 0);
  EXPECT_GT(s.adsPaid + s.adsUnpaid + s.adsMissing, 0) << "no booster asked for an ad";
  EXPECT_EQ(s.racksWon, rackLevels - s.racksStuck);
  // Memory: after the first tenth of the levels (caches filled, pools grown) the heap in use
  // may wander but not climb.
  const size_t warm = std::max<size_t>(1, s.heap.size() / 10);
  const size_t base = s.heap[warm - 1];
  const size_t peak = *std::max_element(s.heap.begin() + long(warm - 1), s.heap.end());
  std::printf("soak: %d goods levels won, %d lost and retried, %d stuck, %d rack levels won, %d stuck, "
              "rewarded ads: %d paid, %d shown and not paid, %d never came; %d stars\n",
              s.goodsWon, s.goodsLost, s.goodsStuck, s.racksWon, s.racksStuck, s.adsPaid, s.adsUnpaid, s.adsMissing, s.owed.stars);
  std::printf("soak heap: a goods scene's objects %zu KiB; after warm-up (%zu levels) %zu KiB, peak %zu KiB, last %zu KiB\n",
              s.sceneBytes / 1024, warm, base / 1024, peak / 1024, s.heap.back() / 1024);
  if (heapFlat) {
    EXPECT_LE(peak - base, kHeapGrowthBound) << "the heap grew over the run";
  } else {
    // Too short to warm every cache: one rack level played over again stands in for it.
    std::vector<size_t> replay;
    for (int i = 0; i < 3 && !::testing::Test::HasFatalFailure(); ++i) {
      s.RackLevel(1);
      replay.push_back(HeapInUse());
    }
    ASSERT_EQ(replay.size(), 3u);
    std::printf("soak heap: RackLevel1 played again %zu KiB, and again %zu KiB\n", replay[1] / 1024, replay[2] / 1024);
    EXPECT_LE(replay[2] - std::min(replay[1], replay[2]), kReplayGrowthBound) << "a replayed level left memory behind";
  }
}

}  // namespace

TEST(SoakPlay, ShortRunKeepsEveryStarStockAndObjectCount) { RunSoak(6, 2, 2, false); }

// Run by scripts/soak.
TEST(SoakPlay, DISABLED_LongRun) {
  RunSoak(1000, 200, 12, true);
}
