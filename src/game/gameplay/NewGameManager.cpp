/*
 * Runs a level from the choice of its board to the exit. Start fills the labels, activates one
 * board and opens the booster buttons; that board becomes _currentLevel, and the time methods
 * reach its Timer through CurrentTimer. A booster spends stock kept in GlobalValues or, with none
 * left, asks for a rewarded ad that adds one. A win goes from OnWinBegins through PlayWinBanner to
 * the board's FlyBoxesAway, and OnBoxesFlownAway leads to LevelComplete. WinUnderway holds back
 * boosters and clock restarts in the meantime.
 */
#include "game/gameplay/NewGameManager.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsHandler.h"
#include "game/audio/GameManager.h"
#include "game/audio/SoundManager.h"
#include "game/board/Drag.h"
#include "game/board/ItemSlot.h"
#include "game/board/LevelHolder.h"
#include "game/gameplay/BoosterLock.h"
#include "game/gameplay/Collectables.h"
#include "game/gameplay/ComboController.h"
#include "game/gameplay/ShadeFade.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/WinTiles.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelDataTraits.h"
#include "game/menus/Loading_New.h"
#include "game/progress/GlobalValues.h"

namespace engine {
// Makes the retry state readable as JSON. It cannot be set from text, as FromText refuses every
// input.
template <>
struct FieldTraits<game::NewGameManager::CurrentLevelState> {
  static Json ToJson(const game::NewGameManager::CurrentLevelState& s) {
    return Json{{"levelType", int(s.levelType)}, {"LevelData", FieldTraits<game::LevelData>::ToJson(s.LevelData)}};
  }
  static bool FromText(const std::string&, game::NewGameManager::CurrentLevelState&) { return false; }
  static void Remap(game::NewGameManager::CurrentLevelState&, const Remapper&) {}
};
}  // namespace engine

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(NewGameManager, Component)
void NewGameManager::Reflect(TypeBuilder<NewGameManager>& t) {
  using M = NewGameManager;
  t.Static("levelRetry", &M::levelRetry)
      .Computed("retrySet1", [](const M&) { return FieldTraits<CurrentLevelState>::ToJson(retrySet1()); })
      .Computed("retrySet2", [](const M&) { return FieldTraits<CurrentLevelState>::ToJson(retrySet2()); })
      .Field("currentLevelTxt", &M::currentLevelTxt)
      .Field("gamePlayCanvas", &M::gamePlayCanvas)
      .Field("uiCanvas", &M::uiCanvas)
      .Field("levelComplete", &M::levelComplete)
      .Field("levelFail", &M::levelFail)
      .Field("levelGenerator", &M::levelGenerator)
      .Field("itemsIcons", &M::itemsIcons)
      .Field("levelHolders", &M::levelHolders)
      .Field("easyLevels", &M::easyLevels)
      .Field("levelCompleted", &M::levelCompleted)
      .Field("topBar", &M::topBar)
      .Field("levelBar", &M::levelBar)
      .Field("playLevel", &M::playLevel)
      .Field("remarksImage", &M::remarksImage)
      .Field("remarkSprites", &M::remarkSprites)
      .Field("timeFreezeBtn", &M::timeFreezeBtn)
      .Field("timeFreezePanel", &M::timeFreezePanel)
      .Field("timeFreezePanel2", &M::timeFreezePanel2)
      .Field("totalTimeFreezeText", &M::totalTimeFreezeText)
      .Field("timerBtn", &M::timerBtn)
      .Field("totalTimerText", &M::totalTimerText)
      .Field("shuffleButton", &M::shuffleButton)
      .Field("totalRocketsText", &M::totalRocketsText)
      .Field("hammerBtn", &M::hammerBtn)
      .Field("totalHammersText", &M::totalHammersText)
      .Field("_currentLevel", &M::_currentLevel)
      .Field("StorePopup", &M::StorePopup)
      .Field("TimeText", &M::TimeText)
      .Field("TextInstaniate", &M::TextInstaniate)
      .Field("timerBG", &M::timerBG)
      .Field("Parent", &M::Parent)
      .Field("timeUpPop2", &M::timeUpPop2)
      .Field("starstext", &M::starstext)
      .Field("AllText", &M::AllText)
      .Field("WinningImage", &M::WinningImage)
      .Field("flag", &M::flag)
      .Field("Title", &M::Title)
      .Field("boxes", &M::boxes)
      .Field("boxesIn", &M::boxesIn)
      .Field("boxesOut", &M::boxesOut)
      .Field("earnedText", &M::earnedText)
      .Field("starsEarned", &M::starsEarned)
      .Field("finalparticles", &M::finalparticles)
      .Field("LockParticles", &M::LockParticles)
      .Field("BottomBar", &M::BottomBar)
      .Field("BottomBarBanner", &M::BottomBarBanner)
      .Field("TimerObject", &M::TimerObject)
      .Field("notEnoughStars", &M::notEnoughStars)
      .Static("HammerSelected", &GlobalValues::HammerSelected);
  t.Op("ActivateLevelOfType", &M::ActivateLevelOfType)
      .Op("timeStop", &M::timeStop)
      .Op("StoreBackBT", &M::StoreBackBT)
      .Op("AddTimer", &M::AddTimer)
      .Op("timeIncreaseByBar", &M::timeIncreaseByBar)
      .Op("TotaltimeAdd", &M::TotaltimeAdd)
      .Op("showadsandtime", &M::showadsandtime)
      .Op("rewardDone", &M::rewardDone)
      .Op("GetTime", &M::GetTime)
      .Op("ButtonsEnabels", &M::ButtonsEnabels)
      .Op("TimeFreeze", &M::TimeFreeze)
      .Op("ShuffleItems", &M::ShuffleItems)
      .Op("HammerItem", &M::HammerItem)
      .Op("TotalFreezAdd", &M::TotalFreezAdd)
      .Op("TotalShuffleAdd", &M::TotalShuffleAdd)
      .Op("TotalHammerAdd", &M::TotalHammerAdd)
      .Op("DestroySpecificItem", &M::DestroySpecificItem)
      .Op("NextLevel", &M::NextLevel)
      .Op("Retry", &M::Retry)
      .Op("MainMenu", &M::MainMenu)
      .Op("CollectLevelCompleteReward", &M::CollectLevelCompleteReward)
      .Op("LevelComplete", &M::LevelComplete)
      .Op("LevelFail", &M::LevelFail)
      .Op("BeforeLevels", &M::BeforeLevels)
      .Op("showInt", &M::showInt)
      .Op("loadInter", &M::loadInter)
      .Op("PlayButonsAnimations", &M::PlayButonsAnimations);
}

