/*
 * Fills a progress bar by time alone and then changes scene. RequestScene stores the wanted scene
 * in a static action and opens the loading screen, whose Update fills the bar and finally calls
 * LoadingComplete to run that action.
 */
#include "game/menus/Loading_New.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Image.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(Loading_New, Component)
void Loading_New::Reflect(TypeBuilder<Loading_New>& t) {
  t.Field("fillBar", &Loading_New::fillBar)
      .Field("sceneNameToLoad", &Loading_New::sceneNameToLoad)
      .Field("speed", &Loading_New::speed)
      .Computed("SceneLoadingCompleted", [](const Loading_New&) { return Json(bool(SceneLoadingCompleted)); })
      .Field("loadingComplete", &Loading_New::loadingComplete)
      .Field("Dots", &Loading_New::Dots);
  t.Op("LoadingComplete", &Loading_New::LoadingComplete);
}

void Loading_New::RequestScene(const std::string& scene) {
  // The name is captured by value, since the action runs after the caller's string may be gone.
  SceneLoadingCompleted = [scene] { World::Current().LoadScene(scene); };
  World::Current().LoadScene("LoadingScene");
}

void Loading_New::Start() { StartCoroutine(DotsAnimation()); }

void Loading_New::Update() {
  if (!fillBar) return;
  if (fillBar->fillAmount < 1) {
    // A speed of 1 fills an empty bar in 1 s, 0.25 in 4 s. The cap makes the bar reach exactly 1,
    // and the next Update completes.
    fillBar->fillAmount = std::min(1.f, fillBar->fillAmount + Time::deltaTime * speed);
  } else if (!loadingComplete) {
    LoadingComplete();
  }
}

void Loading_New::LoadingComplete() {
  // Set first, so Update does not ask for the scene again in later frames.
  loadingComplete = true;
  if (SceneLoadingCompleted)
    SceneLoadingCompleted();  // kept: the action is not cleared when it runs
  else
    World::Current().LoadScene(sceneNameToLoad);
}

Routine Loading_New::DotsAnimation() { return DotsLoop(Dots); }

// The list is held by reference across the waits, so it must outlive the routine. With three dots
// a round takes 1 s: 0.2 hidden, 0.2 after each dot and 0.2 more with all shown. The waits outside
// the inner loop keep an empty list from spinning without a pause.
Routine Loading_New::DotsLoop(const std::vector<Ref<GameObject>>& Dots) {
  for (;;) {
    for (auto& d : Dots)
      if (d) d->SetActive(false);
    co_await Wait(0.2);
    // By index, read afresh after each wait: the list may be replaced or shortened meanwhile.
    for (size_t i = 0; i < Dots.size(); ++i) {
      if (Dots[i]) Dots[i]->SetActive(true);
      co_await Wait(0.2);
    }
    co_await Wait(0.2);
  }
}

}  // namespace game
