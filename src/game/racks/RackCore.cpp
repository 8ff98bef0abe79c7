#include "game/racks/RackCore.h"

#include <cmath>
#include <limits>

#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/tween/Tween.h"
#include "game/audio/GameManager.h"
#include "game/audio/SoundManager.h"
#include "game/racks/BottleDragging.h"
#include "game/racks/DraggedBottles.h"
#include "game/racks/GamePlayHandler.h"
#include "game/racks/RackLayers.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(RackCore, Component)
void RackCore::Reflect(TypeBuilder<RackCore>& t) {
  t.Field("emptySlots", &RackCore::emptySlots)
      .Field("isSorted", &RackCore::isSorted)
      .Field("stop_Dragging", &RackCore::stop_Dragging)
      .Field("SpecificNameToMatch", &RackCore::SpecificNameToMatch)
      .Field("NameToMatch", &RackCore::NameToMatch)
      .Field("isSpareRow", &RackCore::isSpareRow)
      .Field("parent", &RackCore::parent)
      .Field("onetime", &RackCore::onetime)
      .Field("soundFirst", &RackCore::soundFirst);
  t.Op("FindEmptySlot", &RackCore::FindEmptySlot)
      .Op("CheckSlotsFilled", &RackCore::CheckSlotsFilled)
      .Op("DestroyMatchingObjects", &RackCore::DestroyMatchingObjects)
      .Op("callfunction", &RackCore::callfunction)
      .Op("Sorted_Text", &RackCore::Sorted_Text)
      .Op0("Bolactive", [](RackCore& r) { r.StartCoroutine(r.Bolactive()); });
}

void RackCore::Start() {
  parent = gameObject();
  StartCoroutine(Bolactive());
}

Routine RackCore::Bolactive() {
  co_await Wait(1);
  soundFirst = true;
}

namespace {
// Every rack of the scene. Landings ask on every trigger contact, so the list is kept while
// the world's structure stays as it was.
const std::vector<RackCore*>& SceneRacks() {
  static KeptPerStructure<std::vector<RackCore*>> racks;
  return racks.Get(World::Current(), [] { return FindObjectsOfType<RackCore>(); });
}
}  // namespace

bool RackCore::RestsInSlot(const GameObject* bottle) {
  const GameObject* slot = bottle ? bottle->parent() : nullptr;
  if (!slot) return false;
  Vec3 lp = bottle->transform().localPosition();
  if (std::abs(lp.x) > 0.5f || std::abs(lp.y) > 0.5f) return false;
  for (RackCore* r : SceneRacks()) {
    for (auto& s : r->emptySlots)
      if (s.get() == slot) return true;
    if (auto* other = r->OtherSlots())
      for (auto& s : *other)
        if (s.get() == slot) return true;
  }
  return false;
}

bool RackCore::AnyClearing() {
  for (RackCore* r : SceneRacks())
    if (r->Clearing()) return true;
  return false;
}

GameObject* RackCore::FindEmptySlot(Vec3 currentPosition) {
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (auto& s : emptySlots) {
    GameObject* slot = s.get();
    if (!slot || slot->childCount() > 0) continue;
    Vec3 d = slot->transform().position() - currentPosition;
    float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (dist < bestDistance) {
      bestDistance = dist;
      best = slot;
    }
  }
  return best;
}

namespace {
// The bottle the player is carrying, if any: it still hangs under its slot until it is put
// down, but it is no longer in the rack.
bool InHand(const GameObject* bottle) {
  for (BottleDragging* d : FindObjectsOfType<BottleDragging>())
    if (d->isDragging && d->objectToDrag.get() == bottle) return true;
  return false;
}
}  // namespace

GameObject* BottleIn(const GameObject* slot) {
  return slot && !slot->children().empty() ? slot->children().front().get() : nullptr;
}

bool RackCore::CheckSlotsFilled() {
  for (auto& s : emptySlots) {
    GameObject* bottle = BottleIn(s.get());
    if (!bottle || InHand(bottle)) return false;
  }
  if (DraggedBottles::instance) DraggedBottles::instance->empty_Slot_Found = false;
  return true;
}

void RackCore::OnTriggerEnter2D(Collider2D* other) {
  GameObject* bottle = other ? other->gameObject() : nullptr;
  if (!bottle || bottle->tag != kDraggableTag) return;
  if (RestsInSlot(bottle)) return;
  GameObject* slot = FindEmptySlot(bottle->transform().position());
  if (!slot) return;
  Land(bottle, slot);
}