// A stock of 0 reads "Ad" because a press then asks for a rewarded ad; a stock of 3 reads "3".
std::string NewGameManager::StockLabel(int stock) { return stock <= 0 ? "Ad" : std::to_string(stock); }

void NewGameManager::Awake() {
  Instance = this;
  ListenToBoard(this);
}

void NewGameManager::OnSmashRequested(const std::string& kind) { DestroySpecificItem(kind); }

// Stops the clock as soon as the board is empty, so it does not run on behind the win banner.
void NewGameManager::OnBoardEmptied() { timeStop(); }

void NewGameManager::OnTripleCleared(Vec3 at, GameObject* shelf) {
  // The combo goes up before the pile is made, because the pile takes ComboCount as its amount:
  // the third clear in a row is worth 3.
  if (ComboController::Instance) ComboController::Instance->UpdateValue();
  LevelHolder* board = LevelHolder::Instance.get();
  if (board && board->stars) {
    GameObject* pile = Instantiate(board->stars.get(), shelf, false);
    pile->transform().SetLocalScale({1, 1, 1});
    pile->transform().SetPosition(at);
    // Set while the pile is not yet activated here, since Collectables::Start uses the amount for
    // both the burst and the payment.
    if (auto* c = pile->GetComponent<Collectables>()) c->coinsAmount = GlobalValues::ComboCount;
    pile->SetActive(true);
  }
  if (!remarksImage || !uiCanvas) return;
  GameObject* remark = Instantiate(remarksImage.get(), uiCanvas->gameObject(), false);
  // With no sprites to draw from, the remark keeps the picture of its template.
  if (!remarkSprites.empty())
    if (auto* img = remark->GetComponent<Image>())
      img->sprite = remarkSprites[size_t(Random::Range(0, int(remarkSprites.size())))];
  remark->transform().SetPosition(at + Vec3{0, 0.5f, 0});
  remark->SetActive(true);
}

// A kind outside the icon list gives null, so a caller has to allow for one.
std::shared_ptr<Sprite> NewGameManager::ItemPicture(int kind) const {
  return kind >= 0 && kind < int(itemsIcons.size()) ? itemsIcons[size_t(kind)] : nullptr;
}

namespace {
constexpr float kBannerShadeSeconds = 0.3f;  // the banner's shade eases in and out over this
}  // namespace

void NewGameManager::OnWinBegins() {
  if (TimerObject) TimerObject->SetActive(false);
  // Asking for the ad here gives it the length of the banner to load.
  if (AdsHandler* ads = AdsHandler::Find()) ads->LoadInterstitialAd();
  if (WinningImage) {
    WinningImage->SetActive(true);
    shade::FadeIn(WinningImage.get(), kBannerShadeSeconds);
  }
  if (SoundManager::Instance) SoundManager::Instance->PlayToolSounds(ToolSound::LevelComplete);
  if (!flag || !Title || boxes.size() < 4) return;
  StartCoroutine(PlayWinBanner());
}

void NewGameManager::OnBoxesFlownAway() { LevelComplete(); }

// The banner needs four tiles with a place to slide in to and one to slide out to. The lists can
// change while the routine waits, so it asks again before each slide.
bool NewGameManager::WinTilesReady() const {
  return boxes.size() >= 4 && boxesIn.size() >= 4 && boxesOut.size() >= 4;
}

