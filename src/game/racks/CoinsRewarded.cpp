/*
 * Swings gamOBj to and fro without end and writes the reward into rewardedText when the "Arrow"
 * object enters a multiplier zone.
 */
#include "game/racks/CoinsRewarded.h"

#include "engine/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/ui/Text.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(CoinsRewarded, Component)
void CoinsRewarded::Reflect(TypeBuilder<CoinsRewarded>& t) {
  t.Static("instance", &CoinsRewarded::instance)
      .Field("rewardedText", &CoinsRewarded::rewardedText)
      .Field("gamOBj", &CoinsRewarded::gamOBj);
  t.Op("StopSwing", &CoinsRewarded::StopSwing);
}

void CoinsRewarded::Start() {
  // With several of these components, the one started last is the instance.
  instance = this;
  if (gamOBj)
    _swing = tween::AnchorPosTo(gamOBj.get(), {469, -51.49985f}, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
}

void CoinsRewarded::OnTriggerEnter2D(Collider2D* other) {
  if (gameObject()->name != "Arrow" || !other || !rewardedText) return;
  const std::string& n = other->gameObject()->name;
  // Zones are told apart by object name, and the reward is ten times the multiplier: "3X" gives
  // 30. Other names leave the text unchanged.
  if (n == "2X") rewardedText->text = "20";
  else if (n == "3X") rewardedText->text = "30";
  else if (n == "4X") rewardedText->text = "40";
  else if (n == "5X") rewardedText->text = "50";
}

}  // namespace game
