/*
 * Start launches a coroutine that waits 0.3 seconds and then has the current world load
 * "LoadingScene".
 */
#include "game/menus/_SplashScene.h"

#include "engine/World.h"

namespace game {

SP_DEFINE_COMPONENT(_SplashScene, engine::Component)
void _SplashScene::Reflect(engine::TypeBuilder<_SplashScene>&) {}

void _SplashScene::Start() { StartCoroutine(Run()); }

engine::Routine _SplashScene::Run() {
  co_await engine::Wait(0.3);
  engine::World::Current().LoadScene("LoadingScene");
}

}  // namespace game