// The banner drops in with its tiles, stays, and goes again; then the board's boxes fly off.
Routine NewGameManager::PlayWinBanner() {
  // Each awaited step ends before the next begins, so the flag, the title and the tiles come in
  // one after another.
  co_await tween::ScaleTo(flag.get(), {1, 1, 1}, 0.2f).SetEase(Ease::OutBack);
  co_await tween::ScaleTo(Title.get(), {1, 1, 1}, 0.2f).SetEase(Ease::OutBack);
  // The tiles were counted before the flag's tween; the list may have changed since.
  if (!WinTilesReady()) co_return;
  co_await SlideWinTiles(boxes, boxesIn, 0.05f);
  if (SoundManager::Instance) SoundManager::Instance->PlayToolSounds(ToolSound::WinStep);
  for (auto& box : boxes)
    if (GameObject* burst = box ? box->Find("Burst") : nullptr)
      if (auto* ps = burst->GetComponent<ParticleSystem>()) ps->Play();
  co_await Wait(2.5);
  if (!WinTilesReady()) co_return;
  co_await SlideWinTiles(boxes, boxesOut, 0);
  co_await tween::ScaleTo(Title.get(), {0, 0, 0}, 0.1f).SetEase(Ease::OutBack);
  co_await tween::ScaleTo(flag.get(), {0, 0, 0}, 0.1f).SetEase(Ease::OutBack);
  // The fade is not awaited; the shade clears while the particles play and the boxes leave.
  if (WinningImage) shade::FadeOutAndHide(WinningImage.get(), kBannerShadeSeconds);
  if (finalparticles) finalparticles->Play();
  // Last on purpose: the level is completed from OnBoxesFlownAway, and the banner should be gone
  // by then.
  if (LevelHolder* b = LevelHolder::Instance.get()) b->FlyBoxesAway();
}

// Replaying an old level does not lower the stored one: with 12 stored and level 5 played, the
// larger value, 12, is written back.
void NewGameManager::Start() {
  // "Level" is the highest level the level buttons unlock; playing a level reaches it.
  Prefs::SetInt(keys::Level, std::max(Prefs::GetInt(keys::Level, 0), GlobalValues::CurrentLevel()));
  SettingUI();
  SelectingItemsRack();
  ButtonsEnabels();
}

// ------------------------------------------------------------------ start-up

void NewGameManager::SettingUI() {
  int level = GlobalValues::CurrentLevel();
  if (currentLevelTxt) currentLevelTxt->text = "Level." + std::to_string(level);
  if (totalTimeFreezeText) totalTimeFreezeText->text = StockLabel(GlobalValues::TotalTimeFreezes());
  if (totalRocketsText) totalRocketsText->text = StockLabel(GlobalValues::TotalShuffles());
  if (totalHammersText) totalHammersText->text = StockLabel(GlobalValues::TotalHammers());
  if (totalTimerText) totalTimerText->text = StockLabel(GlobalValues::TotalTime());
  // The limit of 7 is the same one that divides the board pools in SelectingItemsRack. Up to it
  // the bottom bar enters without a banner; from level 8 it plays its other entry and the banner
  // ad is shown.
  if (level <= 7) {
    if (BottomBar) tween::RestartById(BottomBar.get(), "FirstIn");
    if (BottomBarBanner) BottomBarBanner->SetActive(false);
  } else {
    if (BottomBar) tween::RestartById(BottomBar.get(), "FirstIn2");
    if (BottomBarBanner) BottomBarBanner->SetActive(true);
    if (TimerObject) TimerObject->SetActive(true);
    if (AdsHandler* ads = AdsHandler::Find()) ads->Show_SmallBanner2();
  }
}

// Three sources are tried in order: playLevel when there is no generator, the remembered board
// type on a retry, and otherwise a random board from the pool that fits the level.
void NewGameManager::SelectingItemsRack() {
  LevelHolder* board = nullptr;
  if (!levelGenerator) {
    board = playLevel.get();
  } else if (levelRetry) {
    // This activates the board and sets _currentLevel itself, so the common ending below is
    // skipped.
    ActivateLevelOfType(retrySet1().levelType);
    return;
  } else {
    int level = GlobalValues::CurrentLevel();
    auto& pool = level > 7 ? levelHolders : easyLevels;
    if (pool.empty()) {
      Log::Error("NewGameManager: the board pool is empty");
      return;
    }
    // The easy pool opens board by board, so the first levels start small and grow.
    std::vector<LevelHolder*> open;
    // Null entries are left out. In the easy pool, so are boards that start later: at level 3 a
    // board with fromLevel 4 stays closed. Above level 7 fromLevel is ignored.
    for (auto& h : pool)
      if (h && (level > 7 || h->fromLevel <= level)) open.push_back(h.get());
    // If nothing is open yet, the whole pool is taken, so that the draw has something to pick
    // from. Null entries can come in this way, which is why the drawn board is checked.
    if (open.empty())
      for (auto& h : pool) open.push_back(h.get());
    // The upper bound is not drawn: with 3 open boards the index is 0, 1 or 2.
    board = open[size_t(Random::Range(0, int(open.size())))];
    if (!board) return;
    // The board gets its generator before the SetActive at the end wakes it.
    board->SetLevelGenerator(levelGenerator.get());
    if (gamePlayCanvas)
      gamePlayCanvas->matchWidthOrHeight =
          (board->levelDifficulty == LevelType::EasyC1 || board->levelDifficulty == LevelType::EasyC2) ? 0.25f : 0.f;
  }
  if (!board) return;
  // Set before the board is activated, so CurrentTimer already finds its Timer if the board calls
  // back while waking.
  _currentLevel = board->gameObject();
  board->gameObject()->SetActive(true);
}

