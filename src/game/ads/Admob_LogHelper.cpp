/*
 * Turns ad lifecycle ids and level results into text and passes that text to both the log and
 * engine::Analytics. An ad id enters through LogSender, which looks it up in EventName and, when a
 * name comes back, hands it to LogGAEvent. Level events skip the table: their names are built from
 * the game mode and the level number and go out through the local helper LevelEvent. IdName stands
 * beside this path: it gives the enumerator's own spelling and sends nothing. Nothing here stores
 * state between calls.
 */
#include "game/ads/Admob_LogHelper.h"

#include <string>

#include "engine/Analytics.h"
#include "game/ads/Logging.h"

namespace game {

// Reflect below is empty, so the component exposes no fields through reflection; a field added to
// the class later would need its own entry there.
SP_DEFINE_COMPONENT(Admob_LogHelper, engine::Component)
void Admob_LogHelper::Reflect(engine::TypeBuilder<Admob_LogHelper>&) {}

// Maps an id to the exact text sent to analytics. Apart from the first two, each string is made of
// Admob, an ad format, a stage and a tier: Interstitial_Closed_Low_Ecpm gives
// Admob_iAd_Closed_L_Ecpm. The views point at string literals, which live as long as the program,
// so a caller may keep them. An empty view means that the id has no event.
std::string_view Admob_LogHelper::EventName(AdmobEvents id) {
  switch (id) {
    // These two strings carry neither a format nor a tier, so code that splits event names at
    // underscores finds a single part here.
    case AdmobEvents::Initializing: return "AdmobInitializing";
    case AdmobEvents::Initialized: return "AdmobInitialized";
    // Interstitial ids use iAd. Each stage takes three cases, one per tier, and the stage text is
    // not always the enumerator's word: Load becomes LoadRequest and Show becomes ShowCall.
    case AdmobEvents::LoadInterstitial_High_Ecpm: return "Admob_iAd_LoadRequest_H_Ecpm";
    case AdmobEvents::LoadInterstitial_Medium_Ecpm: return "Admob_iAd_LoadRequest_M_Ecpm";
    case AdmobEvents::LoadIntersitiatial_Low_Ecpm: return "Admob_iAd_LoadRequest_L_Ecpm";
    case AdmobEvents::ShowInterstitial_High_Ecpm: return "Admob_iAd_ShowCall_H_Ecpm";
    case AdmobEvents::ShowInterstitial_Medium_Ecpm: return "Admob_iAd_ShowCall_M_Ecpm";
    case AdmobEvents::ShowIntersititial_Low_Ecpm: return "Admob_iAd_ShowCall_L_Ecpm";
    // WillDisplay is a stage of its own, separate from Displayed below; in this table only the iAd
    // and rAd strings have it.
    case AdmobEvents::Interstitial_WillDisplay_High_Ecpm: return "Admob_iAd_WillDisplay_H_Ecpm";
    case AdmobEvents::Interstitial_WillDisplay_Medium_Ecpm: return "Admob_iAd_WillDisplay_M_Ecpm";
    case AdmobEvents::Interstitial_WillDisplay_Low_Ecpm: return "Admob_iAd_WillDisplay_L_Ecpm";
    case AdmobEvents::Interstitial_Displayed_High_Ecpm: return "Admob_iAd_Displayed_H_Ecpm";
    case AdmobEvents::Interstilial_Displayed_Medium_Ecpm: return "Admob_iAd_Displayed_M_Ecpm";
    case AdmobEvents::Interstital_Displayed_Low_Ecpm: return "Admob_iAd_Displayed_L_Ecpm";
    // The stage text is NoInventery for iAd, rAd and riAd but NoInventory for AB and MB, so a
    // filter on event names has to match both forms.
    case AdmobEvents::Interstitial_NoInventory_High_Ecpm: return "Admob_iAd_NoInventery_H_Ecpm";
    case AdmobEvents::Interstilial_NoInventory_Medium_Ecpm: return "Admob_iAd_NoInventery_M_Ecpm";
    case AdmobEvents::Interstitial_NoInventory_Low_Ecpm: return "Admob_iAd_NoInventery_L_Ecpm";
    // Closed has strings for iAd, rAd and riAd, and none for the two banner formats.
    case AdmobEvents::Interstitial_Closed_High_Ecpm: return "Admob_iAd_Closed_H_Ecpm";
    case AdmobEvents::Interstitial_Closed_Medium_Ecpm: return "Admob_iAd_Closed_M_Ecpm";
    case AdmobEvents::Interstitial_Closed_Low_Ecpm: return "Admob_iAd_Closed_L_Ecpm";
    // A prefix filter on Admob_iAd_Load matches these strings as well as the LoadRequest ones; it
    // takes the full stage word to tell the two apart.
    case AdmobEvents::Interstitial_Loaded_High_Ecpm: return "Admob_iAd_Loaded_H_Ecpm";
    case AdmobEvents::Interstitial_Loaded_Medium_Ecpm: return "Admob_iAd_Loaded_M_Ecpm";
    case AdmobEvents::Interstitial_Loaded_Low_Ecpm: return "Admob_iAd_Loaded_L_Ecpm";
    // SmallBanner ids map to AB. The enumerators join the tier to Ecpm, as in HighEcpm, yet the
    // strings keep the separate H_Ecpm ending, so one suffix rule finds a tier across all formats.
    case AdmobEvents::SmallBanner_Load_HighEcpm: return "Admob_AB_LoadRequest_H_Ecpm";
    case AdmobEvents::SmallBanner_Load_MediumEcpm: return "Admob_AB_LoadRequest_M_Ecpm";
    case AdmobEvents::SmallBanner_Load_LowEcpm: return "Admob_AB_LoadRequest_L_Ecpm";
    case AdmobEvents::SmallBanner_Show_HighEcpm: return "Admob_AB_ShowCall_H_Ecpm";
    case AdmobEvents::SmallBanner_Show_MediumEcpm: return "Admob_AB_ShowCall_M_Ecpm";
    case AdmobEvents::SmallBanner_Show_LowEcpm: return "Admob_AB_ShowCall_L_Ecpm";
    case AdmobEvents::SmallBanner_Loaded_HighEcpm: return "Admob_AB_Loaded_H_Ecpm";
    case AdmobEvents::SmallBannner_Loaded_MediumEcpm: return "Admob_AB_Loaded_M_Ecpm";
    case AdmobEvents::SmallBanner_Loaded_LowEcpm: return "Admob_AB_Loaded_L_Ecpm";
    case AdmobEvents::SmallBanner_Displayed_HighEcpm: return "Admob_AB_Displayed_H_Ecpm";
    case AdmobEvents::SmallBanner_Displayed_MediumEcpm: return "Admob_AB_Displayed_M_Ecpm";
    case AdmobEvents::SmallBanner_Displayed_LowEcpm: return "Admob_AB_Displayed_L_Ecpm";
    case AdmobEvents::SmallBanner_NoInventory_HighEcpm: return "Admob_AB_NoInventory_H_Ecpm";
    case AdmobEvents::SmallBanner_NoInventory_MediumEcpm: return "Admob_AB_NoInventory_M_Ecpm";
    case AdmobEvents::SmallBanner_NoInventory_LowEcpm: return "Admob_AB_NoInventory_L_Ecpm";
    // MediumBanner ids map to MB and repeat the five AB stages in the same order, so the two
    // blocks can be compared line by line when one of them changes.
    case AdmobEvents::MediumBanner_Load_HighEcpm: return "Admob_MB_LoadRequest_H_Ecpm";
    case AdmobEvents::MediumBanner_Load_MediumEcpm: return "Admob_MB_LoadRequest_M_Ecpm";
    case AdmobEvents::MediumBanner_Load_LowEcpm: return "Admob_MB_LoadRequest_L_Ecpm";
    case AdmobEvents::MediumBanner_Show_HighEcpm: return "Admob_MB_ShowCall_H_Ecpm";
    case AdmobEvents::MediumBanner_Show_MediumEcpm: return "Admob_MB_ShowCall_M_Ecpm";
    case AdmobEvents::MediumBanner_Show_LowEcpm: return "Admob_MB_ShowCall_L_Ecpm";
    case AdmobEvents::MediumBanner_Loaded_HighEcpm: return "Admob_MB_Loaded_H_Ecpm";
    case AdmobEvents::MediumBanner_Loaded_MediumEcpm: return "Admob_MB_Loaded_M_Ecpm";
    case AdmobEvents::MediumBanner_Loaded_LowEcpm: return "Admob_MB_Loaded_L_Ecpm";
    case AdmobEvents::MediumBanner_Displayed_HighEcpm: return "Admob_MB_Displayed_H_Ecpm";
    case AdmobEvents::MediumBanner_Displayed_MediumEcpm: return "Admob_MB_Displayed_M_Ecpm";
    case AdmobEvents::MediumBanner_Displayed_LowEcpm: return "Admob_MB_Displayed_L_Ecpm";
    case AdmobEvents::MediumBanner_NoInventory_HighEcpm: return "Admob_MB_NoInventory_H_Ecpm";
    case AdmobEvents::MediumBanner_NoInventory_MediumEcpm: return "Admob_MB_NoInventory_M_Ecpm";
    case AdmobEvents::MediumBanner_NoInventory_LowEcpm: return "Admob_MB_NoInventory_L_Ecpm";
    // RewardedVideo ids map to rAd and run through the same seven stages as iAd, in the same
    // order. The reward is not among them: the RewardedAdReward ids have no case here and end in
    // the default.
    case AdmobEvents::LoadRewardedVideo_High_Ecpm: return "Admob_rAd_LoadRequest_H_Ecpm";
    case AdmobEvents::LoadRewardedVideo_Medium_Ecpm: return "Admob_rAd_LoadRequest_M_Ecpm";
    case AdmobEvents::LoadRewardedVideo_Low_Ecpm: return "Admob_rAd_LoadRequest_L_Ecpm";
    case AdmobEvents::ShowRewardedVideo_High_Ecpm: return "Admob_rAd_ShowCall_H_Ecpm";
    case AdmobEvents::ShowRewardedVideo_Medium_Ecpm: return "Admob_rAd_ShowCall_M_Ecpm";
    case AdmobEvents::ShowRewardedVideo_Low_Ecpm: return "Admob_rAd_ShowCall_L_Ecpm";
    case AdmobEvents::RewardedVideo_WillDisplay_High_Ecpm: return "Admob_rAd_WillDisplay_H_Ecpm";
    case AdmobEvents::RewardedVideo_WillDisplay_Medium_Ecpm: return "Admob_rAd_WillDisplay_M_Ecpm";
    case AdmobEvents::RewardedVideo_WillDisplay_Low_Ecpm: return "Admob_rAd_WillDisplay_L_Ecpm";
    case AdmobEvents::RewardedVideo_Displayed_High_Ecpm: return "Admob_rAd_Displayed_H_Ecpm";
    case AdmobEvents::RewardedVideo_Displayed_Medium_Ecpm: return "Admob_rAd_Displayed_M_Ecpm";
    case AdmobEvents::RewardedVideo_Displayed_Low_Ecpm: return "Admob_rAd_Displayed_L_Ecpm";
    case AdmobEvents::RewardedVideo_NoInventory_High_Ecpm: return "Admob_rAd_NoInventery_H_Ecpm";
    case AdmobEvents::RewardedVideo_NoInventory_Medium_Ecpm: return "Admob_rAd_NoInventery_M_Ecpm";
    case AdmobEvents::RewardedVideo_NoInventory_Low_Ecpm: return "Admob_rAd_NoInventery_L_Ecpm";
    case AdmobEvents::RewardedVideo_Closed_High_Ecpm: return "Admob_rAd_Closed_H_Ecpm";
    case AdmobEvents::RewardedVideo_Closed_Medium_Ecpm: return "Admob_rAd_Closed_M_Ecpm";
    case AdmobEvents::RewardedVideo_Closed_Low_Ecpm: return "Admob_rAd_Closed_L_Ecpm";
    case AdmobEvents::RewardedVideo_Loaded_High_Ecpm: return "Admob_rAd_Loaded_H_Ecpm";
    case AdmobEvents::RewardedVideo_Loaded_Medium_Ecpm: return "Admob_rAd_Loaded_M_Ecpm";
    case AdmobEvents::RewardedVideo_Loaded_Low_Ecpm: return "Admob_rAd_Loaded_L_Ecpm";
    // RewardedInterstitial ids map to riAd. Their enumerators end in ECPM while the strings end in
    // Ecpm, which matters to a comparison that respects case.
    case AdmobEvents::LoadRewardedInterstitialAd_H_ECPM: return "Admob_riAd_LoadRequest_H_Ecpm";
    case AdmobEvents::LoadRewardedInterstitialAd_M_ECPM: return "Admob_riAd_LoadRequest_M_Ecpm";
    case AdmobEvents::LoadRewardedInterstitialAd_L_ECPM: return "Admob_riAd_LoadRequest_L_Ecpm";
    case AdmobEvents::ShowRewardedInterstitialAd_H_ECPM: return "Admob_riAd_ShowCall_H_Ecpm";
    case AdmobEvents::ShowRewardedInterstitialAd_M_ECPM: return "Admob_riAd_ShowCall_M_Ecpm";
    case AdmobEvents::ShowRewardedInterstitialAd_L_ECPM: return "Admob_riAd_ShowCall_L_Ecpm";
    case AdmobEvents::RewardedInterstitialNoInventory_H_ECPM: return "Admob_riAd_NoInventery_H_Ecpm";
    case AdmobEvents::RewardedInterstitialNoInventory_M_ECPM: return "Admob_riAd_NoInventery_M_Ecpm";
    case AdmobEvents::RewardedInterstitialNoInventory_L_ECPM: return "Admob_riAd_NoInventery_L_Ecpm";
    // From here the cases run by tier and no longer by stage: Displayed and Closed for H, then for
    // M, then for L.
    case AdmobEvents::RewardedInterstitialAdDisplayed_H_ECPM: return "Admob_riAd_Displayed_H_Ecpm";
    case AdmobEvents::RewardedInterstitialAdClosed_H_ECPM: return "Admob_riAd_Closed_H_Ecpm";
    case AdmobEvents::RewardedInterstitialAdDisplayed_M_ECPM: return "Admob_riAd_Displayed_M_Ecpm";
    case AdmobEvents::RewardedInterstitialAdClosed_M_ECPM: return "Admob_riAd_Closed_M_Ecpm";
    case AdmobEvents::RewardedInterstitialAdDisplayed_L_ECPM: return "Admob_riAd_Displayed_L_Ecpm";
    case AdmobEvents::RewardedInterstitialAdClosed_L_ECPM: return "Admob_riAd_Closed_L_Ecpm";
    // Takes the reward ids that IdName lists and this table does not, and any value outside the
    // enum. The empty view tells LogSender to send nothing. With a default present, a compiler's
    // usual warning about unhandled enumerators stays quiet, so whoever adds an id has to remember
    // its case here.
    default: return {};
  }
}

// Gives the enumerator's own name letter for letter, so a search for the returned text leads to
// the id: LoadIntersitiatial_Low_Ecpm comes back just like that, where EventName gives
// Admob_iAd_LoadRequest_L_Ecpm. The compiler checks the case labels but not the strings, so
// renaming an enumerator means editing its string by hand.
std::string_view Admob_LogHelper::IdName(AdmobEvents id) {
  // With no default, a compiler that warns about unhandled enumerators can report an id missing
  // from this switch; adding a default would silence it.
  switch (id) {
    case AdmobEvents::Initializing: return "Initializing";
    case AdmobEvents::Initialized: return "Initialized";
    case AdmobEvents::LoadInterstitial_High_Ecpm: return "LoadInterstitial_High_Ecpm";
    case AdmobEvents::LoadInterstitial_Medium_Ecpm: return "LoadInterstitial_Medium_Ecpm";
    case AdmobEvents::LoadIntersitiatial_Low_Ecpm: return "LoadIntersitiatial_Low_Ecpm";
    case AdmobEvents::ShowInterstitial_High_Ecpm: return "ShowInterstitial_High_Ecpm";
    case AdmobEvents::ShowInterstitial_Medium_Ecpm: return "ShowInterstitial_Medium_Ecpm";
    case AdmobEvents::ShowIntersititial_Low_Ecpm: return "ShowIntersititial_Low_Ecpm";
    case AdmobEvents::Interstitial_WillDisplay_High_Ecpm: return "Interstitial_WillDisplay_High_Ecpm";
    case AdmobEvents::Interstitial_WillDisplay_Medium_Ecpm: return "Interstitial_WillDisplay_Medium_Ecpm";
    case AdmobEvents::Interstitial_WillDisplay_Low_Ecpm: return "Interstitial_WillDisplay_Low_Ecpm";
    case AdmobEvents::Interstitial_Displayed_High_Ecpm: return "Interstitial_Displayed_High_Ecpm";
    case AdmobEvents::Interstilial_Displayed_Medium_Ecpm: return "Interstilial_Displayed_Medium_Ecpm";
    case AdmobEvents::Interstital_Displayed_Low_Ecpm: return "Interstital_Displayed_Low_Ecpm";
    case AdmobEvents::Interstitial_NoInventory_High_Ecpm: return "Interstitial_NoInventory_High_Ecpm";
    case AdmobEvents::Interstilial_NoInventory_Medium_Ecpm: return "Interstilial_NoInventory_Medium_Ecpm";
    case AdmobEvents::Interstitial_NoInventory_Low_Ecpm: return "Interstitial_NoInventory_Low_Ecpm";
    case AdmobEvents::Interstitial_Closed_High_Ecpm: return "Interstitial_Closed_High_Ecpm";
    case AdmobEvents::Interstitial_Closed_Medium_Ecpm: return "Interstitial_Closed_Medium_Ecpm";
    case AdmobEvents::Interstitial_Closed_Low_Ecpm: return "Interstitial_Closed_Low_Ecpm";
    case AdmobEvents::Interstitial_Loaded_High_Ecpm: return "Interstitial_Loaded_High_Ecpm";
    case AdmobEvents::Interstitial_Loaded_Medium_Ecpm: return "Interstitial_Loaded_Medium_Ecpm";
    case AdmobEvents::Interstitial_Loaded_Low_Ecpm: return "Interstitial_Loaded_Low_Ecpm";
    case AdmobEvents::SmallBanner_Load_HighEcpm: return "SmallBanner_Load_HighEcpm";
    case AdmobEvents::SmallBanner_Load_MediumEcpm: return "SmallBanner_Load_MediumEcpm";
    case AdmobEvents::SmallBanner_Load_LowEcpm: return "SmallBanner_Load_LowEcpm";
    case AdmobEvents::SmallBanner_Show_HighEcpm: return "SmallBanner_Show_HighEcpm";
    case AdmobEvents::SmallBanner_Show_MediumEcpm: return "SmallBanner_Show_MediumEcpm";
    case AdmobEvents::SmallBanner_Show_LowEcpm: return "SmallBanner_Show_LowEcpm";
    case AdmobEvents::SmallBanner_Loaded_HighEcpm: return "SmallBanner_Loaded_HighEcpm";
    // A label has to match the enum's declaration to compile, and the string follows the label, so
    // a change to SmallBannner_Loaded_MediumEcpm must be made in the enum, in EventName and here
    // together.
    case AdmobEvents::SmallBannner_Loaded_MediumEcpm: return "SmallBannner_Loaded_MediumEcpm";
    case AdmobEvents::SmallBanner_Loaded_LowEcpm: return "SmallBanner_Loaded_LowEcpm";
    case AdmobEvents::SmallBanner_Displayed_HighEcpm: return "SmallBanner_Displayed_HighEcpm";
    case AdmobEvents::SmallBanner_Displayed_MediumEcpm: return "SmallBanner_Displayed_MediumEcpm";
    case AdmobEvents::SmallBanner_Displayed_LowEcpm: return "SmallBanner_Displayed_LowEcpm";
    case AdmobEvents::SmallBanner_NoInventory_HighEcpm: return "SmallBanner_NoInventory_HighEcpm";
    case AdmobEvents::SmallBanner_NoInventory_MediumEcpm: return "SmallBanner_NoInventory_MediumEcpm";
    case AdmobEvents::SmallBanner_NoInventory_LowEcpm: return "SmallBanner_NoInventory_LowEcpm";
    case AdmobEvents::MediumBanner_Load_HighEcpm: return "MediumBanner_Load_HighEcpm";
    case AdmobEvents::MediumBanner_Load_MediumEcpm: return "MediumBanner_Load_MediumEcpm";
    case AdmobEvents::MediumBanner_Load_LowEcpm: return "MediumBanner_Load_LowEcpm";
    case AdmobEvents::MediumBanner_Show_HighEcpm: return "MediumBanner_Show_HighEcpm";
    case AdmobEvents::MediumBanner_Show_MediumEcpm: return "MediumBanner_Show_MediumEcpm";
    case AdmobEvents::MediumBanner_Show_LowEcpm: return "MediumBanner_Show_LowEcpm";
    case AdmobEvents::MediumBanner_Loaded_HighEcpm: return "MediumBanner_Loaded_HighEcpm";
    case AdmobEvents::MediumBanner_Loaded_MediumEcpm: return "MediumBanner_Loaded_MediumEcpm";
    case AdmobEvents::MediumBanner_Loaded_LowEcpm: return "MediumBanner_Loaded_LowEcpm";
    case AdmobEvents::MediumBanner_Displayed_HighEcpm: return "MediumBanner_Displayed_HighEcpm";
    case AdmobEvents::MediumBanner_Displayed_MediumEcpm: return "MediumBanner_Displayed_MediumEcpm";
    case AdmobEvents::MediumBanner_Displayed_LowEcpm: return "MediumBanner_Displayed_LowEcpm";
    case AdmobEvents::MediumBanner_NoInventory_HighEcpm: return "MediumBanner_NoInventory_HighEcpm";
    case AdmobEvents::MediumBanner_NoInventory_MediumEcpm: return "MediumBanner_NoInventory_MediumEcpm";
    case AdmobEvents::MediumBanner_NoInventory_LowEcpm: return "MediumBanner_NoInventory_LowEcpm";
    case AdmobEvents::LoadRewardedVideo_High_Ecpm: return "LoadRewardedVideo_High_Ecpm";
    case AdmobEvents::LoadRewardedVideo_Medium_Ecpm: return "LoadRewardedVideo_Medium_Ecpm";
    case AdmobEvents::LoadRewardedVideo_Low_Ecpm: return "LoadRewardedVideo_Low_Ecpm";
    case AdmobEvents::ShowRewardedVideo_High_Ecpm: return "ShowRewardedVideo_High_Ecpm";
    case AdmobEvents::ShowRewardedVideo_Medium_Ecpm: return "ShowRewardedVideo_Medium_Ecpm";
    case AdmobEvents::ShowRewardedVideo_Low_Ecpm: return "ShowRewardedVideo_Low_Ecpm";
    case AdmobEvents::RewardedVideo_WillDisplay_High_Ecpm: return "RewardedVideo_WillDisplay_High_Ecpm";
    case AdmobEvents::RewardedVideo_WillDisplay_Medium_Ecpm: return "RewardedVideo_WillDisplay_Medium_Ecpm";
    case AdmobEvents::RewardedVideo_WillDisplay_Low_Ecpm: return "RewardedVideo_WillDisplay_Low_Ecpm";
    case AdmobEvents::RewardedVideo_Displayed_High_Ecpm: return "RewardedVideo_Displayed_High_Ecpm";
    case AdmobEvents::RewardedVideo_Displayed_Medium_Ecpm: return "RewardedVideo_Displayed_Medium_Ecpm";
    case AdmobEvents::RewardedVideo_Displayed_Low_Ecpm: return "RewardedVideo_Displayed_Low_Ecpm";
    case AdmobEvents::RewardedVideo_NoInventory_High_Ecpm: return "RewardedVideo_NoInventory_High_Ecpm";
    case AdmobEvents::RewardedVideo_NoInventory_Medium_Ecpm: return "RewardedVideo_NoInventory_Medium_Ecpm";
    case AdmobEvents::RewardedVideo_NoInventory_Low_Ecpm: return "RewardedVideo_NoInventory_Low_Ecpm";
    case AdmobEvents::RewardedVideo_Closed_High_Ecpm: return "RewardedVideo_Closed_High_Ecpm";
    case AdmobEvents::RewardedVideo_Closed_Medium_Ecpm: return "RewardedVideo_Closed_Medium_Ecpm";
    case AdmobEvents::RewardedVideo_Closed_Low_Ecpm: return "RewardedVideo_Closed_Low_Ecpm";
    case AdmobEvents::RewardedVideo_Loaded_High_Ecpm: return "RewardedVideo_Loaded_High_Ecpm";
    case AdmobEvents::RewardedVideo_Loaded_Medium_Ecpm: return "RewardedVideo_Loaded_Medium_Ecpm";
    case AdmobEvents::RewardedVideo_Loaded_Low_Ecpm: return "RewardedVideo_Loaded_Low_Ecpm";
    // The three RewardedAdReward ids have a name here but no event text: IdName returns
    // RewardedAdReward_H_ECPM, while LogSender given the same id sends nothing.
    case AdmobEvents::RewardedAdReward_H_ECPM: return "RewardedAdReward_H_ECPM";
    case AdmobEvents::RewardedAdReward_M_ECPM: return "RewardedAdReward_M_ECPM";
    case AdmobEvents::RewardedAdReward_L_ECPM: return "RewardedAdReward_L_ECPM";
    case AdmobEvents::LoadRewardedInterstitialAd_H_ECPM: return "LoadRewardedInterstitialAd_H_ECPM";
    case AdmobEvents::LoadRewardedInterstitialAd_M_ECPM: return "LoadRewardedInterstitialAd_M_ECPM";
    case AdmobEvents::LoadRewardedInterstitialAd_L_ECPM: return "LoadRewardedInterstitialAd_L_ECPM";
    case AdmobEvents::ShowRewardedInterstitialAd_H_ECPM: return "ShowRewardedInterstitialAd_H_ECPM";
    case AdmobEvents::ShowRewardedInterstitialAd_M_ECPM: return "ShowRewardedInterstitialAd_M_ECPM";
    case AdmobEvents::ShowRewardedInterstitialAd_L_ECPM: return "ShowRewardedInterstitialAd_L_ECPM";
    case AdmobEvents::RewardedInterstitialNoInventory_H_ECPM: return "RewardedInterstitialNoInventory_H_ECPM";
    case AdmobEvents::RewardedInterstitialNoInventory_M_ECPM: return "RewardedInterstitialNoInventory_M_ECPM";
    case AdmobEvents::RewardedInterstitialNoInventory_L_ECPM: return "RewardedInterstitialNoInventory_L_ECPM";
    case AdmobEvents::RewardedInterstitialAdDisplayed_H_ECPM: return "RewardedInterstitialAdDisplayed_H_ECPM";
    case AdmobEvents::RewardedInterstitialAdClosed_H_ECPM: return "RewardedInterstitialAdClosed_H_ECPM";
    // The RewardedInterstitialAdReward ids, one at the end of each tier in this block, have no
    // case in EventName either. Sending them would take only new cases there; LogSender would need
    // no change.
    case AdmobEvents::RewardedInterstitialAdReward_H_ECPM: return "RewardedInterstitialAdReward_H_ECPM";
    case AdmobEvents::RewardedInterstitialAdDisplayed_M_ECPM: return "RewardedInterstitialAdDisplayed_M_ECPM";
    case AdmobEvents::RewardedInterstitialAdClosed_M_ECPM: return "RewardedInterstitialAdClosed_M_ECPM";
    case AdmobEvents::RewardedInterstitialAdReward_M_ECPM: return "RewardedInterstitialAdReward_M_ECPM";
    case AdmobEvents::RewardedInterstitialAdDisplayed_L_ECPM: return "RewardedInterstitialAdDisplayed_L_ECPM";
    case AdmobEvents::RewardedInterstitialAdClosed_L_ECPM: return "RewardedInterstitialAdClosed_L_ECPM";
    case AdmobEvents::RewardedInterstitialAdReward_L_ECPM: return "RewardedInterstitialAdReward_L_ECPM";
  }
  // Reached when id holds a value that no case lists, for instance an integer cast to AdmobEvents.
  // It also gives the function a return on every path.
  return {};
}
// Takes one id and issues at most one log line and one analytics event. Initialized goes on to
// LogGAEvent as AdmobInitialized; for RewardedAdReward_H_ECPM the lookup is empty and neither the
// log nor analytics gets anything.
void Admob_LogHelper::LogSender(AdmobEvents Log) {
  std::string_view name = EventName(Log);
  // Without this test an id that has no event text would leave a bare prefix in the log and pass
  // an empty name to analytics.
  if (!name.empty()) LogGAEvent(name);
}

// Sends a ready-made name without checking it: LogSender filters out empty names before the call,
// and a direct caller has to do the same. The prefix goes into the log line only; analytics gets
// the text unchanged.
void Admob_LogHelper::LogGAEvent(std::string_view log) {
  // The view is copied into a std::string first because a string literal and a string_view cannot
  // be joined with +.
  Logging::Log("Zeph >> " + std::string(log));
  engine::Analytics::LogEvent(log);
}

namespace {
// Last step shared by the three level methods. The log line and the event name are separate
// parameters because they can differ: the fail method passes two texts, the other two pass the
// same text twice.
void LevelEvent(const std::string& line, const std::string& event) {
  Logging::Log("Zeph >> " + line);
  engine::Analytics::LogEvent(event);
}
}  // namespace

// Uses one text for both the log and the event: mode "Career" and level 3 give
// LevelStarted_Career_Level_3. Each pair of mode and level is therefore an event name of its own.
// The number is not padded, so level 10 sorts before level 2 as text. The mode goes in as given;
// an empty one leaves two underscores in a row.
void Admob_LogHelper::MissionOrLevelStartedEventLog(const std::string& GameMode, int LevelNumber) {
  std::string n = "LevelStarted_" + GameMode + "_Level_" + std::to_string(LevelNumber);
  LevelEvent(n, n);
}

// Here the two texts differ: for mode "Career" and level 3 the log shows
// LevelFail_Career_Level_Number_3, while analytics receives LevelFail_Career_Level_3. A search of
// the log for the event name finds nothing, because Number_ stands before the digits.
void Admob_LogHelper::MissionOrLevelFailEventLog(const std::string& GameMode, int LevelNumber) {
  // Converted once, since both texts end in the same number.
  std::string digits = std::to_string(LevelNumber);
  LevelEvent("LevelFail_" + GameMode + "_Level_Number_" + digits, "LevelFail_" + GameMode + "_Level_" + digits);
}

// Works like the started event, with one text for both uses: mode "Career" and level 3 give
// LevelComplete_Career_Level_3. The text begins with LevelComplete, not with the Completed of the
// method's name, so filters have to use the shorter word.
void Admob_LogHelper::MissionOrLevelCompletedEventLog(const std::string& GameMode, int LevelNumber) {
  std::string n = "LevelComplete_" + GameMode + "_Level_" + std::to_string(LevelNumber);
  LevelEvent(n, n);
}

}  // namespace game
