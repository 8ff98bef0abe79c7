/*
 * Defines FakeAds as a component over game::AdsHandler, with an empty Reflect.
 */
#include "FakeAds.h"

namespace testsupport {
SP_DEFINE_COMPONENT(FakeAds, game::AdsHandler)
void FakeAds::Reflect(engine::TypeBuilder<FakeAds>&) {}
}  // namespace testsupport
