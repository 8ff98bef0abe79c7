#include "game/racks/RackManager2.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/racks/RackLayers.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(RackManager2, RackCore)
void RackManager2::Reflect(TypeBuilder<RackManager2>& t) {
  t.Field("placedBottles", &RackManager2::placedBottles)
      .Field("EmptSlots", &RackManager2::EmptSlots)
      .Field("StartTime", &RackManager2::StartTime)
      .Field("shuffleBool", &RackManager2::shuffleBool);
  t.Op("ShuffleItemsInRacks", &RackManager2::ShuffleItemsInRacks).Op("shuflebooltrue", &RackManager2::shuflebooltrue);
}

Routine RackManager2::Bolactive() {
  co_await Wait(1);
  soundFirst = true;
  StartTime = true;
}

void RackManager2::Unlock(bool sizeDecorations) {
  SetTriggerOn(gameObject(), true);
  size_t n = std::min(EmptSlots.size(), placedBottles.size());
  for (size_t i = 0; i < n; ++i) {
    GameObject* b = placedBottles[i].get();
    if (!EmptSlots[i] || !b) continue;
    SetTriggerOn(b, true);
    if (auto* img = b->GetComponent<Image>()) img->color = Color::white();
    if (GameObject* deco = b->Find("Shine")) {  // the glint a locked bottle keeps hidden
      deco->SetActive(true);
      if (sizeDecorations)
        if (auto* di = deco->GetComponent<Image>()) di->SetNativeSize();
    }
  }
}

void RackManager2::Update() {
  if (StartTime) {
    soundFirst = false;
    StartCoroutine(Bolactive());
    bool watchedEmpty = true;
    for (auto& s : EmptSlots)
      if (s && s->childCount() > 0) watchedEmpty = false;
    if (watchedEmpty) Unlock(false);
  }
  // A shuffle waits while any rack clears: moving a cleared bottle away would leave another
  // kind in its slot to be removed in its place, and a bottle moved into a rack about to
  // close would be shut in. Every rack of the shuffle waits alike, so they still go in order.
  if (shuffleBool && !AnyClearing()) {
    ShuffleItemsInRacks();
    shuffleBool = false;
  }
}

Routine RackManager2::delaytime(Ref<GameObject> slot) {
  co_await Wait(0.3);
  if (GameObject* bottle = BottleIn(slot.get())) Destroy(bottle);
  if (SoundManager::Instance) SoundManager::Instance->PlayToolSounds(ToolSound::RackStep);
  PlaySlotParticles(slot.get());
  stop_Dragging = true;
  co_await Wait(0.3);
  soundFirst = false;
  StartCoroutine(Bolactive());
  Unlock(true);
  if (onetime) {
    onetime = false;
    callfunction();
  }
  co_await Wait(0.1);
  SetEnabled(false);
  SetTriggerOn(gameObject(), false);
  _clearing = false;
}

void RackManager2::ShuffleItemsInRacks() {
  // The rotation needs three watched slots; a rack with fewer only re-centres its own.
  if (EmptSlots.size() >= 3) {
    for (int k = 0; k < 3; ++k) {
      GameObject* from = EmptSlots[size_t(k)].get();
      GameObject* to = EmptSlots[size_t((k + 1) % 3)].get();
      if (GameObject* bottle = to ? BottleIn(from) : nullptr) bottle->SetParent(to, true);
    }
  }
  for (auto& s : emptySlots) {
    GameObject* slot = s.get();
    if (!slot) continue;
    std::vector<Ref<GameObject>> list;
    for (auto& c : slot->children()) list.push_back(c.get());
    int n = int(list.size());
    for (int i = 0; i < n; ++i) Swap(list, i, Random::Range(i, n), slot);
  }
}

void RackManager2::Swap(std::vector<Ref<GameObject>>& array, int indexA, int indexB, GameObject* parentTransform) {
  std::swap(array[size_t(indexA)], array[size_t(indexB)]);
  GameObject* a = array[size_t(indexA)].get();
  GameObject* b = array[size_t(indexB)].get();
  if (!a || !b) return;
  tween::KillTweensOf(a);
  StartCoroutine(Settle(a, false));
  a->transform().SetLocalPosition({0, 0, 0});
  b->transform().SetLocalPosition({0, 0, 0});
  a->SetParent(parentTransform, true);
  b->SetParent(parentTransform, true);
  SetDrawOrder(a, DrawOrderOf(a) + 10);
  SetDrawOrder(b, DrawOrderOf(b) + 10);
}

}  // namespace game
