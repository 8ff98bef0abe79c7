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
  Image* badge = Img(canvas, "TimeFreezePanel2", ArtKit::Get("pill_blue"), {330, 90}, {0, -190}, {0.5f, 1});
  badge->raycastTarget = false;
  Img(badge->gameObject(), "Flake", ArtKit::Icon("snowflake", 60), {60, 60}, {-110, 0});
  Label(badge->gameObject(), "Text", "Frozen!", 44, kWhite, {220, 70}, {30, 0});
  badge->gameObject()->SetActive(false);
  gm->timeFreezePanel2 = badge->gameObject();
}

namespace {
GameObject* Dim(GameObject* panel) {
  Image* dim = Img(panel, "Dim", nullptr, {1080, 1920});
  dim->gameObject()->transform().Stretch();
  dim->color = kShade;
  return dim->gameObject();
}
Button* WideButton(GameObject* parent, const std::string& name, ArtKit::ButtonColor c, const std::string& label,
                   Vec2 pos, Component* target, const std::string& op, Vec2 size = {560, 130}) {
  Button* b = Btn(parent, name, ArtKit::Button(c, int(size.x), int(size.y)), size, pos, target, op);
  Label(b->gameObject(), "Label", label, 50, kWhite, {size.x - 60, size.y - 30}, {0, 6});
  return b;
}
}  // namespace

void MakeGameStore(GameObject* canvas, game::NewGameManager* gm, GameObject* topBar, Text* starsLabel) {
  // The in-game store: the countdown stops while it is open; the stock labels of the bottom
  // bar refresh with every bundle, which the store does only under this name.
  GameObject* popup = Stretched(canvas, "StoreGamePlay");
  Layer(popup, 75);
  Dim(popup);
  auto* store = popup->AddComponent<game::StorePurchasing>();
  Image* panel = Img(popup, "Panel", ArtKit::Panel(900, 1240), {900, 1240}, {0, 20});
  GameObject* p = panel->gameObject();
  Anim(p, {.id = "In",
           .type = TweenAnimationType::Scale,
           .end = {0.4f, 0.4f, 1},
           .duration = 0.3f,
           .ease = Ease::OutBack,
           .autoPlay = true,
           .isFrom = true});
  Img(p, "Ribbon", ArtKit::Get("banner_ribbon"), {800, 190}, {0, 560});
  Label(p, "Title", "Shop", 66, kWhite, {500, 90}, {0, 572});
  const ArtKit::ButtonColor colors[] = {ArtKit::ButtonColor::Blue, ArtKit::ButtonColor::Green,
                                        ArtKit::ButtonColor::Orange, ArtKit::ButtonColor::Purple};
  GameObject* content = Rect(p, "Content", {840, 960}, {0, -20});
  store->content = content;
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
  // The top bar's stars and the bottom bar's stock labels are the ones the store refreshes.
  store->StarText = starsLabel;
  store->HammerText = gm->totalHammersText;
  store->ShuffleText = gm->totalRocketsText;
  store->TimeFreezText = gm->totalTimeFreezeText;
  store->ClockText = gm->totalTimerText;
  Button* close = Btn(p, "CloseButton", ArtKit::RoundButton(ArtKit::ButtonColor::Red, 110), {110, 110}, {390, 560},
                      gm, "StoreBackBT");
  Img(close->gameObject(), "Icon", ArtKit::Icon("close", 60), {60, 60})->raycastTarget = false;
  // The offers slide down and back when the shop opens: they show only through this window of
  // the panel, under its ribbon.
  content->AddComponent<engine::RectMask>()->area = Rect(p, "OffersWindow", {880, 1090}, {0, -65});
  auto* toast = MakePurchaseToast(popup, starsLabel ? starsLabel->gameObject() : nullptr, -510, 80);
  for (int i = 0; i < 4; ++i)
    buys[size_t(i)]->onClick.AddBinding(
        toast, "Show", {std::to_string(kStoreBundles[i].stars), std::to_string(kStoreBundles[i].each)});
  popup->SetActive(false);
  gm->StorePopup = popup;
  // The cart on the top bar opens it and stops the countdown meanwhile.
  Button* cart = Btn(topBar, "StoreButton", ArtKit::RoundButton(ArtKit::ButtonColor::Green, 96), {96, 96}, {150, 0});
  Img(cart->gameObject(), "Icon", ArtKit::Icon("cart", 56), {56, 56})->raycastTarget = false;
  cart->onClick.AddBinding(gm, "timeStop");
  cart->onClick.AddListener([popup = Ref<GameObject>(popup)] {
    if (popup) popup->SetActive(true);
  });
}

