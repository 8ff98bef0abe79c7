/*
 * Keeps one loading overlay across scene changes and plays its prepared animations by id. Awake
 * claims the shared instance; LoadingSceneTrue and LoadingSceneFalse then move the background in
 * and out.
 */
#include "game/menus/LoadingScene.h"

#include "engine/GameObject.h"
#include "engine/tween/TweenAnimation.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(LoadingScene, Component)
void LoadingScene::Reflect(TypeBuilder<LoadingScene>& t) {
  t.Static("instance", &LoadingScene::instance)
      .Field("BgMoveImage", &LoadingScene::BgMoveImage)
      .Field("character", &LoadingScene::character);
  t.Op("LoadingSceneTrue", &LoadingScene::LoadingSceneTrue).Op("LoadingSceneFalse", &LoadingScene::LoadingSceneFalse);
}

void LoadingScene::Awake() {
  // The first overlay to wake keeps the place; a later one destroys its whole object and must not
  // reach the lines below.
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  DontDestroyOnLoad(gameObject());
}

void LoadingScene::LoadingSceneTrue() {
  if (character) character->SetActive(true);
  if (BgMoveImage) {
    // Switched on before its animation is restarted, so the move plays on an active object.
    BgMoveImage->SetActive(true);
    tween::RestartById(BgMoveImage.get(), "MoveIn");
  }
  if (character) tween::RestartById(character.get(), "Enabless");
}

void LoadingScene::LoadingSceneFalse() {
  if (BgMoveImage) tween::RestartById(BgMoveImage.get(), "MoveOut");
}

}  // namespace game
