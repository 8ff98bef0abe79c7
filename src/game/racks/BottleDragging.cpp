/*
 * Lets the pointer carry one bottle at a time and slides it back if it did not land. Update
 * handles press, follow and release in that order; a release may start ReturnUnlessLanded, which
 * waits and then judges the landing by the flags or by the bottle's parent. Picking up a bottle
 * turns the row triggers off and letting go turns them on, so racks can notice it only once it is
 * released. The release clears objectToDrag, while lastDraggedObject stays for the return step.
 */
#include "game/racks/BottleDragging.h"

#include "game/racks/RackCore.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundManager.h"
#include "game/racks/RackCore.h"
#include "game/racks/RackLayers.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(BottleDragging, Component)
void BottleDragging::Reflect(TypeBuilder<BottleDragging>& t) {
  t.Field("lastDraggedObject", &BottleDragging::lastDraggedObject)
      .Field("offset", &BottleDragging::offset)
      .Field("isDragging", &BottleDragging::isDragging)
      .Field("objectToDrag", &BottleDragging::objectToDrag)
      .Field("start_Pos", &BottleDragging::start_Pos)
      .Field("originalSortingOrder", &BottleDragging::originalSortingOrder)
      .Field("allowed_To_Drag", &BottleDragging::allowed_To_Drag)
      .Field("collided", &BottleDragging::collided)
      .Field("empty_Slot_Found", &BottleDragging::empty_Slot_Found)
      .Field("Rows", &BottleDragging::Rows)
      .Field("ItemsToSort", &BottleDragging::ItemsToSort)
      .Field("SortedItems", &BottleDragging::SortedItems)
      .Field("isCompleted", &BottleDragging::isCompleted);
  t.Op0("Delay", [](BottleDragging& d) { d.StartCoroutine(d.Delay()); });
}

void BottleDragging::Start() { allowed_To_Drag = true; }

Vec3 BottleDragging::PointerWorldPoint() { return Camera::ScreenToWorld(Input::pointerPosition); }

GameObject* BottleDragging::FindDraggableParent(GameObject* current) {
  for (GameObject* g = current; g; g = g->parent())
    if (g->layer == kDraggableLayer) return g;
  return nullptr;
}

bool BottleDragging::JustLetGo(const GameObject* bottle) {
  if (!bottle) return false;
  // Each controller records its own release, so all are asked. A bottle that has been given a new
  // parent since then no longer matches, even within the same frame.
  for (BottleDragging* d : FindObjectsOfType<BottleDragging>())
    if (d->letGoFrame == Time::frameCount && d->letGo.get() == bottle && bottle->parent() == d->letGoFrom.get()) return true;
  return false;
}

void BottleDragging::SetRowTriggers(bool on) {
  for (auto& r : Rows) SetTriggerOn(r.get(), on);
}

void BottleDragging::Update() {
  // Press: pick the bottle under the pointer.
  if (Input::GetMouseButtonDown(0) && !isDragging) {
    if (RayHit2D hit = Physics2D::GetRayIntersection(Input::mousePosition())) {
      objectToDrag = FindDraggableParent(hit.collider->gameObject());
      // A rack that has matched is taking its bottles away: none of them can be picked up,
      // or the clear would remove whatever the player put down in its place.
      if (GameObject* bottle = objectToDrag.get())
        if (auto* rack = bottle->GetComponentInParent<RackCore>(); rack && rack->Clearing()) objectToDrag = nullptr;
      if (GameObject* bottle = objectToDrag.get()) {
        lastDraggedObject = bottle;
        // The start is kept in the parent's space because the return is a local move; depth is not
        // kept, and the bottle comes back at local z 0.
        Vec3 lp = bottle->transform().localPosition();
        start_Pos = {lp.x, lp.y};
        originalSortingOrder = DrawOrderOf(bottle);
        collided = false;
        SetRowTriggers(false);
        isDragging = true;
        // Raises the bottle above its neighbours while it is carried: order 3 becomes 53, and the
        // release sets 3 again.
        SetDrawOrder(bottle, originalSortingOrder + 50);
      }
    }
    if (objectToDrag) {
      Vec3 p = PointerWorldPoint();
      Transform& own = transform();
      // The controller's own object jumps to the pointer but keeps its depth, so offset is zero in
      // x and y. With own z 0 and pointer z -10 it is (0, 0, 10): the carried bottle sits on the
      // pointer at the controller's depth.
      own.SetPosition({p.x, p.y, own.position().z});
      offset = own.position() - p;
    }
  }
  // Follow.
  if (allowed_To_Drag && isDragging && objectToDrag) objectToDrag->transform().SetPosition(PointerWorldPoint() + offset);
  // Release.
  if (Input::GetMouseButtonUp(0)) {
    if (objectToDrag && isDragging) {
      SetRowTriggers(true);
      GameObject* let = objectToDrag.get();
      letGo = let;
      // The parent is noted at the moment of release, because JustLetGo later compares it with the
      // current one.
      letGoFrom = let->parent();
      letGoFrame = Time::frameCount;
      if (!collided) StartCoroutine(ReturnUnlessLanded(objectToDrag, let->parent(), start_Pos, originalSortingOrder));
      SetDrawOrder(objectToDrag.get(), originalSortingOrder);
    }
    isDragging = false;
    objectToDrag = nullptr;
  }
  if (SortedItems == ItemsToSort && !isCompleted) isCompleted = true;
}

Routine BottleDragging::Delay() {
  GameObject* last = lastDraggedObject.get();
  // Delay does not wait itself: it reads the fields at the call and hands back the routine that
  // does.
  return ReturnUnlessLanded(lastDraggedObject, last ? last->parent() : nullptr, start_Pos, originalSortingOrder);
}

Routine BottleDragging::ReturnUnlessLanded(Ref<GameObject> bottleRef, Ref<GameObject> from, Vec2 start, int drawOrder) {
  // The pause gives physics time to report an overlap before the bottle is judged.
  co_await Wait(0.1);
  GameObject* bottle = bottleRef.get();
  if (!bottle || (isDragging && objectToDrag.get() == bottle)) co_return;  // gone, or in the hand again
  if (lastDraggedObject.get() == bottle) {
    if (collided || empty_Slot_Found) co_return;
  } else if (bottle->parent() != from.get()) {
    co_return;  // another bottle was picked up since, so the flags are its: this one landed
  }
  if (SoundManager::Instance) SoundManager::Instance->PlayToolSounds(ToolSound::Drop);
  // Triggers are off during the slide, so racks do not react to the bottle passing over them.
  SetRowTriggers(false);
  bool triggersOn = TriggersOnAfterReturn();
  co_await tween::LocalMoveTo(bottle, {start.x, start.y, 0}, 0.15f).SetEase(Ease::Linear);
  // Looked up again through the reference, since the bottle may have been destroyed during the
  // tween and the plain pointer would then be stale.
  SetDrawOrder(bottleRef.get(), drawOrder);
  if (triggersOn) SetRowTriggers(true);
}

}  // namespace game