void RackCore::Land(GameObject* bottle, GameObject* slot) {
  if (DraggedBottles* d = DraggedBottles::instance.get()) {
    d->objectToDrag = nullptr;
    d->collided = true;
  }
  if (soundFirst && SoundManager::Instance) SoundManager::Instance->PlayToolSounds(ToolSound::Drop);
  bottle->transform().SetPosition(slot->transform().position());
  bottle->SetParent(slot, true);
  if (NewerLanding()) SetDrawOrder(bottle, DrawOrderOf(bottle) + 10);
  bool testAfter = NewerLanding();
  StartCoroutine(Settle(bottle, testAfter));
  if (!testAfter) FullTest();
}

// The bottle stretches as it drops in and springs back; the newer rack counts its row then.
Routine RackCore::Settle(GameObject* bottle, bool testAfter) {
  co_await tween::ScaleTo(bottle, {1, 1.2f, 1}, 0.1f).SetEase(Ease::Linear);
  co_await tween::ScaleTo(bottle, {1, 1, 1}, 0.06f).SetEase(Ease::Linear);
  if (testAfter) FullTest();
}

void RackCore::FullTest() {
  // A bottle let go in this frame still hangs in its slot: the next physics step lands it on
  // the rack it was let go over, or leaves it here to slide back. Counting it now would clear
  // a row it has already left (or keep one it is about to leave).
  for (auto& s : emptySlots)
    if (BottleDragging::JustLetGo(BottleIn(s.get()))) {
      StartCoroutine(FullTestNextFrame());
      return;
    }
  if (!CheckSlotsFilled()) return;
  if (!isSpareRow) DestroyMatchingObjects();
  isSorted = true;
  stop_Dragging = true;
  if (DraggedBottles::instance) DraggedBottles::instance->isDragging = false;
}

Routine RackCore::FullTestNextFrame() {
  co_await NextFrame();
  FullTest();
}

void RackCore::DestroyMatchingObjects() {
  bool older = !NewerLanding();
  bool haveName = SpecificNameToMatch;
  std::string name = SpecificNameToMatch ? NameToMatch : std::string();
  for (auto& s : emptySlots) {
    GameObject* child = BottleIn(s.get());
    std::string n = child ? child->name : std::string();
    if (!haveName) {
      haveName = true;
      name = n;
      if (older) Log::Debug("The Name To Match is:" + name);
    }
    if (n != name) {
      if (older) Log::Debug("Child do not have the same name");
      return;
    }
  }
  _clearing = true;
  for (auto& s : emptySlots)
    if (GameObject* bottle = BottleIn(s.get())) StartCoroutine(ClearBottle(bottle, s));
}

// A matched bottle squashes, springs back and then leaves its slot.
Routine RackCore::ClearBottle(GameObject* bottle, Ref<GameObject> slot) {
  co_await tween::ScaleTo(bottle, {1, 0.6f, 1}, 0.2f).SetDelay(0.2f).SetEase(Ease::Linear);
  co_await tween::ScaleTo(bottle, {1, 1, 1}, 0.07f).SetEase(Ease::OutBack);
  co_await delaytime(slot);
}

void RackCore::PlaySlotParticles(GameObject* slot) {
  GameObject* holder = slot ? slot->parent() : nullptr;
  if (!holder) return;
  for (int i = 0; i < 3 && i < holder->childCount(); ++i)
    if (auto* p = holder->GetChild(i)->GetComponent<ParticleSystem>()) p->Play();
}

Routine RackCore::delaytime(Ref<GameObject> slot) {
  // The older rack's removal: sooner, no unlock, and it stays open for bottles afterwards.
  co_await Wait(0.1);
  if (GameObject* bottle = BottleIn(slot.get())) Destroy(bottle);
  if (SoundManager::Instance) SoundManager::Instance->PlayToolSounds(ToolSound::RackStep);
  PlaySlotParticles(slot.get());
  stop_Dragging = true;
  co_await Wait(0.3);
  if (onetime) {
    onetime = false;
    callfunction();
  }
  co_await Wait(0.1);
  SetEnabled(false);
  _clearing = false;
}

void RackCore::callfunction() {
  if (GameManager::Instance && GameManager::Instance->vibration) App::Vibrate();
  GamePlayHandler* h = GamePlayHandler::Instance.get();
  if (!h) return;
  h->parent = parent;
  h->prefabInstantiate();
}

void RackCore::Sorted_Text() {
  // The scene must hold the reporting controller; without one there is nothing to count.
  if (DraggedBottles::instance) DraggedBottles::instance->SortedItems = AddSaturated(DraggedBottles::instance->SortedItems, 1);
}

}  // namespace game