// The first board of the type in levelHolders is taken. Without a match nothing is activated and
// _currentLevel keeps its value.
void NewGameManager::ActivateLevelOfType(LevelType levelType) {
  for (auto& b : levelHolders)
    if (b && b->levelDifficulty == levelType) {
      _currentLevel = b->gameObject();
      b->gameObject()->SetActive(true);
      return;
    }
}

// The board's onetime flag covers the time between the win and LevelComplete, when levelCompleted
// is still false but the banner is already playing. Without a board only levelCompleted counts.
bool NewGameManager::WinUnderway() const {
  LevelHolder* b = LevelHolder::Instance.get();
  return levelCompleted || (b && !b->onetime);
}

// The Timer sits on the board's own object, so there is none before a board has been chosen; the
// callers check for null.
Timer* NewGameManager::CurrentTimer() const { return _currentLevel ? _currentLevel->GetComponent<Timer>() : nullptr; }

// ------------------------------------------------------------------ countdown and extra time

void NewGameManager::timeStop() {
  // Setting timesUp is what halts the countdown; StoreBackBT and DisableTimeFreeze clear it to let
  // the clock run again.
  if (Timer* t = CurrentTimer()) t->timesUp = true;
}

void NewGameManager::StoreBackBT() {
  // Closing the shop resumes the countdown it stopped, never the one a won board stopped.
  if (Timer* t = CurrentTimer(); t && !WinUnderway()) t->timesUp = false;
  if (StorePopup) StorePopup->SetActive(false);
}

void NewGameManager::AddTimer() {
  if (topBar) topBar->SetActive(true);
  if (levelBar) levelBar->SetActive(true);
  if (levelFail) levelFail->SetActive(false);
  if (Timer* t = CurrentTimer()) t->AddTime(60);
}

// Turns touches off through the image alone, so the button keeps its look. Whatever turns a button
// off needs a path that turns it on again, or it stays dead for the rest of the level.
void NewGameManager::SetTouchable(GameObject* button, bool on) {
  if (!button) return;
  if (auto* img = button->GetComponent<Image>()) img->raycastTarget = on;
}

void NewGameManager::timeIncreaseByBar() {
  if (WinUnderway()) return;  // the board is won: a booster now would only spend its stock
  // With no stock left the press spends nothing and adds no time. The ad's callback puts one into
  // stock, and the player presses again to use it.
  if (GlobalValues::TotalTime() <= 0) {
    Log::Debug("timeIncreaseByBar");
    // The callback holds a Ref and tests it, because the ad may end after the scene and this
    // manager are gone.
    Ref<NewGameManager> self = this;
    if (AdsHandler* ads = AdsHandler::Find()) ads->ShowRewardedAdsBoth([self] {
        if (self) self->TotaltimeAdd();
      });
    return;
  }
  // Off until the minute has landed, so a quick second tap does not spend another one.
  SetTouchable(timerBtn.get(), false);
  GlobalValues::SetTotalTime(GlobalValues::TotalTime() - 1);
  if (totalTimerText) totalTimerText->text = StockLabel(GlobalValues::TotalTime());
  // With no label to fly, the minute is added at once and the button opens again within this call.
  if (!TextInstaniate || !Parent) {
    if (Timer* t = CurrentTimer()) t->totalTime += 60;
    SetTouchable(timerBtn.get(), true);
    return;
  }
  GameObject* fly = Instantiate(TextInstaniate.get(), Parent.get(), false);
  fly->SetActive(true);
  fly->transform().SetLocalPosition({0, 0, 0});
  // Scale 0 is where FlyTimeIn starts growing the label from.
  fly->transform().SetLocalScale({0, 0, 0});
  StartCoroutine(FlyTimeIn(fly));
}

// The "+60" grows, flies to the countdown and lands there as a minute more.
Routine NewGameManager::FlyTimeIn(GameObject* fly) {
  // The minute counts only on landing: 0.4 s of growing, 0.3 s of delay and 0.5 s of flight put it
  // about 1.2 s after the press.
  co_await tween::ScaleTo(fly, {1, 1, 1}, 0.4f).SetEase(Ease::Linear);
  Vec3 to = timerBG ? timerBG->transform().position() : fly->transform().position();
  co_await tween::MoveTo(fly, to, 0.5f).SetEase(Ease::InBack).SetDelay(0.3f);
  Destroy(fly);
  // The Timer is looked up on landing and not kept across the waits, so the minute goes to the
  // board that is current then.
  if (Timer* t = CurrentTimer()) t->totalTime += 60;
  SetTouchable(timerBtn.get(), true);
}

