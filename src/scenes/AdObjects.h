#pragma once

namespace scenes {

// The ad framework's run objects: the ad manager with its ids (from data/ad-ids.json), the
// consent manager, the loading overlay for interstitials, showAD and the app-open manager.
// Made once, and only where no ad facade exists yet; later calls make nothing.
void CreateAdObjects();

}  // namespace scenes
