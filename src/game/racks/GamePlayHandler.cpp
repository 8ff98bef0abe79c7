#include "game/racks/GamePlayHandler.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsHandler.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/WinTiles.h"
#include "game/progress/GlobalValues.h"
#include "game/racks/CoinsRewarded.h"
#include "game/racks/PrefabStars.h"
#include "game/racks/RackLayers.h"
#include "game/racks/RackManager.h"
#include "game/racks/RackManager2.h"
#include "game/racks/TimmerScript.h"
#include "game/racks/WinPanel.h"

namespace game {
using namespace engine;

namespace {
// The effects sound manager's looping outputs: the win loop and the star loop.
AudioSource* WinLoop() { return SoundManager::Instance ? SoundManager::Instance->winLoop.get() : nullptr; }
AudioSource* StarLoop() { return SoundManager::Instance ? SoundManager::Instance->starLoop.get() : nullptr; }
void Tool(ToolSound i) {
  if (SoundManager::Instance) SoundManager::Instance->PlayToolSounds(i);
}
Animator* AnimatorOf(GameObject* go) { return go ? go->GetComponent<Animator>() : nullptr; }
}  // namespace

void CallShowAd(const std::string& op) {
  for (Component* c : World::Current().AllComponents())
    if (c && !c->isDestroyed() && c->gameObject()->activeInHierarchy() && c->GetType().IsA("showAD")) {
      c->CallOp(op);
      return;
    }
}

SP_DEFINE_COMPONENT(GamePlayHandler, Component)
void GamePlayHandler::Reflect(TypeBuilder<GamePlayHandler>& t) {
  using G = GamePlayHandler;
  t.Static("Instance", &G::Instance)
      .Field("WinningImage", &G::WinningImage)
      .Field("flag", &G::flag)
      .Field("Title", &G::Title)
      .Field("boxes", &G::boxes)
      .Field("boxesIn", &G::boxesIn)
      .Field("boxesOut", &G::boxesOut)
      .Field("prefab", &G::prefab)
      .Field("TextPrefabs", &G::TextPrefabs)
      .Field("RackParent", &G::RackParent)
      .Field("Target", &G::Target)
      .Field("parent", &G::parent)
      .Field("wincount", &G::wincount)
      .Field("finalparticles", &G::finalparticles)
      .Field("TextImages", &G::TextImages)
      .Field("StorePopup", &G::StorePopup)
      .Field("StarsText", &G::StarsText)
      .Field("TimeText", &G::TimeText)
      .Field("timepopup2", &G::timepopup2)
      .Field("MagicBox", &G::MagicBox)
      .Field("MagicBoxInner", &G::MagicBoxInner)
      .Field("isTweening", &G::isTweening)
      .Field("BarStarsText", &G::BarStarsText)
      .Field("timecounterText", &G::timecounterText)
      .Field("PlusBT", &G::PlusBT)
      .Field("StarsReward", &G::StarsReward)
      .Field("paidNotice", &G::paidNotice)
      .Field("paidText", &G::paidText);
  t.Op("prefabInstantiate", &G::prefabInstantiate)
      .Op("GameWins", &G::GameWins)
      .Op("RackMoves", &G::RackMoves)
      .Op("GetTime", &G::GetTime)
      .Op("timeIncreaseByBar", &G::timeIncreaseByBar)
      .Op("ResumeGame", &G::ResumeGame)
      .Op("timeRUn", &G::timeRUn)
      .Op("GetTimebyRewarded", &G::GetTimebyRewarded)
      .Op("ShowInters", &G::ShowInters)
      .Op("StopArrow", &G::StopArrow)
      .Op("GiveStars", &G::GiveStars)
      .Op("InnerFillAmount", &G::InnerFillAmount)
      .Op("ShowStorePopup", &G::ShowStorePopup);
}

void GamePlayHandler::Awake() { Instance = this; }

void GamePlayHandler::Start() {
  CallShowAd("loadInter");
  if (Prefs::HasKey(GlobalValues::kTotalStars) && BarStarsText)
    BarStarsText->text = std::to_string(Prefs::GetInt(GlobalValues::kTotalStars));
  if (Prefs::HasKey(keys::Timebottom)) {
    int stock = Prefs::GetInt(keys::Timebottom);
    // A negative stock (a damaged or hand-edited store) is an empty one.
    if (stock > 0) {
      if (PlusBT) PlusBT->SetActive(false);
      if (timecounterText) timecounterText->text = std::to_string(stock);
    } else {
      if (PlusBT) PlusBT->SetActive(true);
      if (timecounterText) {
        // The button counts down from this label: a negative stock must not leave it a number to spend.
        if (stock < 0) timecounterText->text = "0";
        timecounterText->gameObject()->SetActive(false);
      }
    }
  }
}

void GamePlayHandler::prefabInstantiate() {
  StartCoroutine(delay());
  StartCoroutine(TextSelay());
}

Routine GamePlayHandler::delay() {
  Tool(ToolSound::TripleClear);
  InnerFillAmount();
  // The rack being rewarded may be reported again before this burst ends; keep this one's.
  Ref<GameObject> rack = parent;
  for (int i = 0; i < 3; ++i) {
    if (prefab && rack) {
      // Made under the rack straight away: a copy at the root would lay its own canvas out as
      // a full-screen one.
      GameObject* star = Instantiate(prefab.get(), rack->transform().position(), rack.get());
      if (auto* ps = star->GetComponent<PrefabStars>()) {
        ps->target = Target;
        ps->label = BarStarsText;
      }
      star->SetParent(rack.get(), true);
      star->transform().SetLocalScale({1, 1, 1});
      star->SetActive(true);
      if (AudioSource* loop = StarLoop(); loop && !loop->isPlaying()) {
        loop->loop = true;
        loop->Play();
      }
    }
    co_await Wait(0.1);
  }
  if (rack) {
    if (auto* r = rack->GetComponent<RackManager>())
      r->onetime = true;
    else if (auto* r2 = rack->GetComponent<RackManager2>())
      r2->onetime = true;
  }
  wincount -= 1;
  if (wincount == 0) {
    // Won: the clock stops now, not when the win sequence reaches its stop, so it cannot run
    // out over the win; an offer of more time that came up while the last rack cleared goes.
    if (TimmerScript* timer = TimeText.get()) {
      timer->TimeUp = false;
      if (timer->timepopup) timer->timepopup->SetActive(false);
    }
    co_await Wait(0.5);
    GameWins();
  }
  if (AudioSource* loop = StarLoop()) loop->loop = false;
}

Routine GamePlayHandler::TextSelay() {
  Ref<GameObject> rack = parent;
  co_await Wait(0.1);
  if (!TextPrefabs || !rack) co_return;
  Ref<GameObject> praise = Instantiate(TextPrefabs.get(), rack->transform().position(), rack.get());
  if (auto* img = praise->GetComponent<Image>(); img && !TextImages.empty()) {
    img->sprite = TextImages[size_t(Random::Range(0, int(TextImages.size())))];
    img->SetNativeSize();
  }
  praise->SetParent(rack.get(), true);
  praise->transform().SetLocalScale({0, 0, 0});
  praise->transform().SetLocalPosition({0, 0, 0});
  praise->SetActive(true);
  co_await Wait(1);
  if (praise) Destroy(praise.get());
}

void GamePlayHandler::InnerFillAmount() {
  if (isTweening) _fill.Kill(false);
  auto* img = MagicBoxInner ? MagicBoxInner->GetComponent<Image>() : nullptr;
  if (MagicBox) MagicBox->SetActive(true);
  if (!img) return;
  img->fillAmount = 1;
  Ref<GamePlayHandler> self(this);
  Ref<Image> bar(img);
  _fill = tween::To(img, &Image::fillAmount, 0.f, 4.f).SetEase(Ease::Linear).OnComplete([self, bar] {
    if (bar) bar->fillAmount = 1;
    if (!self) return;
    if (self->MagicBox) self->MagicBox->SetActive(false);
    self->isTweening = false;
  });
  isTweening = true;
}

void GamePlayHandler::GameWins() {
  if (WinningImage) WinningImage->SetActive(true);
  Tool(ToolSound::LevelComplete);
  StartCoroutine(BannerIn());
}

namespace {
bool TilesReady(const GamePlayHandler& h) {
  return h.boxes.size() >= 4 && h.boxesIn.size() >= 4 && h.boxesOut.size() >= 4;
}
}  // namespace

Routine GamePlayHandler::BannerIn() {
  if (flag) co_await tween::ScaleTo(flag.get(), {1, 1, 1}, 0.2f).SetEase(Ease::OutBack);
  if (Title) co_await tween::ScaleTo(Title.get(), {1, 1, 1}, 0.2f).SetEase(Ease::OutBack);
  if (TilesReady(*this)) co_await SlideWinTiles(boxes, boxesIn, 0.05f);
  TilesArrived();
}

void GamePlayHandler::TilesArrived() {
  Tool(ToolSound::WinStep);
  for (auto& b : boxes)
    if (GameObject* burst = b ? b->Find("Burst") : nullptr)
      if (auto* p = burst->GetComponent<ParticleSystem>()) p->Play();
  if (TimeText) TimeText->TimeUp = false;
  if (Animator* a = AnimatorOf(RackParent.get())) a->SetEnabled(true);
  StartCoroutine(delaytime());
}

Routine GamePlayHandler::delaytime() {
  co_await Wait(0.5);
  if (Animator* a = AnimatorOf(RackParent.get())) a->SetEnabled(false);
  co_await Wait(2);
  if (TilesReady(*this)) co_await SlideWinTiles(boxes, boxesOut, 0);
  if (Title) co_await tween::ScaleTo(Title.get(), {0, 0, 0}, 0.1f).SetEase(Ease::OutBack);
  if (flag) co_await tween::ScaleTo(flag.get(), {0, 0, 0}, 0.1f).SetEase(Ease::OutBack);
  if (WinningImage) WinningImage->SetActive(false);
  if (finalparticles) finalparticles->Play();
  StartCoroutine(delay2());
}

void GamePlayHandler::RackMoves() { StartCoroutine(delay2()); }

Routine GamePlayHandler::delay2() {
  co_await Wait(0.5);
  if (AudioSource* loop = WinLoop()) {
    loop->loop = true;
    loop->Play();
  }
  if (Animator* a = AnimatorOf(RackParent.get())) {
    a->SetEnabled(true);
    a->SetBool("Second", true);
  }
}

void GamePlayHandler::ShowStorePopup() {
  if (StorePopup) StorePopup->SetActive(true);
}

void GamePlayHandler::GetTime() {
  int stars = 0;
  if (!StarsText || !ParseDecimal(StarsText->text, stars)) {
    Log::Debug("StarsText does not contain a valid integer.");
    return;
  }
  // The label shows the stored stars as they were when the offer opened; stars that landed
  // since are the player's too, so the price comes off the stored total (the time is never
  // free, and never costs more than 800).
  const int stored = GlobalValues::TotalStars();
  if (stars < 800 || stored < 800) {
    ShowStorePopup();
    return;
  }
  stars = stored - 800;
  if (TimeText) TimeText->totalTime = 60;
  StarsText->text = std::to_string(stars);
  GlobalValues::SetTotalStars(stars);
  engine::Prefs::Save();
  if (BarStarsText) BarStarsText->text = std::to_string(stars);
  if (timepopup2) tween::RestartById(timepopup2.get(), "Out");
  Invoke("ResumeGame", 1);
}

void GamePlayHandler::timeIncreaseByBar() {
  int n = 0;
  if (!timecounterText || !ParseDecimal(timecounterText->text, n)) return;
  if (n > 0) {
    if (TimeText) TimeText->totalTime += 60;
    n -= 1;
    timecounterText->text = std::to_string(n);
    Prefs::SetInt(keys::Timebottom, n);
    Prefs::Save();
    if (n == 0) {
      timecounterText->gameObject()->SetActive(false);
      if (PlusBT) PlusBT->SetActive(true);
    }
  } else {
    ShowStorePopup();
    if (TimeText) TimeText->TimeUp = false;
  }
}

// Both run as delayed calls after time was bought or used; the moment between may bring the
// store up (the extra-time button with no stock): the countdown waits behind it, and closing
// the store lets it run.
void GamePlayHandler::ResumeGame() {
  if (StorePopup && StorePopup->activeInHierarchy()) return;
  if (TimeText) TimeText->TimeUp = true;
}
void GamePlayHandler::timeRUn() { ResumeGame(); }
void GamePlayHandler::ShowInters() { CallShowAd("showInt"); }

void GamePlayHandler::StopArrow() {
  CoinsRewarded* arrow = CoinsRewarded::instance.get();
  if (arrow) arrow->StopSwing();
  // The segment and its base come from trigger contacts, which this frame has not yet
  // brought up to the arrow's last move: what the player stopped it over is what is drawn,
  // so the contacts catch up first (the frame's own step then finds nothing new).
  World::Current().Get<Physics2D>().Step();
  int base = 0;
  if (!arrow || !arrow->rewardedText || !ParseDecimal(arrow->rewardedText->text, base)) return;
  const std::string name = WinPanel::instance ? WinPanel::instance->Name : std::string();
  if (int m = Multiplier(name)) StarsReward = MulSaturated(base, m);
  if (AdsHandler* ads = AdsHandler::Find()) {
    Ref<GamePlayHandler> self(this);
    ads->ShowRewardedAdsBoth([self] {
      if (self) self->GiveStars();
    });
  }
}

int GamePlayHandler::Multiplier(const std::string& segment) {
  if (segment == "2X") return 2;
  if (segment == "3X") return 3;
  if (segment == "4X") return 4;
  if (segment == "5X") return 5;
  return 0;
}

void GamePlayHandler::GiveStars() {
  GlobalValues::SetTotalStars(AddSaturated(GlobalValues::TotalStars(), StarsReward));
  if (BarStarsText) BarStarsText->text = std::to_string(GlobalValues::TotalStars());
  // Says what was just paid, so the jump of the counters reads as this reward.
  if (paidText) paidText->text = "+" + std::to_string(StarsReward);
  if (paidNotice) {
    paidNotice->SetActive(true);
    tween::RestartById(paidNotice.get(), "In");
  }
}

}  // namespace game