void MakeLevelPanels(GameObject* canvas, game::NewGameManager* gm, Text* starsLabel) {
  (void)starsLabel;
  // Level won.
  GameObject* won = Stretched(canvas, "LevelComplete");
  Layer(won, 70);
  Dim(won);
  Image* panel = Img(won, "Panel", ArtKit::Panel(860, 860), {860, 860}, {0, 40});
  GameObject* p = panel->gameObject();
  Anim(p, {.id = "In",
           .type = TweenAnimationType::Scale,
           .end = {0.4f, 0.4f, 1},
           .duration = 0.35f,
           .ease = Ease::OutBack,
           .autoPlay = true,
           .isFrom = true});
  Img(p, "Ribbon", ArtKit::Get("banner_ribbon"), {800, 190}, {0, 400});
  Label(p, "Title", "Level Complete!", 60, kWhite, {620, 90}, {0, 412});
  Img(p, "Sunburst", ArtKit::Get("sunburst"), {520, 520}, {0, 90})->raycastTarget = false;
  for (int i = 0; i < 3; ++i)
    Img(p, "Star" + std::to_string(i), ArtKit::Get("star"), {150, 150}, {(i - 1) * 170.f, i == 1 ? 130.f : 90.f})
        ->raycastTarget = false;
  Label(p, "Well", "Shelves sorted!", 46, kInk, {700, 70}, {0, -20});
  // What this level paid, under the stars.
  GameObject* earned = Rect(p, "Earned", {400, 70}, {0, -95});
  Img(earned, "StarIcon", ArtKit::Get("star"), {64, 64}, {-60, 0})->raycastTarget = false;
  Text* earnedText = Label(earned, "EarnedText", "+0", 50, kInk, {200, 70}, {70, 0});
  earnedText->alignH = TextAlignH::Left;
  gm->earnedText = earnedText;
  Button* next =
      WideButton(p, "NextButton", ArtKit::ButtonColor::Green, "Next level", {0, -200}, gm, "CollectLevelCompleteReward");
  // Dark on the light green: white on it did not read.
  next->gameObject()->Find("Label")->GetComponent<Text>()->color = kInk;
  WideButton(p, "RetryButton", ArtKit::ButtonColor::Orange, "Replay", {-190, -340}, gm, "Retry", {340, 110});
  WideButton(p, "HomeButton", ArtKit::ButtonColor::Blue, "Menu", {190, -340}, gm, "MainMenu", {340, 110});
  won->SetActive(false);
  gm->levelComplete = won;

  // Level lost: the time-up pop-up; its child 5 is the not-enough-stars notice.
  GameObject* lost = Stretched(canvas, "LevelFail");
  Layer(lost, 70);
  Dim(lost);
  auto* glue = lost->AddComponent<TimeUpPanel>();
  Image* pop = Img(lost, "TimeUpPopup", ArtKit::Panel(860, 1000), {860, 1000}, {0, 40});
  GameObject* q = pop->gameObject();
  Label(q, "Title", "Time's up!", 72, kTitleEdge, {700, 100}, {0, 400});
  Label(q, "Ask", "Need a little more time?", 44, kInk, {740, 70}, {0, 300});
  Button* ad = WideButton(q, "AdButton", ArtKit::ButtonColor::Green, "+60s  watch an ad", {0, 160}, gm, "showadsandtime");
  (void)ad;
  Button* buy = WideButton(q, "StarsButton", ArtKit::ButtonColor::Orange, "+60s  for 800", {0, 10}, gm, "GetTime");
  Img(buy->gameObject(), "Star", ArtKit::Get("star"), {60, 60}, {230, 6})->raycastTarget = false;
  glue->offer = buy->GetComponent<Image>();
  GameObject* row = Rect(q, "Row", {700, 130}, {0, -250});
  WideButton(row, "RetryButton", ArtKit::ButtonColor::Blue, "Retry", {-175, 0}, gm, "Retry", {320, 120});
  WideButton(row, "HomeButton", ArtKit::ButtonColor::Grey, "Menu", {175, 0}, gm, "MainMenu", {320, 120});
  // Shown grown to 4.4 times this size: its 14 units of text come to about 60 on screen.
  Image* notice = Img(q, "NotEnoughStars", ArtKit::Get("pill_coral"), {160, 40}, {0, -390});
  Label(notice->gameObject(), "Text", "Not enough stars", 14, kWhite, {150, 30});
  notice->gameObject()->SetActive(false);
  gm->notEnoughStars = notice->gameObject();
  // The balance right under the offer it pays for, with its star.
  Text* stars = Label(q, "StarsText", "0", 44, kInk, {240, 60}, {40, -92});
  stars->alignH = TextAlignH::Left;
  Img(stars->gameObject(), "Star", ArtKit::Get("star"), {52, 52}, {-150, 0})->raycastTarget = false;
  gm->starstext = stars;
  Anim(q, {.id = "In",
           .type = TweenAnimationType::Scale,
           .end = {0.3f, 0.3f, 1},
           .duration = 0.35f,
           .ease = Ease::OutBack,
           .isFrom = true});
  auto* out = Anim(
      q, {.id = "Out", .type = TweenAnimationType::Scale, .end = {0, 0, 1}, .duration = 0.3f, .ease = Ease::InBack});
  out->onComplete.push_back(OpCall::Operation(glue, "AfterOut"));
  lost->SetActive(false);
  gm->levelFail = lost;
  gm->timeUpPop2 = q;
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
