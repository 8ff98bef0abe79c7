/*
 * Runs a timed loading overlay: OnEnable starts the bar's fill and the dots side by side, and the
 * end of the fill calls FillDone, which opens a scene or an object. Without an InnerImage there is
 * no fill, so only the dots run.
 */
#include "game/menus/LoadingImages.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/menus/Loading_New.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(LoadingImages, Component)
void LoadingImages::Reflect(TypeBuilder<LoadingImages>& t) {
  t.Field("InnerImage", &LoadingImages::InnerImage)
      .Field("NewScene", &LoadingImages::NewScene)
      .Field("ScneName", &LoadingImages::ScneName)
      .Field("NextLevels", &LoadingImages::NextLevels)
      .Field("Dots", &LoadingImages::Dots);
}

void LoadingImages::OnEnable() {
  if (InnerImage) {
    // The callback can outlive this component, so it holds a Ref and checks it before the call.
    Ref<LoadingImages> self = this;
    // Each showing runs its own fill; an earlier one still running is left to finish.
    tween::To(InnerImage.get(), &Image::fillAmount, 1.f, 8.f).SetEase(Ease::Linear).OnComplete([self] {
      if (self) self->FillDone();
    });
  }
  StartCoroutine(DotsAnimation());
}

void LoadingImages::FillDone() {
  if (NewScene == _IsNewSceneLoading::Yes)
    World::Current().LoadScene(ScneName);
  else if (NextLevels)
    NextLevels->SetActive(true);
}

// Passes the member itself, not a copy, so the loop sees later changes to Dots.
Routine LoadingImages::DotsAnimation() { return Loading_New::DotsLoop(Dots); }

}  // namespace game
