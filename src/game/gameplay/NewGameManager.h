#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/board/BoardEvents.h"
#include "game/levels/KeptLevel.h"

namespace engine {
class Text;
class Image;
class CanvasScaler;
class Canvas;
class ParticleSystem;
}  // namespace engine

namespace game {

class LevelGenerator;
class LevelHolder;
class Timer;
class ItemSlot;

// The manager of the gameplay scene: HUD, board choice, countdown operations, boosters,
// level end and the ways out. It hears the board's news as its BoardListener.
class NewGameManager : public engine::Component, public BoardListener {
  SP_COMPONENT(NewGameManager)
 public:
  using CurrentLevelState = game::CurrentLevelState;

  // Kept across scene loads: what a retry needs (held with the levels, which the board reads).
  static inline engine::Ref<NewGameManager> Instance;
  static inline bool& levelRetry = KeptLevel::levelRetry;
  static CurrentLevelState& retrySet1() { return KeptLevel::Front(); }
  static CurrentLevelState& retrySet2() { return KeptLevel::Back(); }

  engine::Ref<engine::Text> currentLevelTxt;
  engine::Ref<engine::CanvasScaler> gamePlayCanvas;
  engine::Ref<engine::Canvas> uiCanvas;
  engine::Ref<engine::GameObject> levelComplete;
  engine::Ref<engine::GameObject> levelFail;
  engine::Ref<LevelGenerator> levelGenerator;
  std::vector<std::shared_ptr<engine::Sprite>> itemsIcons;
  std::vector<engine::Ref<LevelHolder>> levelHolders;
  std::vector<engine::Ref<LevelHolder>> easyLevels;
  bool levelCompleted = false;
  engine::Ref<engine::GameObject> topBar;
  engine::Ref<engine::GameObject> levelBar;
  engine::Ref<LevelHolder> playLevel;
  engine::Ref<engine::GameObject> remarksImage;
  std::vector<std::shared_ptr<engine::Sprite>> remarkSprites;
  engine::Ref<engine::GameObject> timeFreezeBtn;
  engine::Ref<engine::GameObject> timeFreezePanel;
  engine::Ref<engine::GameObject> timeFreezePanel2;
  engine::Ref<engine::Text> totalTimeFreezeText;
  engine::Ref<engine::GameObject> timerBtn;
  engine::Ref<engine::Text> totalTimerText;
  engine::Ref<engine::GameObject> shuffleButton;
  engine::Ref<engine::Text> totalRocketsText;
  engine::Ref<engine::GameObject> hammerBtn;
  engine::Ref<engine::Text> totalHammersText;
  engine::Ref<engine::GameObject> _currentLevel;
  engine::Ref<engine::GameObject> StorePopup;
  engine::Ref<engine::GameObject> TimeText;
  engine::Ref<engine::GameObject> TextInstaniate;
  engine::Ref<engine::GameObject> timerBG;
  engine::Ref<engine::GameObject> Parent;
  engine::Ref<engine::GameObject> timeUpPop2;
  engine::Ref<engine::Text> starstext;
  engine::Ref<engine::GameObject> notEnoughStars;  // the time-up offer's note when 800 stars fall short
  std::vector<engine::Ref<engine::GameObject>> AllText;
  engine::Ref<engine::GameObject> WinningImage;
  engine::Ref<engine::GameObject> flag;
  engine::Ref<engine::GameObject> Title;
  std::vector<engine::Ref<engine::GameObject>> boxes;
  // Where each banner tile rests while the banner shows, and where it waits off screen
  // (anchored positions, index for index with boxes; scene data).
  std::vector<engine::Vec2> boxesIn, boxesOut;
  // The won panel's "+N": the stars the star piles paid during this level.
  engine::Ref<engine::Text> earnedText;
  int starsEarned = 0;
  engine::Ref<engine::ParticleSystem> finalparticles;
  std::vector<engine::Ref<engine::ParticleSystem>> LockParticles;
  engine::Ref<engine::GameObject> BottomBar;
  engine::Ref<engine::GameObject> BottomBarBanner;
  engine::Ref<engine::GameObject> TimerObject;

  void Awake() override;

  void OnSmashRequested(const std::string& kind) override;
  // The combo counts on, a pile of stars for it lands on the shelf and a remark pops up.
  void OnTripleCleared(engine::Vec3 at, engine::GameObject* shelf) override;
  void OnBoardEmptied() override;
  void OnWinBegins() override;
  void OnBoxesFlownAway() override;
  std::shared_ptr<engine::Sprite> ItemPicture(int kind) const override;
  void Start() override;
  // A star pile paid n stars.
  void AddEarnedStars(int n);

  // start-up and board choice
  void SettingUI();
  void SelectingItemsRack();
  void ActivateLevelOfType(LevelType levelType);
  Timer* CurrentTimer() const;
  // True from the moment the board is found empty: boosters and the countdown stay still.
  bool WinUnderway() const;

  // countdown and extra time
  void timeStop();
  void StoreBackBT();
  void AddTimer();
  void timeIncreaseByBar();
  void TotaltimeAdd();
  void showadsandtime();
  void rewardDone();
  // Sixty seconds more for this many stars, from the time-up pop-up; the trade needs more
  // than the price in hand.
  static constexpr int kTimeForStars = 800;
  static bool CanBuyTime(int stars) { return stars > kTimeForStars; }
  void GetTime();

  // boosters
  void ButtonsEnabels();
  void TimeFreeze();
  void ShuffleItems();
  void HammerItem();
  void TotalFreezAdd();
  void TotalShuffleAdd();
  void TotalHammerAdd();
  void DestroySpecificItem(std::string spriteName);
  void DeactivateItemImage(ItemSlot* slot);
  engine::Routine FlyTimeIn(engine::GameObject* fly);
  engine::Routine ShowNoticeAWhile(engine::GameObject* notice);
  engine::Routine SmashItem(engine::GameObject* item);
  engine::Routine DisableTimeFreeze(float delay);
  engine::Routine StartShuffling();
  // Moves the items within reach of the player into one another's slots.
  void RedealItems(const std::vector<engine::Ref<ItemSlot>>& slots);
  engine::Routine CheckForLevelComplete();
  engine::Routine OpenButtonLater(engine::Ref<engine::GameObject> button, float delay);
  engine::Routine PlayWinBanner();

  // level end and exits
  void NextLevel();
  void Retry();
  void MainMenu();
  void CollectLevelCompleteReward();
  void LevelComplete();
  void LevelFail();
  void BeforeLevels(int i);
  void showInt();
  void loadInter();
  void PlayButonsAnimations();

 private:
  bool WinTilesReady() const;
  void ShowPanel(engine::GameObject* panel);
  static void SetTouchable(engine::GameObject* button, bool on);
  static void OpenButton(engine::GameObject* button);
  static std::string StockLabel(int stock);
};

}  // namespace game
