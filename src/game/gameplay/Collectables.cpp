/*
 * Plays a burst of reward pieces and pays the reward into the stored coin or star total. Start
 * settles the amount and calls CountCoins, which queues the tweens of the pieces and then starts
 * Count; Count pays after a fixed half second and does not wait for the pieces.
 */
#include "game/gameplay/Collectables.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/gameplay/NewGameManager.h"
#include "game/progress/GlobalValues.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(Collectables, Component)
void Collectables::Reflect(TypeBuilder<Collectables>& t) {
  t.Field("pileOfCoins", &Collectables::pileOfCoins)
      .Field("counter", &Collectables::counter)
      .Field("coinsAmount", &Collectables::coinsAmount)
      .Field("targetPosition", &Collectables::targetPosition)
      .Field("collectableType", &Collectables::collectableType)
      .Field("goldenAngle", &Collectables::goldenAngle);
  t.Op("CountCoins", &Collectables::CountCoins).Op("SetCollectableAmount", &Collectables::SetCollectableAmount);
}

void Collectables::Start() {
  // An amount still at 0 counts as 1, so a burst shows and pays something.
  if (coinsAmount == 0) coinsAmount = 1;
  CountCoins();
}

void Collectables::CountCoins() {
  // The cap is on the pieces, not on the reward: an amount of 20 shows 8 pieces and still pays 20.
  int n = std::min(coinsAmount, 8);
  Vec3 origin = gameObject()->transform().position();
  Vec3 target = targetPosition ? targetPosition->transform().position() : origin;
  for (int i = 0; i < n && pileOfCoins; ++i) {
    GameObject* piece = pileOfCoins->GetChild(i);
    if (!piece) break;
    float d = 0.1f * float(i);
    float r = Random::Range(0.f, float(coinsAmount));
    float theta = goldenAngle * r;
    // The radius is fixed at 0.5, so the random multiple of goldenAngle decides just the direction
    // from the origin.
    piece->transform().SetPosition(origin + Vec3{0.5f * std::cos(theta), 0.5f * std::sin(theta), 0});
    piece->SetActive(true);
    piece->transform().SetLocalScale({0, 0, 0});
    // Each piece runs 0.1 s behind the one before. Piece 3 grows at 0.3 s, flies from 0.8 to 1.6 s
    // and shrinks at 1.8 s.
    tween::ScaleTo(piece, {1, 1, 1}, 0.3f).SetDelay(d).SetEase(Ease::OutBack);
    tween::MoveTo(piece, target, 0.8f).SetDelay(d + 0.5f).SetEase(Ease::InBack);
    tween::RotateTo(piece, {0, 0, 0}, 0.5f).SetDelay(d + 0.5f).SetEase(Ease::Flash);
    tween::ScaleTo(piece, {0, 0, 0}, 0.3f).SetDelay(d + 1.5f).SetEase(Ease::OutBack);
  }
  StartCoroutine(Count());
}

Routine Collectables::Count() {
  co_await WaitRealtime(0.5);
  int total;
  if (collectableType == Type::Coins) {
    total = AddSaturated(GlobalValues::TotalCoins(), coinsAmount);
    GlobalValues::SetTotalCoins(total);
  } else {
    total = AddSaturated(GlobalValues::TotalStars(), coinsAmount);
    GlobalValues::SetTotalStars(total);
    if (NewGameManager::Instance) NewGameManager::Instance->AddEarnedStars(coinsAmount);
  }
  if (counter) counter->text = std::to_string(total);
}

}  // namespace game
