#include "game/racks/TestingDragging.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "game/racks/BottleDragging.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(TestingDragging, Component)
void TestingDragging::Reflect(TypeBuilder<TestingDragging>& t) {
  t.Field("isDragging", &TestingDragging::isDragging).Field("offset", &TestingDragging::offset);
}

void TestingDragging::Update() {
  Transform& own = transform();
  if (Input::GetMouseButtonDown(0)) {
    Vec3 p = BottleDragging::PointerWorldPoint();
    Collider2D* hit = Physics2D::OverlapPoint({p.x, p.y});
    if (hit && hit->gameObject() == gameObject()) {
      own.SetPosition({p.x, p.y, own.position().z});
      offset = own.position() - p;
      isDragging = true;
    }
  }
  // A tap (press and release in one frame) lets go at once, so a mouse click never leaves
  // the object stuck to the pointer.
  if (Input::GetMouseButtonUp(0)) isDragging = false;
  if (isDragging) {
    Vec3 p = BottleDragging::PointerWorldPoint();
    own.SetPosition({p.x + offset.x, p.y + offset.y, own.position().z});
  }
}

}  // namespace game
