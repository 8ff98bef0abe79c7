/*
 * Gives ad happenings fixed numeric ids and declares the static calls that report them, together
 * with level starts, failures and completions. An ad id goes to LogSender, while LogGAEvent takes
 * a ready text and the level calls take a game mode and a number. EventName and IdName turn an id
 * into two different texts: the name that is reported and the name of the enumerator. None of
 * these calls needs an instance of the component.
 */
#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace game {

// Ids of the ad happenings the manager reports; LogSender maps each to its event name.
enum class AdmobEvents : int {
  // The two start-up ids carry no tier. From 2 to 85 the ids run in threes, High, Medium, Low, so
  // (id - 2) % 3 gives the tier: 7 gives 2, which is Low.
  Initializing = 0,
  Initialized = 1,
  LoadInterstitial_High_Ecpm = 2,
  LoadInterstitial_Medium_Ecpm = 3,
  LoadIntersitiatial_Low_Ecpm = 4,
  ShowInterstitial_High_Ecpm = 5,
  ShowInterstitial_Medium_Ecpm = 6,
  ShowIntersititial_Low_Ecpm = 7,
  Interstitial_WillDisplay_High_Ecpm = 8,
  Interstitial_WillDisplay_Medium_Ecpm = 9,
  Interstitial_WillDisplay_Low_Ecpm = 10,
  Interstitial_Displayed_High_Ecpm = 11,
  // Spelling varies inside a group, so the name of one tier can't be built from another's by
  // swapping the tier word.
  Interstilial_Displayed_Medium_Ecpm = 12,
  Interstital_Displayed_Low_Ecpm = 13,
  Interstitial_NoInventory_High_Ecpm = 14,
  Interstilial_NoInventory_Medium_Ecpm = 15,
  Interstitial_NoInventory_Low_Ecpm = 16,
  Interstitial_Closed_High_Ecpm = 17,
  Interstitial_Closed_Medium_Ecpm = 18,
  Interstitial_Closed_Low_Ecpm = 19,
  // Ids are not in order of time: Loaded starts at 20 and Show at 5, although loading comes first,
  // so comparing ids says nothing about progress.
  Interstitial_Loaded_High_Ecpm = 20,
  Interstitial_Loaded_Medium_Ecpm = 21,
  Interstitial_Loaded_Low_Ecpm = 22,
  // Banners have five steps, without WillDisplay and Closed, which makes 15 ids per size.
  SmallBanner_Load_HighEcpm = 23,
  SmallBanner_Load_MediumEcpm = 24,
  SmallBanner_Load_LowEcpm = 25,
  SmallBanner_Show_HighEcpm = 26,
  SmallBanner_Show_MediumEcpm = 27,
  SmallBanner_Show_LowEcpm = 28,
  SmallBanner_Loaded_HighEcpm = 29,
  SmallBannner_Loaded_MediumEcpm = 30,
  SmallBanner_Loaded_LowEcpm = 31,
  SmallBanner_Displayed_HighEcpm = 32,
  SmallBanner_Displayed_MediumEcpm = 33,
  SmallBanner_Displayed_LowEcpm = 34,
  SmallBanner_NoInventory_HighEcpm = 35,
  SmallBanner_NoInventory_MediumEcpm = 36,
  SmallBanner_NoInventory_LowEcpm = 37,
  MediumBanner_Load_HighEcpm = 38,
  MediumBanner_Load_MediumEcpm = 39,
  MediumBanner_Load_LowEcpm = 40,
  MediumBanner_Show_HighEcpm = 41,
  MediumBanner_Show_MediumEcpm = 42,
  MediumBanner_Show_LowEcpm = 43,
  MediumBanner_Loaded_HighEcpm = 44,
  MediumBanner_Loaded_MediumEcpm = 45,
  MediumBanner_Loaded_LowEcpm = 46,
  MediumBanner_Displayed_HighEcpm = 47,
  MediumBanner_Displayed_MediumEcpm = 48,
  MediumBanner_Displayed_LowEcpm = 49,
  MediumBanner_NoInventory_HighEcpm = 50,
  MediumBanner_NoInventory_MediumEcpm = 51,
  MediumBanner_NoInventory_LowEcpm = 52,
  // Repeats the interstitial order 51 higher: Closed for Low is 19 there and 70 here.
  LoadRewardedVideo_High_Ecpm = 53,
  LoadRewardedVideo_Medium_Ecpm = 54,
  LoadRewardedVideo_Low_Ecpm = 55,
  ShowRewardedVideo_High_Ecpm = 56,
  ShowRewardedVideo_Medium_Ecpm = 57,
  ShowRewardedVideo_Low_Ecpm = 58,
  RewardedVideo_WillDisplay_High_Ecpm = 59,
  RewardedVideo_WillDisplay_Medium_Ecpm = 60,
  RewardedVideo_WillDisplay_Low_Ecpm = 61,
  RewardedVideo_Displayed_High_Ecpm = 62,
  RewardedVideo_Displayed_Medium_Ecpm = 63,
  RewardedVideo_Displayed_Low_Ecpm = 64,
  RewardedVideo_NoInventory_High_Ecpm = 65,
  RewardedVideo_NoInventory_Medium_Ecpm = 66,
  RewardedVideo_NoInventory_Low_Ecpm = 67,
  RewardedVideo_Closed_High_Ecpm = 68,
  RewardedVideo_Closed_Medium_Ecpm = 69,
  RewardedVideo_Closed_Low_Ecpm = 70,
  RewardedVideo_Loaded_High_Ecpm = 71,
  RewardedVideo_Loaded_Medium_Ecpm = 72,
  RewardedVideo_Loaded_Low_Ecpm = 73,
  RewardedAdReward_H_ECPM = 74,
  RewardedAdReward_M_ECPM = 75,
  RewardedAdReward_L_ECPM = 76,
  LoadRewardedInterstitialAd_H_ECPM = 77,
  LoadRewardedInterstitialAd_M_ECPM = 78,
  LoadRewardedInterstitialAd_L_ECPM = 79,
  ShowRewardedInterstitialAd_H_ECPM = 80,
  ShowRewardedInterstitialAd_M_ECPM = 81,
  ShowRewardedInterstitialAd_L_ECPM = 82,
  RewardedInterstitialNoInventory_H_ECPM = 83,
  RewardedInterstitialNoInventory_M_ECPM = 84,
  RewardedInterstitialNoInventory_L_ECPM = 85,
  // From here the ids are grouped by tier, with Displayed, Closed and Reward inside each, so the
  // modulo rule for the tier ends at 85: 87 is Closed for High, yet (87 - 2) % 3 is 1.
  RewardedInterstitialAdDisplayed_H_ECPM = 86,
  RewardedInterstitialAdClosed_H_ECPM = 87,
  RewardedInterstitialAdReward_H_ECPM = 88,
  RewardedInterstitialAdDisplayed_M_ECPM = 89,
  RewardedInterstitialAdClosed_M_ECPM = 90,
  RewardedInterstitialAdReward_M_ECPM = 91,
  RewardedInterstitialAdDisplayed_L_ECPM = 92,
  RewardedInterstitialAdClosed_L_ECPM = 93,
  RewardedInterstitialAdReward_L_ECPM = 94,
};

// Turns ad and level happenings into analytics events, each with a "Zeph >> " line.
class Admob_LogHelper : public engine::Component {
  SP_COMPONENT(Admob_LogHelper)
 public:
  static void LogSender(AdmobEvents Log);
  // The view does not own its text, so the characters must stay valid for the length of the call.
  static void LogGAEvent(std::string_view log);
  static void MissionOrLevelStartedEventLog(const std::string& GameMode, int LevelNumber);
  static void MissionOrLevelFailEventLog(const std::string& GameMode, int LevelNumber);
  static void MissionOrLevelCompletedEventLog(const std::string& GameMode, int LevelNumber);
  // The event name of an id, or empty for the silent ids and values outside the table.
  static std::string_view EventName(AdmobEvents id);
  static std::string_view IdName(AdmobEvents id);  // the enumeration name, empty outside it
};

}  // namespace game
