#pragma once

namespace scenes {

// The ad framework's run objects: the ad manager with its ids (from data/ad-ids.json), the
// consent manager, the loading overlay for interstitials, showAD and the app-open manager.
// Made once; later calls find them and make nothing.
void CreateAdObjects();

}  // namespace scenes