void NewGameManager::TotaltimeAdd() {
  GlobalValues::SetTotalTime(AddSaturated(GlobalValues::TotalTime(), 1));
  if (totalTimerText) totalTimerText->text = std::to_string(GlobalValues::TotalTime());
}

// The popup stays open and no time is added until the ad calls back into rewardDone.
void NewGameManager::showadsandtime() {
  Ref<NewGameManager> self = this;
  if (AdsHandler* ads = AdsHandler::Find()) ads->ShowRewardedAdsBoth([self] {
      if (self) self->rewardDone();
    });
}

void NewGameManager::rewardDone() {
  if (Timer* t = CurrentTimer()) t->AddTime(60);
  if (timeUpPop2) tween::RestartById(timeUpPop2.get(), "Out");
}

void NewGameManager::GetTime() {
  int stars = GlobalValues::TotalStars();
  if (CanBuyTime(stars)) {
    GlobalValues::SetTotalStars(stars - kTimeForStars);
    // The clock is set to 60, not raised by 60, so what was left on it is not added.
    if (TimeText)
      if (auto* t = TimeText->GetComponent<Timer>()) t->totalTime = 60;
    if (starstext) starstext->text = std::to_string(GlobalValues::TotalStars());
    if (timeUpPop2) tween::RestartById(timeUpPop2.get(), "Out");
    return;
  }
  GameObject* notice = notEnoughStars.get();
  if (!notice) return;
  // An earlier showing leaves the notice at scale 4.4; it goes back to 0 before it is activated,
  // so it grows in again.
  notice->transform().SetLocalScale({0, 0, 0});
  notice->SetActive(true);
  StartCoroutine(ShowNoticeAWhile(notice));
}

Routine NewGameManager::ShowNoticeAWhile(GameObject* notice) {
  co_await tween::ScaleTo(notice, {4.4f, 4.4f, 4.4f}, 0.5f).SetEase(Ease::Linear);
  // A second on the notice's own clock, so that it goes with the notice.
  TweenHandle shown = tween::FloatTo(notice, 0, 1, 1.0f, [](float) {});
  co_await shown;
  notice->SetActive(false);
}

// ------------------------------------------------------------------ boosters

void NewGameManager::OpenButton(GameObject* button) {
  // The two parts are separate: interactable makes the button accept presses, while ShowOpen
  // changes its face and stops the locked nudge.
  if (!button) return;
  if (auto* b = button->GetComponent<Button>()) b->interactable = true;
  if (auto* face = button->GetComponent<BoosterLock>()) face->ShowOpen();
}

// The Ref is taken by value, so the routine owns its copy through the wait and can tell afterwards
// whether the button still exists.
Routine NewGameManager::OpenButtonLater(Ref<GameObject> button, float delay) {
  co_await Wait(delay);
  if (button) OpenButton(button.get());
}

void NewGameManager::ButtonsEnabels() {
  // level is where the button unlocks and effect is its index in LockParticles; the marker is the
  // saved key that keeps it open on later levels.
  struct Entry {
    Ref<GameObject> button;
    const char* marker;
    int level;
    int effect;
  };
  const Entry entries[] = {{timerBtn, keys::timerBtn, 3, 0},
                           {timeFreezeBtn, keys::timeFreezeBtn, 9, 1},
                           {hammerBtn, keys::hammerBtn, 12, 2},
                           {shuffleButton, keys::shuffleButton, 6, 3}};
  int level = GlobalValues::CurrentLevel();
  for (auto& e : entries) {
    if (e.button)
      if (auto* face = e.button->GetComponent<BoosterLock>()) face->SetUnlockLevel(e.level);
    // Checked before the marker is written below. On the first visit to the unlock level the
    // button therefore stays shut until the delayed opening; on a retry of that level it is open
    // from the start.
    if (Prefs::HasKey(e.marker)) OpenButton(e.button.get());
    // Only the exact level unlocks. On level 7 the timer button (3) and the shuffle button (6) are
    // open because of the markers saved on those levels.
    if (level == e.level) {
      Prefs::SetInt(e.marker, 1);
      if (e.effect < int(LockParticles.size()) && LockParticles[size_t(e.effect)])
        LockParticles[size_t(e.effect)]->Play();
      // The two seconds let the burst play over the locked face before it changes.
      StartCoroutine(OpenButtonLater(e.button, 2.0f));
    }
  }
}

// Spends one freeze, shows both panels and pauses the clock for 8 seconds; DisableTimeFreeze then
// takes all of it back. With no stock the press only asks for an ad.
void NewGameManager::TimeFreeze() {
  if (WinUnderway()) return;  // the board is won: a booster now would only spend its stock
  if (GlobalValues::TotalTimeFreezes() <= 0) {
    Log::Debug("TimeFreeze");
    Ref<NewGameManager> self = this;
    if (AdsHandler* ads = AdsHandler::Find()) ads->ShowRewardedAdsBoth([self] {
        if (self) self->TotalFreezAdd();
      });
    return;
  }
  SetTouchable(timeFreezeBtn.get(), false);
  GlobalValues::SetTotalTimeFreezes(GlobalValues::TotalTimeFreezes() - 1);
  if (totalTimeFreezeText) totalTimeFreezeText->text = StockLabel(GlobalValues::TotalTimeFreezes());
  if (timeFreezePanel) timeFreezePanel->SetActive(true);
  if (timeFreezePanel2) timeFreezePanel2->SetActive(true);
  // _isPaused is kept apart from timesUp, so a freeze does not get mixed up with a clock that was
  // stopped or has run out.
  if (Timer* t = CurrentTimer()) t->_isPaused = true;
  StartCoroutine(DisableTimeFreeze(8));
}

