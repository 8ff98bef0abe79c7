/*
 * Registers the mask component and its area field; the scene walk does the clipping.
 */
#include "engine/ui/RectMask.h"

namespace engine {

SP_DEFINE_COMPONENT(RectMask, Component)
void RectMask::Reflect(TypeBuilder<RectMask>& t) { t.Field("area", &RectMask::area); }
namespace {
const bool kRegistered = (RectMask::StaticType(), true);
}

}  // namespace engine
