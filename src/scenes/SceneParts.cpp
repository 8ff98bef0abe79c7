#include "scenes/SceneParts.h"

#include "assets/art/ArtKit.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "game/audio/MusicONOFF.h"
#include "game/gameplay/NewGameManager.h"
#include "game/gameplay/PauseMenu.h"
#include "game/gameplay/Timer.h"
#include "game/menus/PurchaseToast.h"
#include "game/menus/StorePurchasing.h"
#include "game/progress/GlobalValues.h"
#include "scenes/MenuParts.h"
#include "scenes/PanelFile.h"
#include "scenes/SceneKit.h"

namespace scenes {
using namespace engine;
using namespace kit;

SP_DEFINE_COMPONENT(SelfDestruct, Component)
void SelfDestruct::Reflect(TypeBuilder<SelfDestruct>& t) { t.Field("lifetime", &SelfDestruct::lifetime); }
void SelfDestruct::Start() { Destroy(gameObject(), lifetime); }

SP_DEFINE_COMPONENT(FollowActive, Component)
void FollowActive::Reflect(TypeBuilder<FollowActive>& t) { t.Field("follower", &FollowActive::follower); }
void FollowActive::OnEnable() {
  if (follower) follower->SetActive(true);
}
void FollowActive::OnDisable() {
  if (follower && !gameObject()->isDestroyed()) follower->SetActive(false);
}

namespace {
// The time-up pop-up's end: hide the panel and let the current board's countdown run on.
class TimeUpPanel : public Component {
  SP_COMPONENT(TimeUpPanel)
 public:
  void Start() override {
    // The stars-for-time trade refills the countdown of the board being played.
    if (auto* gm = game::NewGameManager::Instance.get()) gm->TimeText = gm->_currentLevel;
  }
  void OnEnable() override { ShowStars(); }
  // Stars still flying in when the clock ran out land while the offer is open (late in the
  // frame, after the tweens and routines that pay them).
  void LateUpdate() override { ShowStars(); }
  engine::Ref<Image> offer;  // the stars-for-time button, greyed while the stars fall short
  // The stars on offer for the trade, as many as the player has now.
  void ShowStars() {
    auto* gm = game::NewGameManager::Instance.get();
    if (!gm || !gm->starstext) return;
    int owned = game::GlobalValues::TotalStars();
    std::string text = std::to_string(owned);
    if (gm->starstext->text != text) gm->starstext->text = std::move(text);
    if (offer) offer->color = game::NewGameManager::CanBuyTime(owned) ? kWhite : kOfferGreyed;
  }
  void AfterOut() {
    auto* gm = game::NewGameManager::Instance.get();
    if (!gm) return;
    if (gm->levelFail) gm->levelFail->SetActive(false);
    if (gm->topBar) gm->topBar->SetActive(true);
    if (gm->levelBar) gm->levelBar->SetActive(true);
    if (auto* t = gm->CurrentTimer(); t && t->totalTime > 0) t->ResumeTimer();
  }
};
}  // namespace
SP_DEFINE_COMPONENT(TimeUpPanel, Component)
void TimeUpPanel::Reflect(TypeBuilder<TimeUpPanel>& t) {
  t.Field("offer", &TimeUpPanel::offer).Op("AfterOut", &TimeUpPanel::AfterOut);
}

void RegisterPartTypes() {
  SelfDestruct::StaticType();
  FollowActive::StaticType();
  TimeUpPanel::StaticType();
}

std::vector<std::shared_ptr<Sprite>> RemarkPictures() {
  std::vector<std::shared_ptr<Sprite>> pics;
  for (const char* n : {"praise_great", "praise_super", "praise_awesome", "praise_amazing", "praise_perfect"})
    if (auto s = ArtKit::Get(n)) pics.push_back(s);
  return pics;
}

ParticleSystem* MakeBurst(GameObject* parent, const std::string& name, const BurstPreset& preset) {
  const float size = preset.size;
  const int count = preset.count;
  const Color color = preset.color;
  GameObject* g = Rect(parent, name, {10, 10});
  if (parent->childCount() > 1) g->SetSiblingIndex(0);
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->burstCount = count;
  ps->duration = 0.8f;
  ps->lifetimeMin = 0.4f;
  ps->lifetimeMax = 0.8f;
  ps->speedMin = size * 3;
  ps->speedMax = size * 9;
  ps->gravity = {0, -size * 14};
  ps->startSize = size * 0.45f;
  ps->endSize = size * 0.1f;
  ps->startColor = color;
  ps->endColor = Color(color.r, color.g, color.b, 0);
  ps->sprite = ArtKit::Get("sparkle");
  ps->sortingOrder = 80;
  return ps;
}

ParticleSystem* MakeConfetti(GameObject* parent) {
  GameObject* g = Rect(parent, "FinalParticles", {10, 10}, {0, 1000});
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->burstCount = 90;
  ps->duration = 2;
  ps->lifetimeMin = 1.6f;
  ps->lifetimeMax = 2.6f;
  ps->speedMin = 150;
  ps->speedMax = 650;
  ps->direction = -90;
  ps->spread = 150;
  ps->shapeRadius = 420;
  ps->gravity = {0, -420};
  ps->startSize = 30;
  ps->endSize = 22;
  ps->startColor = Color::RGB8(255, 140, 170);
  ps->endColor = Color::RGB8(120, 200, 255, 0);
  ps->sprite = ArtKit::Get("confetti");
  ps->sortingOrder = 90;
  return ps;
}

void RegisterItemParticles() {
  Resources::Register("ParticlesItems", [] {
    // Made for a local scale of 100 under a board: a unit here is a hundred canvas units.
    GameObject* g = GameObject::CreateUI("ParticlesItems");
    g->transform().sizeDelta = {0.1f, 0.1f};
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->burstCount = 16;
    ps->duration = 0.6f;
    ps->lifetimeMin = 0.35f;
    ps->lifetimeMax = 0.7f;
    ps->speedMin = 1.5f;
    ps->speedMax = 5;
    ps->gravity = {0, -8};
    ps->startSize = 0.34f;
    ps->endSize = 0.06f;
    ps->startColor = Color::RGB8(255, 230, 120);
    ps->endColor = Color::RGB8(255, 150, 80, 0);
    ps->sprite = ArtKit::Get("sparkle");
    ps->sortingOrder = 50;
    g->AddComponent<SelfDestruct>()->lifetime = 1.2f;
    return g;
  });
}

void AddCompletionPulse(GameObject* board) {
  auto clip = std::make_shared<AnimClip>();
  clip->name = "Complete";
  clip->length = 0.6f;
  AnimTrack scale;
  scale.property = AnimProperty::LocalScale;
  scale.keys = {AnimKey::At(0, Vec3{1, 1, 1}), AnimKey::At(0.2f, Vec3{1.04f, 1.04f, 1}),
                AnimKey::At(0.4f, Vec3{0.98f, 0.98f, 1}), AnimKey::At(0.6f, Vec3{1, 1, 1})};
  clip->tracks.push_back(scale);
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddState("Complete", clip);
  auto* a = board->AddComponent<Animator>();
  a->controller = ctl;
}

void MakeFreezeOverlays(GameObject* canvas, game::NewGameManager* gm) {
  Image* ice = Img(canvas, "TimeFreezePanel", ArtKit::Get("freeze_overlay"), {1080, 1920});
  ice->gameObject()->transform().Stretch();
  ice->raycastTarget = false;
  ice->gameObject()->SetActive(false);
  gm->timeFreezePanel = ice->gameObject();
  // Under the top bar's right end, clear of its stars and cart and of the combo meter's words.
  Image* badge = Img(canvas, "TimeFreezePanel2", ArtKit::Get("pill_blue"), {300, 70}, {350, -kBannerStrip - 134}, {0.5f, 1});
  badge->raycastTarget = false;
  Img(badge->gameObject(), "Flake", ArtKit::Icon("snowflake", 60), {60, 60}, {-110, 0});
  Label(badge->gameObject(), "Text", "Frozen!", 44, kWhite, {220, 70}, {30, 0});
  badge->gameObject()->SetActive(false);
  gm->timeFreezePanel2 = badge->gameObject();
}

void MakeGameStore(GameObject* canvas, game::NewGameManager* gm, Text* starsLabel) {
  // The in-game store (data/panels/shop.json): the countdown stops while it is open; the stock
  // labels of the bottom bar refresh with every bundle, which the store does only under this
  // name. The bundle cards come from the bundle table, which the menu's store page shares.
  LoadPanel("shop", canvas, {{"managers", gm->gameObject()}});
  GameObject* popup = canvas->Find("StoreGamePlay");
  GameObject* content = canvas->Find("StoreGamePlay/Panel/Content");
  auto* store = popup ? popup->GetComponent<game::StorePurchasing>() : nullptr;
  if (!content || !store) return;
  const ArtKit::ButtonColor colors[] = {ArtKit::ButtonColor::Blue, ArtKit::ButtonColor::Green,
                                        ArtKit::ButtonColor::Orange, ArtKit::ButtonColor::Purple};
  std::vector<Button*> buys;
  for (int i = 0; i < 4; ++i) {
    const StoreBundle& o = kStoreBundles[i];
    GameObject* card = Img(content, "Bundle" + std::to_string(i), ArtKit::Get("tile"), {820, 210},
                           {0, 345 - i * 230.f})->gameObject();
    Text* n = Label(card, "Name", o.name, 42, kInk, {460, 60}, {-150, 50});
    n->alignH = TextAlignH::Left;
    Img(card, "Star", ArtKit::Get("star"), {60, 60}, {-340, -35})->raycastTarget = false;
    Label(card, "Stars", "+" + std::to_string(o.stars) + "   boosters x" + std::to_string(o.each), 34, kInk,
          {420, 50}, {-80, -35})->alignH = TextAlignH::Left;
    // The bundles cost nothing: the button says so.
    Button* buy = Btn(card, "Buy", ArtKit::Button(colors[i], 200, 110), {200, 110}, {280, 0}, store, o.op);
    Label(buy->gameObject(), "Label", "Free", 46, kWhite, {160, 70}, {0, 6});
    buys.push_back(buy);
  }
  auto* toast = MakePurchaseToast(popup, starsLabel ? starsLabel->gameObject() : nullptr, -510, 80);
  for (int i = 0; i < 4; ++i)
    buys[size_t(i)]->onClick.AddBinding(
        toast, "Show", {std::to_string(kStoreBundles[i].stars), std::to_string(kStoreBundles[i].each)});
  gm->StorePopup = popup;
  // The cart on the top bar opens it, after stopping the countdown.
  if (GameObject* cart = canvas->Find("TopBar/StoreButton"))
    cart->GetComponent<Button>()->onClick.AddListener([popup = Ref<GameObject>(popup)] {
      if (popup) popup->SetActive(true);
    });
}

void MakeLevelPanels(GameObject* canvas, game::NewGameManager* gm) {
  // Level won (data/panels/won.json) and lost: the time-up pop-up (lost.json).
  const SceneAnchors anchors{{"managers", gm->gameObject()}};
  LoadPanel("won", canvas, anchors);
  LoadPanel("lost", canvas, anchors);
  auto text = [canvas](const char* path) {
    GameObject* g = canvas->Find(path);
    return g ? g->GetComponent<Text>() : nullptr;
  };
  gm->earnedText = text("LevelComplete/Panel/Earned/EarnedText");
  gm->levelComplete = canvas->Find("LevelComplete");
  gm->notEnoughStars = canvas->Find("LevelFail/TimeUpPopup/NotEnoughStars");
  gm->starstext = text("LevelFail/TimeUpPopup/StarsText");
  gm->levelFail = canvas->Find("LevelFail");
  gm->timeUpPop2 = canvas->Find("LevelFail/TimeUpPopup");
}

void MakePausePanel(GameObject* canvas, GameObject* managers) {
  auto* pause = managers->AddComponent<game::PauseMenu>();
  LoadPanel("pause", canvas, {{"managers", managers}});
  pause->panel = canvas->Find("PausePanel");

  // The back key closes the shop first, then the pause panel, and otherwise pauses.
  auto* back = managers->AddComponent<BackKey>();
  for (const char* path : {"StoreGamePlay/Panel/CloseButton", "PausePanel/Panel/ResumeButton", "TopBar/PauseButton"})
    if (GameObject* g = canvas->Find(path)) back->buttons.push_back(g->GetComponent<Button>());
}

}  // namespace scenes