Routine NewGameManager::DisableTimeFreeze(float delay) {
  co_await Wait(delay);
  if (timeFreezePanel) timeFreezePanel->SetActive(false);
  if (timeFreezePanel2) timeFreezePanel2->SetActive(false);
  SetTouchable(timeFreezeBtn.get(), true);
  if (Timer* t = CurrentTimer()) {
    // A freeze that ends after the win must not restart the countdown the win stopped, nor
    // the one the open shop holds (closing the shop restarts it).
    if (!WinUnderway() && !(StorePopup && StorePopup->activeInHierarchy())) t->timesUp = false;
    // The pause ends in any case; when a win or the open shop holds the clock, timesUp goes on
    // doing so.
    t->_isPaused = false;
  }
}

void NewGameManager::ShuffleItems() {
  if (WinUnderway()) return;  // the board is won: a booster now would only spend its stock
  if (GlobalValues::TotalShuffles() <= 0) {
    Log::Debug("ShuffleItems");
    Ref<NewGameManager> self = this;
    if (AdsHandler* ads = AdsHandler::Find()) ads->ShowRewardedAdsBoth([self] {
        if (self) self->TotalShuffleAdd();
      });
    return;
  }
  // Off until StartShuffling has finished, because a second run would move the same slots against
  // the tweens of the first.
  SetTouchable(shuffleButton.get(), false);
  GlobalValues::SetTotalShuffles(GlobalValues::TotalShuffles() - 1);
  if (totalRocketsText) totalRocketsText->text = StockLabel(GlobalValues::TotalShuffles());
  StartCoroutine(StartShuffling());
}

// Shakes the slots, reorders them as siblings, gathers them in the middle, exchanges their items
// there and sends them out to the places noted after the reorder. The slot list keeps its length
// and order after the first shuffle, so slots[i] and rest[i] belong together throughout.
Routine NewGameManager::StartShuffling() {
  // Refs, because a slot may be destroyed during one of the waits; the checks below then pass over
  // it without shifting the others.
  std::vector<Ref<ItemSlot>> slots;
  for (ItemSlot* s : FindObjectsOfType<ItemSlot>()) slots.push_back(s);
  int n = int(slots.size());
  // A Fisher-Yates shuffle from the end. The bound k + 1 is not drawn itself, so k = 3 picks from
  // 0 to 3 and a slot may stay where it is.
  for (int k = n - 1; k >= 1; --k) std::swap(slots[size_t(k)], slots[size_t(Random::Range(0, k + 1))]);
  for (auto& s : slots)
    if (s) tween::ShakePosition(s->gameObject(), 0.5f, {10, 10, 0}, 10, 90, false, false);
  co_await Wait(1.0);
  for (int i = 0; i < n; ++i)
    if (slots[size_t(i)]) slots[size_t(i)]->gameObject()->SetSiblingIndex(i);
  // The frame in between lets the new sibling order show in the positions before they are read as
  // resting places.
  co_await NextFrame();
  std::vector<Vec3> rest(static_cast<size_t>(n), Vec3{});
  for (int i = 0; i < n; ++i)
    if (slots[size_t(i)]) rest[size_t(i)] = slots[size_t(i)]->gameObject()->transform().localPosition();
  for (auto& s : slots)
    if (s) tween::MoveTo(s->gameObject(), {0, 0, 0}, 0.25f);
  // Longer than the 0.25 s gathering move, so the slots have met before their items change.
  co_await Wait(1.0);
  // Gathered in the middle, the items change slots unseen and fly out to new places.
  RedealItems(slots);
  // One slot leaves per frame, which spreads the start; the half second after the loop covers the
  // flight of the last one.
  for (int i = 0; i < n; ++i) {
    if (slots[size_t(i)]) tween::LocalMoveTo(slots[size_t(i)]->gameObject(), rest[size_t(i)], 0.5f);
    co_await NextFrame();
  }
  co_await Wait(0.5);
  // When the clock ran out during the deal, what it lined up clears once the player buys more
  // time, not behind the lost panel (a retry or Home ends this routine with the scene).
  auto lostPanelUp = [this] {
    // timesUp alone is not enough, as timeStop also sets it for a board that is won; the visible
    // lost panel is what tells a lost level.
    Timer* t = CurrentTimer();
    return t && t->timesUp && levelFail && levelFail->activeInHierarchy();
  };
  auto playOn = [lostPanelUp] { return !lostPanelUp(); };
  if (lostPanelUp()) co_await WaitUntil(playOn);
  // A deal can line up three of a kind; it clears as after a move.
  if (LevelHolder::Instance && !WinUnderway()) LevelHolder::Instance->CheckAllBoxLayers();
  SetTouchable(shuffleButton.get(), true);
}

