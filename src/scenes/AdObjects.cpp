#include "scenes/AdObjects.h"

#include <string>

#include "assets/art/ArtKit.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/GDPR_ZephManager.h"
#include "game/ads/LoadingAds.h"
#include "game/ads/ZephAdmobAdsManager.h"
#include "game/ads/appOpenManager.h"
#include "game/ads/showAD.h"
#include "scenes/SceneKit.h"
#include "scenes/data/AdIdsData.h"

namespace scenes {
using namespace engine;
using namespace game;

namespace {
Ref<ZephAdmobAdsManager> g_made;  // the manager made here, while it lives

// The trigger the other scenes ask for ads through. It stays from the moment it is made: a
// scene loaded before its first frame (a script's first line, say) must not take it away,
// since the facade that outlives that load would never make another.
void CreateAdTrigger() {
  if (showAD::instance || FindObjectOfType<showAD>()) return;
  GameObject* g = GameObject::Create("showAD");
  DontDestroyOnLoad(g);
  g->AddComponent<showAD>();
}
}  // namespace

void CreateAdObjects() {
  // Exactly one facade serves the run: a scene (or a test) that brings its own keeps it.
  if (AdsHandler* ads = AdsHandler::Find()) {
    if (g_made && ads == g_made.get()) CreateAdTrigger();
    return;
  }
  AdIdsData ids;
  std::string err;
  if (!LoadAdIds(AdIdsPath(), ids, err)) {
    // Every scene asks again (the file may have been mended meanwhile); the same fault is
    // told once.
    static std::string told;
    if (err != told) Log::Error(err + "; ads are off for this run");
    told = err;
    return;
  }
  GameObject* g = GameObject::Create("AdsManager");
  auto* m = g->AddComponent<ZephAdmobAdsManager>();
  g_made = m;
  m->EnableTestModeAds = ids.EnableTestModeAds;
  m->DisableDebugLogs = ids.DisableDebugLogs;
  m->banner1 = ids.banner1;
  m->banner2 = ids.banner2;
  m->AndroidAdmob_Ads_ID = ids.AndroidAdmob_Ads_ID;
  m->IosAndroid_Ads_ID = ids.IosAndroid_Ads_ID;
  m->TestAdmob_Ads_ID = ids.TestAdmob_Ads_ID;
  g->AddComponent<GDPR_ZephManager>();

  // The short overlay behind which ShowInt asks for an interstitial.
  GameObject* canvas = kit::RootCanvas("AdsLoadingCanvas", 0.5f, 20000);
  DontDestroyOnLoad(canvas);
  GameObject* overlay = kit::Stretched(canvas, "Loading");
  overlay->AddComponent<Image>()->color = kit::kShade;
  kit::Label(overlay, "Text", "Loading…", 84, kit::kWhite, {800, 160});
  auto* la = overlay->AddComponent<LoadingAds>();
  la->handler = m;
  overlay->SetActive(false);
  m->Loading = overlay;

  CreateAdTrigger();
  // Like the trigger, it keeps itself across loads only when it starts; kept from the outset,
  // it also outlives a first scene that gives way before its first frame.
  if (!appOpenManager::instance) {
    GameObject* appOpen = GameObject::Create("AppOpenManager");
    DontDestroyOnLoad(appOpen);
    auto* ao = appOpen->AddComponent<appOpenManager>();
    ao->TestAds = ids.appOpenTestAds;
    ao->Admob_App_Open = ids.Admob_App_Open;
    ao->TestUnitId = ids.appOpenTestUnitId;
  }
}

}  // namespace scenes
