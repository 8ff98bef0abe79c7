#pragma once
#include "game/racks/RackCore.h"

namespace game {

// The older rack: no locks and no shuffle. It tests for a full row as soon as a bottle
// lands, logs its match test, and after a clear keeps its trigger on, so it can be filled
// and cleared again (each clear reports once the level controller re-arms it).
class RackManager : public RackCore {
  SP_COMPONENT(RackManager)

 protected:
  bool NewerLanding() const override { return false; }
};

}  // namespace game