void NewGameManager::RedealItems(const std::vector<Ref<ItemSlot>>& slots) {
  // Only items the player can reach move: not the greyed layers behind, not an item in the
  // player's hand, not one already clearing. Each lands where another one was, so every
  // kind keeps its count and every free slot stays free.
  GameObject* held = nullptr;
  if (EventSystem* es = EventSystem::current(); es && es->isPressed()) held = es->pointer().pointerDrag.get();
  struct Place {
    ItemSlot* slot;
    GameObject* item;
    int order;
  };
  std::vector<Place> places;
  for (auto& s : slots) {
    GameObject* item = s ? s->Item() : nullptr;
    auto* d = item ? item->GetComponent<Drag>() : nullptr;
    if (!d || !d->enabled() || d->_clearing || item == held) continue;
    auto* c = item->GetComponent<Canvas>();
    // The item's sorting order is noted as the depth of its place before anything moves; an item
    // without a Canvas counts as 0.
    places.push_back({s.get(), item, c ? c->sortingOrder : 0});
  }
  size_t n = places.size();
  // A single item has nowhere else to go. With none, n - 1 would wrap round to a huge index, as
  // size_t has no negative values.
  if (n < 2) return;
  // One cycle through all of them (Sattolo): every item moves, so with two kinds or more on
  // reach the board always looks different afterwards.
  std::vector<size_t> to(n);
  for (size_t i = 0; i < n; ++i) to[i] = i;
  // The bound k is not drawn, so no entry is swapped with itself. With three items and 0 drawn
  // both times, 0 1 2 becomes 2 1 0 and then 1 2 0: item 0 goes to place 1, item 1 to place 2 and
  // item 2 to place 0.
  for (size_t k = n - 1; k >= 1; --k) std::swap(to[k], to[size_t(Random::Range(0, int(k)))]);
  for (size_t i = 0; i < n; ++i) {
    // places is not changed by the loop, so slot and order still describe the board before the
    // deal, even for places already refilled.
    const Place& dest = places[to[i]];
    places[i].item->SetParent(dest.slot->gameObject(), false);
    // The depth of the slot's layer: a front layer draws its items above its own slots.
    if (auto* d = places[i].item->GetComponent<Drag>()) d->SetSortingOrder(dest.order);
  }
}

void NewGameManager::HammerItem() {
  if (WinUnderway()) return;  // the board is won: a booster now would only spend its stock
  if (GlobalValues::TotalHammers() <= 0) {
    Log::Debug("HammerAddd");
    Ref<NewGameManager> self = this;
    if (AdsHandler* ads = AdsHandler::Find()) ads->ShowRewardedAdsBoth([self] {
        if (self) self->TotalHammerAdd();
      });
    return;
  }
  // The hammer is paid for when it is picked up, not when it strikes. HammerAim sees the flag and
  // shows its hint; its Cancel clears the flag, returns the hammer through TotalHammerAdd and
  // makes the button touchable again.
  GlobalValues::HammerSelected = true;
  SetTouchable(hammerBtn.get(), false);
  GlobalValues::SetTotalHammers(GlobalValues::TotalHammers() - 1);
  if (totalHammersText) totalHammersText->text = StockLabel(GlobalValues::TotalHammers());
}

void NewGameManager::TotalFreezAdd() {
  // From a stock of 0 this gives 1, so the label changes from "Ad" to a number.
  GlobalValues::SetTotalTimeFreezes(AddSaturated(GlobalValues::TotalTimeFreezes(), 1));
  if (totalTimeFreezeText) totalTimeFreezeText->text = std::to_string(GlobalValues::TotalTimeFreezes());
}
void NewGameManager::TotalShuffleAdd() {
  GlobalValues::SetTotalShuffles(AddSaturated(GlobalValues::TotalShuffles(), 1));
  if (totalRocketsText) totalRocketsText->text = std::to_string(GlobalValues::TotalShuffles());
}
void NewGameManager::TotalHammerAdd() {
  GlobalValues::SetTotalHammers(AddSaturated(GlobalValues::TotalHammers(), 1));
  if (totalHammersText) totalHammersText->text = std::to_string(GlobalValues::TotalHammers());
}

// Smashes up to three items whose name equals the given one, in the order in which the slots are
// found.
void NewGameManager::DestroySpecificItem(std::string spriteName) {
  int removed = 0;
  for (ItemSlot* s : FindObjectsOfType<ItemSlot>()) {
    // Items already vanishing are spent; the hammer looks for three still in play.
    GameObject* item = s->ItemInPlay();
    // After the third hit the remaining slots are passed over: with five matching items three go
    // and two stay.
    if (!item || removed > 2) continue;
    auto* d = item->GetComponent<Drag>();
    if (d && d->ItemName() == spriteName) {
      DeactivateItemImage(s);
      ++removed;
    }
  }
}

