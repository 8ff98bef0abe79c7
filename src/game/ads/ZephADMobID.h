/*
 * Holds one set of ad ids as plain strings and lets generic code walk them by name. ForEachField
 * is the single list of fields, and the FieldTraits specialisation at the end uses it to turn a
 * set into a JSON object for the engine.
 */
#pragma once
#include <string>

#include "engine/Reflect.h"

namespace game {

// The ad unit ids of one platform or mode: configuration, read from data, never built in.
struct ZephADMobID {
  std::string UnityId;
  std::string Unity_Interstitial_ID;
  std::string Unity_RewardedVideo;
  std::string AdmobAPPID;
  std::string Intersitial;
  std::string SmallBanner_1_Medium_Ecpm;
  std::string Small_banners_1_Low_Ecpm;
  std::string SmallBanner_2_Medium_Ecpm;
  std::string Small_banners_2_Low_Ecpm;
  std::string MediumBanner_Medium_Ecpm;
  std::string MediumBanner_Low_Ecpm;
  std::string RewardedVideo;
  std::string RewardedInt;

  // Field names and members, in declaration order (the dump and the data reader share it).
  template <class F>
  static void ForEachField(F&& f) {
    // Passes a pointer to member rather than a value, so one list serves reading and writing on
    // whichever instance the caller applies it to. A field left out here still compiles but is
    // missing from the JSON.
    f("UnityId", &ZephADMobID::UnityId);
    f("Unity_Interstitial_ID", &ZephADMobID::Unity_Interstitial_ID);
    f("Unity_RewardedVideo", &ZephADMobID::Unity_RewardedVideo);
    f("AdmobAPPID", &ZephADMobID::AdmobAPPID);
    f("Intersitial", &ZephADMobID::Intersitial);
    f("SmallBanner_1_Medium_Ecpm", &ZephADMobID::SmallBanner_1_Medium_Ecpm);
    f("Small_banners_1_Low_Ecpm", &ZephADMobID::Small_banners_1_Low_Ecpm);
    f("SmallBanner_2_Medium_Ecpm", &ZephADMobID::SmallBanner_2_Medium_Ecpm);
    f("Small_banners_2_Low_Ecpm", &ZephADMobID::Small_banners_2_Low_Ecpm);
    f("MediumBanner_Medium_Ecpm", &ZephADMobID::MediumBanner_Medium_Ecpm);
    f("MediumBanner_Low_Ecpm", &ZephADMobID::MediumBanner_Low_Ecpm);
    f("RewardedVideo", &ZephADMobID::RewardedVideo);
    f("RewardedInt", &ZephADMobID::RewardedInt);
  }
};

}  // namespace game

namespace engine {
template <>
struct FieldTraits<game::ZephADMobID> {
  static Json ToJson(const game::ZephADMobID& v) {
    Json o = Json::object();
    game::ZephADMobID::ForEachField([&](const char* n, std::string game::ZephADMobID::*m) { o[n] = v.*m; });
    return o;
  }
  // Refuses text input and leaves the target unchanged.
  static bool FromText(const std::string&, game::ZephADMobID&) { return false; }
  // Nothing to do: the members are strings and hold no object references.
  static void Remap(game::ZephADMobID&, const Remapper&) {}
};
}  // namespace engine
