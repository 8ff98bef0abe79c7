#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class TimmerScript;

// The level controller of a rack scene: fills the star and extra-time labels, rewards each
// cleared rack with three flying stars, a praise picture and a draining bar, counts the racks
// still to clear, and plays the win sequence that hands over to the win panel. It also
// sells more time and pays the multiplier arrow's reward.
class GamePlayHandler : public engine::Component {
  SP_COMPONENT(GamePlayHandler)
 public:
  static inline engine::Ref<GamePlayHandler> Instance;
  engine::Ref<engine::GameObject> WinningImage;
  engine::Ref<engine::GameObject> flag;
  engine::Ref<engine::GameObject> Title;
  std::vector<engine::Ref<engine::GameObject>> boxes;
  // Where each banner tile rests while the banner shows, and where it waits off screen
  // (anchored positions, index for index with boxes; scene data).
  std::vector<engine::Vec2> boxesIn, boxesOut;
  engine::Ref<engine::GameObject> prefab;
  engine::Ref<engine::GameObject> TextPrefabs;
  engine::Ref<engine::GameObject> RackParent;
  engine::Ref<engine::GameObject> Target;
  engine::Ref<engine::GameObject> parent;
  int wincount = 1;
  engine::Ref<engine::ParticleSystem> finalparticles;
  std::vector<std::shared_ptr<engine::Sprite>> TextImages;
  engine::Ref<engine::GameObject> StorePopup;
  engine::Ref<engine::Text> StarsText;
  engine::Ref<TimmerScript> TimeText;
  engine::Ref<engine::GameObject> timepopup2;
  engine::Ref<engine::GameObject> MagicBox;
  engine::Ref<engine::GameObject> MagicBoxInner;
  engine::Ref<engine::Text> BarStarsText;
  engine::Ref<engine::Text> timecounterText;
  engine::Ref<engine::GameObject> PlusBT;
  int StarsReward = 0;
  // The win panel's "+N" once the arrow's reward is paid: the notice shown then, its label.
  engine::Ref<engine::GameObject> paidNotice;
  engine::Ref<engine::Text> paidText;

  void Awake() override;
  void Start() override;

  void prefabInstantiate();
  void GameWins();
  void RackMoves();
  void GetTime();
  void timeIncreaseByBar();
  void ResumeGame();
  void timeRUn();
  void GetTimebyRewarded() {}
  void ShowInters();
  void StopArrow();
  // The multiplier of a segment ("2X" to "5X"), 0 for any other name.
  static int Multiplier(const std::string& segment);
  void GiveStars();

  bool barDraining() const { return isTweening; }

 private:
  engine::Routine delay();
  engine::Routine TextSelay();
  engine::Routine delaytime();
  engine::Routine delay2();
  void InnerFillAmount();
  void ShowStorePopup();
  engine::Routine BannerIn();
  void TilesArrived();

  bool isTweening = false;
  engine::TweenHandle _fill;
};

// Calls an operation on the scene's interstitial trigger when one is running; scenes
// without it skip the call.
void CallShowAd(const std::string& op);

}  // namespace game