void NewGameManager::DeactivateItemImage(ItemSlot* slot) {
  GameObject* item = slot ? slot->ItemInPlay() : nullptr;
  if (!item) return;
  // The slot is free and the item is marked as clearing at once, though its picture stays for the
  // jolt. RedealItems goes by this mark and leaves the item where it is.
  slot->isAvailable = true;
  if (auto* d = item->GetComponent<Drag>()) d->_clearing = true;
  StartCoroutine(SmashItem(item));
}

// The item jolts, pops in a burst and goes; then the board may be empty.
Routine NewGameManager::SmashItem(GameObject* item) {
  co_await tween::PunchScale(item, {0.3f, 0.3f, 0.3f}, 0.5f, 2, 1);
  if (GameObject* fx = Resources::Load("ParticlesItems")) {
    // The burst takes its position and parent from the item, so it has to be made before the item
    // is destroyed.
    GameObject* p = Instantiate(fx, item->transform().position(), item->parent());
    p->SetActive(true);
    if (auto* ps = p->GetComponent<ParticleSystem>()) ps->Play();
  }
  Destroy(item);
  // Each smashed item starts its own check, so a full hammer blow has the board checked three
  // times.
  StartCoroutine(CheckForLevelComplete());
}

Routine NewGameManager::CheckForLevelComplete() {
  // The pause lets the smashed items leave the board before it is examined.
  co_await Wait(1.0);
  if (LevelHolder::Instance) LevelHolder::Instance->CheckLevelComplete();
  if (LevelHolder::Instance) LevelHolder::Instance->CheckAllBoxLayers();
}

// ------------------------------------------------------------------ level end and exits

void NewGameManager::NextLevel() {
  // levelRetry is static and outlives the scene. Left true by an earlier Retry, it would make the
  // next level reuse the remembered board type.
  levelRetry = false;
  GlobalValues::SetCurrentLevel(AddSaturated(GlobalValues::CurrentLevel(), 1));
  Loading_New::RequestScene("Scenes/GamPlayNew");
}

void NewGameManager::Retry() {
  // In the reloaded scene this sends SelectingItemsRack to the type kept in retrySet1 and not to a
  // new draw.
  levelRetry = true;
  Loading_New::RequestScene("Scenes/GamPlayNew");
}

void NewGameManager::MainMenu() {
  if (GameManager::Instance) GameManager::Instance->showadds = true;
  Loading_New::RequestScene("Scenes/MainMenu");
}

// The delayed call names its method as text, so a rename of NextLevel has to reach this string
// too.
void NewGameManager::CollectLevelCompleteReward() { Invoke("NextLevel", 0.5f); }

// Feeds just the level's own tally and its label. Collectables::Count has already added the same
// stars to the stored total when it calls this.
void NewGameManager::AddEarnedStars(int n) {
  starsEarned = AddSaturated(starsEarned, n);
  if (earnedText) earnedText->text = "+" + std::to_string(starsEarned);
}

void NewGameManager::LevelComplete() {
  // From here on WinUnderway is true whatever the board says, and LevelFail returns without
  // opening its panel.
  levelCompleted = true;
  GlobalValues::ComboCount = 0;
  if (levelBar) levelBar->SetActive(false);
  // Written here as well, so a level without any stars shows "+" and its tally instead of the
  // scene's text.
  if (earnedText) earnedText->text = "+" + std::to_string(starsEarned);
  // Read before ShowPanel, which makes the panel active. A second call finds it already up and
  // does not replay the entrance.
  const bool shown = levelComplete && levelComplete->activeSelf();
  ShowPanel(levelComplete.get());
  // Out of the empty board: the panel grows in from its first frame and its shade with it.
  if (levelComplete && !shown)
    shade::FadeIn(levelComplete.get(), shade::GrowInNow(levelComplete->Find("Panel"), 0.35f));
}

void NewGameManager::LevelFail() {
  // A countdown that ends late cannot put the lost panel over the completed one.
  if (levelCompleted) return;
  ShowPanel(levelFail.get());
  // Stops the drain, so the combo does not run out with its sound behind the lost panel.
  if (ComboController::Instance) ComboController::Instance->StopCombo();
}

void NewGameManager::BeforeLevels(int i) {
  for (auto& t : AllText)
    if (t) t->SetActive(false);
  // Every text has been hidden by now, so an index outside the list, such as -1, just leaves them
  // all hidden.
  if (i >= 0 && i < int(AllText.size()) && AllText[size_t(i)]) {
    AllText[size_t(i)]->SetActive(true);
    tween::RestartById(AllText[size_t(i)].get(), "In");
  }
}

void NewGameManager::showInt() {
  if (AdsHandler* ads = AdsHandler::Find()) ads->ShowInterstitialAd();
}
void NewGameManager::loadInter() {
  if (AdsHandler* ads = AdsHandler::Find()) ads->LoadInterstitialAd();
}
void NewGameManager::PlayButonsAnimations() {
  if (SoundManager::Instance) SoundManager::Instance->ButtonClickSounds();
}
void NewGameManager::ShowPanel(GameObject* panel) {
  if (panel) panel->SetActive(true);
}

}  // namespace game
