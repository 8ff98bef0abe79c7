#include "automation/RackAutoPlayer.h"

#include <algorithm>
#include <map>

#include "automation/AutoPlayer.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics2d/Collider2D.h"
#include "game/racks/BottleDragging.h"
#include "game/racks/GamePlayHandler.h"
#include "game/racks/RackManager2.h"
#include "game/racks/TimmerScript.h"

namespace scenes {
using namespace engine;
using game::RackCore;

SP_DEFINE_COMPONENT(RackAutoPlayer, Component)
void RackAutoPlayer::Reflect(TypeBuilder<RackAutoPlayer>& t) {
  t.Field("playing", &RackAutoPlayer::playing)
      .Field("dragSeconds", &RackAutoPlayer::dragSeconds)
      .Field("pauseSeconds", &RackAutoPlayer::pauseSeconds)
      .Field("movesMade", &RackAutoPlayer::movesMade)
      .Field("idleFrames", &RackAutoPlayer::idleFrames);
}

namespace {
// The dragging controller lists the racks. Finding it walks every component, and the player
// reads the racks every frame while it waits, so the controller found is kept while the
// world's structure stays as it was.
game::BottleDragging* Dragging() {
  static KeptPerStructure<Ref<game::BottleDragging>> dragging;
  auto find = [] { return Ref<game::BottleDragging>(FindObjectOfType<game::BottleDragging>()); };
  return dragging.Get(World::Current(), find).get();
}
void Racks(std::vector<RackCore*>& out) {
  out.clear();
  auto* d = Dragging();
  if (!d) return;
  for (auto& r : d->Rows)
    if (auto* rc = r ? r->GetComponent<RackCore>() : nullptr) out.push_back(rc);
}
std::vector<RackCore*> Racks() {
  std::vector<RackCore*> out;
  Racks(out);
  return out;
}
GameObject* BottleIn(GameObject* slot) {
  if (!slot) return nullptr;
  for (auto& c : slot->children())
    if (!c->isDestroyed()) return c.get();
  return nullptr;
}
}  // namespace

std::optional<RackPuzzle> RackAutoPlayer::ReadScene(std::map<std::string, int>& kinds) {
  RackPuzzle p;
  if (!ReadSceneInto(p, kinds)) return std::nullopt;
  return p;
}

bool RackAutoPlayer::ReadSceneInto(RackPuzzle& p, std::map<std::string, int>& kinds) {
  // Read every frame while the player waits: the buffers are kept from one reading to the
  // next, so a reading allocates nothing once the racks have been seen.
  thread_local std::vector<RackCore*> racks;
  thread_local std::vector<int> perKind;
  Racks(racks);
  auto* h = game::GamePlayHandler::Instance.get();
  if (racks.empty() || !h) return false;
  auto kindOf = [&](const std::string& n) {
    if (auto it = kinds.find(n); it != kinds.end()) return it->second;
    return kinds.emplace(n, int(kinds.size())).first->second;
  };
  // The rack holding a slot; a slot listed twice counts for the later rack.
  auto rackOfSlot = [&](const GameObject* slot) {
    for (size_t i = racks.size(); i-- > 0;)
      for (auto& s : racks[i]->emptySlots)
        if (s.get() == slot) return int(i);
    return -1;
  };
  p.racks.resize(racks.size());
  for (size_t i = 0; i < racks.size(); ++i) {
    RackCore* rc = racks[i];
    RackPuzzle::Rack& r = p.racks[i];
    r.slots.clear();
    r.locked.clear();
    bool full = true;
    for (auto& s : rc->emptySlots) {
      GameObject* b = BottleIn(s.get());
      r.slots.push_back(b ? kindOf(b->name) : -1);
      auto* col = b ? b->GetComponent<Collider2D>() : nullptr;
      r.locked.push_back(b && (!col || !col->enabled()));
      full = full && b;
    }
    r.spare = rc->isSpareRow;
    r.match = rc->SpecificNameToMatch ? kindOf(rc->NameToMatch) : -1;
    auto* r2 = engine::ComponentCast<game::RackManager2>(rc);
    r.closed = r2 && !r2->enabled();
    r.unlockBy = -1;
    if (r2 && !r2->placedBottles.empty() && !r2->EmptSlots.empty() && r2->EmptSlots[0])
      r.unlockBy = rackOfSlot(r2->EmptSlots[0].get());
    // A full row of one kind is clearing, and a closed row still holding bottles is seeing
    // them off: wait for it rather than plan around it.
    if (r.closed && std::any_of(r.slots.begin(), r.slots.end(), [](int k) { return k >= 0; })) return false;
    if (full && !r.slots.empty() && !r.spare && !r.closed) {
      int k = r.match >= 0 ? r.match : r.slots[0];
      if (std::all_of(r.slots.begin(), r.slots.end(), [k](int x) { return x == k; })) return false;
    }
  }
  p.racksCloseWhenCleared = racks[0]->GetType().IsA("RackManager2");
  p.clearsNeeded = h->wincount;
  // A clear is reported a while after its bottles have gone: until then the count of clears
  // needed is one more than the bottles left can make, and a search would only exhaust itself.
  perKind.assign(kinds.size(), 0);
  for (auto& r : p.racks)
    for (int k : r.slots)
      if (k >= 0) ++perKind[size_t(k)];
  int possible = 0;
  for (int n : perKind) possible += n / 3;
  return possible >= p.clearsNeeded;
}

bool RackAutoPlayer::MovePoints(const RackPuzzle::Move& m, Vec2& from, Vec2& to) {
  auto racks = Racks();
  // The plan was made from an earlier reading: its racks and slots may have changed since.
  auto slotAt = [&](int rack, int slot) -> GameObject* {
    if (rack < 0 || rack >= int(racks.size())) return nullptr;
    auto& slots = racks[size_t(rack)]->emptySlots;
    return slot >= 0 && slot < int(slots.size()) ? slots[size_t(slot)].get() : nullptr;
  };
  GameObject* fromSlot = slotAt(m.fromRack, m.fromSlot);
  GameObject* toSlot = slotAt(m.toRack, m.toSlot);
  GameObject* bottle = BottleIn(fromSlot);
  if (!bottle || !toSlot) return false;
  from = Camera::WorldToScreen(bottle->transform().position());
  to = Camera::WorldToScreen(toSlot->transform().position());
  return true;
}

void RackAutoPlayer::Update() {
  if (!playing) return;
  if (_wait > 0) {
    _wait -= Time::deltaTime;
    return;
  }
  switch (_phase) {
    case 0: {
      auto* h = game::GamePlayHandler::Instance.get();
      // A pop-up over the racks (the time-up offer, the store) takes the finger as a player's
      // would: a drag "through" it would press its buttons, so play waits until it goes.
      auto shown = [](const engine::Ref<GameObject>& g) { return g && g->activeInHierarchy(); };
      const bool covered = h && (shown(h->StorePopup) || shown(h->timepopup2) || (h->TimeText && (shown(h->TimeText->timepopup) || shown(h->TimeText->timepopup2))));
      if (covered) {
        idleFrames = AddSaturated(idleFrames, 1);
        return;
      }
      if (!(h && h->wincount > 0) || !ReadSceneInto(_reading, _kinds)) {
        idleFrames = AddSaturated(idleFrames, 1);  // won, or a clear under way
        return;
      }
      const RackPuzzle& p = _reading;
      if (_expected && SameRacks(p, *_expected)) {
        _settling = 0;
      } else if (_expected && _settling < kSettleSeconds) {
        // The last drop's landing and clear count over several frames; a reading taken
        // half-way is no position to plan from.
        _settling += Time::deltaTime;
        idleFrames = AddSaturated(idleFrames, 1);
        return;
      } else {
        _settling = 0;
        std::optional<std::vector<RackPuzzle::Move>> plan = SolveRacks(p, 20000);
        _plan = plan ? std::move(*plan) : std::vector<RackPuzzle::Move>{};
      }
      if (_plan.empty() || !MovePoints(_plan.front(), _from, _to)) {
        _plan.clear();
        _expected.reset();
        idleFrames = AddSaturated(idleFrames, 1);
        // Planning every frame would only repeat a search that found nothing.
        _wait = 0.5f;
        return;
      }
      _expected = std::move(_reading);
      _expected->Apply(_plan.front());
      _plan.erase(_plan.begin());
      Input::Queue(Input::Kind::Press, _from);
      _steps = ClampToInt(dragSeconds / std::max(float(Time::deltaTime), 1e-3f), 2, kMaxDragSteps);
      _step = 0;
      _phase = 1;
      break;
    }
    case 1:
    case 2:
      ++_step;
      Input::Queue(Input::Kind::Move, Lerp(_from, _to, float(_step) / float(_steps)));
      _phase = _step >= _steps ? 3 : 2;
      break;
    case 3:
      Input::Queue(Input::Kind::Release, _to);
      movesMade = AddSaturated(movesMade, 1);
      _phase = 0;
      _wait = pauseSeconds;
      break;
  }
}

}  // namespace scenes
