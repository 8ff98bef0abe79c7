// Event ids to analytics names, the "Zeph >> " lines, the silent ids and the level events.
#include <gtest/gtest.h>

#include "engine/Analytics.h"
#include "engine/Log.h"
#include "game/ads/Admob_LogHelper.h"
#include "game/ads/Logging.h"
#include "game/ads/ZephAdmobAdsManager.h"

using namespace engine;
using namespace game;

namespace {
// Each test here opens with one of these, because the log capture, the event list and the Logs
// switch are shared by the whole process and would otherwise carry over from an earlier test. The
// captures are cleared on the way in and not on the way out, so a new test without a Quiet could
// count another test's lines and events.
struct Quiet {
  Quiet() {
    Log::SetEcho(false);
    Log::ClearCapture();
    Analytics::Clear();
    // False is the value that lets the lines through and true holds them back, so the tests that
    // count lines need it false from the start.
    ZephAdmobAdsManager::Logs = false;
  }
  // Runs also when a failed ASSERT returns early from the test body, so the test that turns Logs
  // on cannot leave it on for the next one.
  ~Quiet() {
    ZephAdmobAdsManager::Logs = false;
    Log::SetEcho(true);
  }
};

// One id with the two texts expected for it. Both are compared letter for letter, so the spelling
// is part of the check: the interstitial and rewarded rows expect NoInventery, the banner rows
// NoInventory.
struct Row {
  int id;
  const char* idName;
  const char* event;  // "" for the silent ids
};
// The ids run from 0 to 94 without a gap. From 2 to 85 the tiers come in threes: high, medium,
// low. From 86 the order changes to displayed, closed and reward for the high tier, then the same
// three for medium and for low, so 89 is the medium Displayed. The silent ids are the six reward
// rows 74, 75, 76, 88, 91 and 94.
const Row kRows[] = {
    {0, "Initializing", "AdmobInitializing"},
    {1, "Initialized", "AdmobInitialized"},
    {2, "LoadInterstitial_High_Ecpm", "Admob_iAd_LoadRequest_H_Ecpm"},
    {3, "LoadInterstitial_Medium_Ecpm", "Admob_iAd_LoadRequest_M_Ecpm"},
    {4, "LoadIntersitiatial_Low_Ecpm", "Admob_iAd_LoadRequest_L_Ecpm"},
    {5, "ShowInterstitial_High_Ecpm", "Admob_iAd_ShowCall_H_Ecpm"},
    {6, "ShowInterstitial_Medium_Ecpm", "Admob_iAd_ShowCall_M_Ecpm"},
    {7, "ShowIntersititial_Low_Ecpm", "Admob_iAd_ShowCall_L_Ecpm"},
    {8, "Interstitial_WillDisplay_High_Ecpm", "Admob_iAd_WillDisplay_H_Ecpm"},
    {9, "Interstitial_WillDisplay_Medium_Ecpm", "Admob_iAd_WillDisplay_M_Ecpm"},
    {10, "Interstitial_WillDisplay_Low_Ecpm", "Admob_iAd_WillDisplay_L_Ecpm"},
    {11, "Interstitial_Displayed_High_Ecpm", "Admob_iAd_Displayed_H_Ecpm"},
    {12, "Interstilial_Displayed_Medium_Ecpm", "Admob_iAd_Displayed_M_Ecpm"},
    {13, "Interstital_Displayed_Low_Ecpm", "Admob_iAd_Displayed_L_Ecpm"},
    {14, "Interstitial_NoInventory_High_Ecpm", "Admob_iAd_NoInventery_H_Ecpm"},
    {15, "Interstilial_NoInventory_Medium_Ecpm", "Admob_iAd_NoInventery_M_Ecpm"},
    {16, "Interstitial_NoInventory_Low_Ecpm", "Admob_iAd_NoInventery_L_Ecpm"},
    {17, "Interstitial_Closed_High_Ecpm", "Admob_iAd_Closed_H_Ecpm"},
    {18, "Interstitial_Closed_Medium_Ecpm", "Admob_iAd_Closed_M_Ecpm"},
    {19, "Interstitial_Closed_Low_Ecpm", "Admob_iAd_Closed_L_Ecpm"},
    {20, "Interstitial_Loaded_High_Ecpm", "Admob_iAd_Loaded_H_Ecpm"},
    {21, "Interstitial_Loaded_Medium_Ecpm", "Admob_iAd_Loaded_M_Ecpm"},
    {22, "Interstitial_Loaded_Low_Ecpm", "Admob_iAd_Loaded_L_Ecpm"},
    {23, "SmallBanner_Load_HighEcpm", "Admob_AB_LoadRequest_H_Ecpm"},
    {24, "SmallBanner_Load_MediumEcpm", "Admob_AB_LoadRequest_M_Ecpm"},
    {25, "SmallBanner_Load_LowEcpm", "Admob_AB_LoadRequest_L_Ecpm"},
    {26, "SmallBanner_Show_HighEcpm", "Admob_AB_ShowCall_H_Ecpm"},
    {27, "SmallBanner_Show_MediumEcpm", "Admob_AB_ShowCall_M_Ecpm"},
    {28, "SmallBanner_Show_LowEcpm", "Admob_AB_ShowCall_L_Ecpm"},
    {29, "SmallBanner_Loaded_HighEcpm", "Admob_AB_Loaded_H_Ecpm"},
    {30, "SmallBannner_Loaded_MediumEcpm", "Admob_AB_Loaded_M_Ecpm"},
    {31, "SmallBanner_Loaded_LowEcpm", "Admob_AB_Loaded_L_Ecpm"},
    {32, "SmallBanner_Displayed_HighEcpm", "Admob_AB_Displayed_H_Ecpm"},
    {33, "SmallBanner_Displayed_MediumEcpm", "Admob_AB_Displayed_M_Ecpm"},
    {34, "SmallBanner_Displayed_LowEcpm", "Admob_AB_Displayed_L_Ecpm"},
    {35, "SmallBanner_NoInventory_HighEcpm", "Admob_AB_NoInventory_H_Ecpm"},
    {36, "SmallBanner_NoInventory_MediumEcpm", "Admob_AB_NoInventory_M_Ecpm"},
    {37, "SmallBanner_NoInventory_LowEcpm", "Admob_AB_NoInventory_L_Ecpm"},
    {38, "MediumBanner_Load_HighEcpm", "Admob_MB_LoadRequest_H_Ecpm"},
    {39, "MediumBanner_Load_MediumEcpm", "Admob_MB_LoadRequest_M_Ecpm"},
    {40, "MediumBanner_Load_LowEcpm", "Admob_MB_LoadRequest_L_Ecpm"},
    {41, "MediumBanner_Show_HighEcpm", "Admob_MB_ShowCall_H_Ecpm"},
    {42, "MediumBanner_Show_MediumEcpm", "Admob_MB_ShowCall_M_Ecpm"},
    {43, "MediumBanner_Show_LowEcpm", "Admob_MB_ShowCall_L_Ecpm"},
    {44, "MediumBanner_Loaded_HighEcpm", "Admob_MB_Loaded_H_Ecpm"},
    {45, "MediumBanner_Loaded_MediumEcpm", "Admob_MB_Loaded_M_Ecpm"},
    {46, "MediumBanner_Loaded_LowEcpm", "Admob_MB_Loaded_L_Ecpm"},
    {47, "MediumBanner_Displayed_HighEcpm", "Admob_MB_Displayed_H_Ecpm"},
    {48, "MediumBanner_Displayed_MediumEcpm", "Admob_MB_Displayed_M_Ecpm"},
    {49, "MediumBanner_Displayed_LowEcpm", "Admob_MB_Displayed_L_Ecpm"},
    {50, "MediumBanner_NoInventory_HighEcpm", "Admob_MB_NoInventory_H_Ecpm"},
    {51, "MediumBanner_NoInventory_MediumEcpm", "Admob_MB_NoInventory_M_Ecpm"},
    {52, "MediumBanner_NoInventory_LowEcpm", "Admob_MB_NoInventory_L_Ecpm"},
    {53, "LoadRewardedVideo_High_Ecpm", "Admob_rAd_LoadRequest_H_Ecpm"},
    {54, "LoadRewardedVideo_Medium_Ecpm", "Admob_rAd_LoadRequest_M_Ecpm"},
    {55, "LoadRewardedVideo_Low_Ecpm", "Admob_rAd_LoadRequest_L_Ecpm"},
    {56, "ShowRewardedVideo_High_Ecpm", "Admob_rAd_ShowCall_H_Ecpm"},
    {57, "ShowRewardedVideo_Medium_Ecpm", "Admob_rAd_ShowCall_M_Ecpm"},
    {58, "ShowRewardedVideo_Low_Ecpm", "Admob_rAd_ShowCall_L_Ecpm"},
    {59, "RewardedVideo_WillDisplay_High_Ecpm", "Admob_rAd_WillDisplay_H_Ecpm"},
    {60, "RewardedVideo_WillDisplay_Medium_Ecpm", "Admob_rAd_WillDisplay_M_Ecpm"},
    {61, "RewardedVideo_WillDisplay_Low_Ecpm", "Admob_rAd_WillDisplay_L_Ecpm"},
    {62, "RewardedVideo_Displayed_High_Ecpm", "Admob_rAd_Displayed_H_Ecpm"},
    {63, "RewardedVideo_Displayed_Medium_Ecpm", "Admob_rAd_Displayed_M_Ecpm"},
    {64, "RewardedVideo_Displayed_Low_Ecpm", "Admob_rAd_Displayed_L_Ecpm"},
    {65, "RewardedVideo_NoInventory_High_Ecpm", "Admob_rAd_NoInventery_H_Ecpm"},
    {66, "RewardedVideo_NoInventory_Medium_Ecpm", "Admob_rAd_NoInventery_M_Ecpm"},
    {67, "RewardedVideo_NoInventory_Low_Ecpm", "Admob_rAd_NoInventery_L_Ecpm"},
    {68, "RewardedVideo_Closed_High_Ecpm", "Admob_rAd_Closed_H_Ecpm"},
    {69, "RewardedVideo_Closed_Medium_Ecpm", "Admob_rAd_Closed_M_Ecpm"},
    {70, "RewardedVideo_Closed_Low_Ecpm", "Admob_rAd_Closed_L_Ecpm"},
    {71, "RewardedVideo_Loaded_High_Ecpm", "Admob_rAd_Loaded_H_Ecpm"},
    {72, "RewardedVideo_Loaded_Medium_Ecpm", "Admob_rAd_Loaded_M_Ecpm"},
    {73, "RewardedVideo_Loaded_Low_Ecpm", "Admob_rAd_Loaded_L_Ecpm"},
    {74, "RewardedAdReward_H_ECPM", ""},
    {75, "RewardedAdReward_M_ECPM", ""},
    {76, "RewardedAdReward_L_ECPM", ""},
    {77, "LoadRewardedInterstitialAd_H_ECPM", "Admob_riAd_LoadRequest_H_Ecpm"},
    {78, "LoadRewardedInterstitialAd_M_ECPM", "Admob_riAd_LoadRequest_M_Ecpm"},
    {79, "LoadRewardedInterstitialAd_L_ECPM", "Admob_riAd_LoadRequest_L_Ecpm"},
    {80, "ShowRewardedInterstitialAd_H_ECPM", "Admob_riAd_ShowCall_H_Ecpm"},
    {81, "ShowRewardedInterstitialAd_M_ECPM", "Admob_riAd_ShowCall_M_Ecpm"},
    {82, "ShowRewardedInterstitialAd_L_ECPM", "Admob_riAd_ShowCall_L_Ecpm"},
    {83, "RewardedInterstitialNoInventory_H_ECPM", "Admob_riAd_NoInventery_H_Ecpm"},
    {84, "RewardedInterstitialNoInventory_M_ECPM", "Admob_riAd_NoInventery_M_Ecpm"},
    {85, "RewardedInterstitialNoInventory_L_ECPM", "Admob_riAd_NoInventery_L_Ecpm"},
    {86, "RewardedInterstitialAdDisplayed_H_ECPM", "Admob_riAd_Displayed_H_Ecpm"},
    {87, "RewardedInterstitialAdClosed_H_ECPM", "Admob_riAd_Closed_H_Ecpm"},
    {88, "RewardedInterstitialAdReward_H_ECPM", ""},
    {89, "RewardedInterstitialAdDisplayed_M_ECPM", "Admob_riAd_Displayed_M_Ecpm"},
    {90, "RewardedInterstitialAdClosed_M_ECPM", "Admob_riAd_Closed_M_Ecpm"},
    {91, "RewardedInterstitialAdReward_M_ECPM", ""},
    {92, "RewardedInterstitialAdDisplayed_L_ECPM", "Admob_riAd_Displayed_L_Ecpm"},
    {93, "RewardedInterstitialAdClosed_L_ECPM", "Admob_riAd_Closed_L_Ecpm"},
    {94, "RewardedInterstitialAdReward_L_ECPM", ""},};
}  // namespace

TEST(AdmobLogHelper, EveryIdSendsItsNameWithAZephLineAndTheSilentIdsSendNothing) {
  Quiet q;
  // Pins the table to one row for each id from 0 to 94. A new id needs a new row, a new count here
  // and a new upper probe in the loop at the end, where 95 stands for the first id past the table.
  ASSERT_EQ(std::size(kRows), 95u);
  int silent = 0;
  for (const Row& r : kRows) {
    // Adds the id name to a failure message, since every row fails on the same source lines.
    SCOPED_TRACE(r.idName);
    // Clearing for each row makes the sizes below count what this one id produced, not a running
    // total.
    Log::ClearCapture();
    Analytics::Clear();
    // Checked before the silent branch, so the six silent ids must still have a name.
    EXPECT_EQ(Admob_LogHelper::IdName(AdmobEvents(r.id)), r.idName);
    Admob_LogHelper::LogSender(AdmobEvents(r.id));
    auto ev = Analytics::Events();
    // A silent id must leave both captures empty: no event, and no log line either.
    if (*r.event == 0) {
      ++silent;
      EXPECT_TRUE(ev.empty());
      EXPECT_TRUE(Log::Snapshot().empty());
      continue;
    }
    // An ASSERT and not an EXPECT, because the next line indexes the first element and must not
    // run on an empty list.
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].event, r.event);
    auto lines = Log::Snapshot();
    ASSERT_EQ(lines.size(), 1u);
    // The line carries the event name and not the id name: id 20 gives "Zeph >>
    // Admob_iAd_Loaded_H_Ecpm".
    EXPECT_EQ(lines[0].text, std::string("Zeph >> ") + r.event);
  }
  // Catches a row whose event was emptied by mistake, which would otherwise pass as one more
  // silent id.
  EXPECT_EQ(silent, 6);
  // -1 and 95 sit just outside the table on either side, and 1000 lies far beyond it. The event
  // list needs no clearing first, because the last row, 94, is silent and was cleared before it
  // ran. A sending row placed last would leave its event here and fail the check.
  for (int outside : {-1, 95, 1000}) {
    Admob_LogHelper::LogSender(AdmobEvents(outside));
    EXPECT_TRUE(Analytics::Events().empty()) << outside;
  }
}

// Shows that the switch acts on the log alone: the same call that writes no line still sends its
// event.
TEST(AdmobLogHelper, TheLogsSwitchSilencesLinesButNotEvents) {
  Quiet q;
  ZephAdmobAdsManager::Logs = true;
  Logging::Log("hidden");
  Logging::Log(42);
  // The text goes out as given, with its spaces, comma and exclamation mark, so the helper does no
  // clean-up of event names.
  Admob_LogHelper::LogGAEvent("free text, with punctuation!");
  // Covers three calls at once: the text and the number forms of Log, and the line that goes with
  // the event.
  EXPECT_TRUE(Log::Snapshot().empty());
  ASSERT_EQ(Analytics::Events().size(), 1u);
  EXPECT_EQ(Analytics::Events()[0].event, "free text, with punctuation!");
  // The same number is logged again with the switch back, which proves that the silence above came
  // from the switch and not from the number form writing nothing.
  ZephAdmobAdsManager::Logs = false;
  Logging::Log(42);
  EXPECT_TRUE(Log::Contains("42"));
}

TEST(AdmobLogHelper, LevelEventsNameModeAndNumber) {
  Quiet q;
  struct Case {
    // The three level calls share this signature, so one loop can run them through a plain
    // function pointer.
    void (*op)(const std::string&, int);
    const char* mode;
    // Negative numbers pass through with their sign: -7 ends in "Level_-7".
    int level;
    // The line and the event are held apart because the fail call words them differently:
    // "Level_Number_12" in the line but "Level_12" in the event. The started and completed calls
    // use one text for both.
    const char* line;
    const char* event;
  } cases[] = {
      {&Admob_LogHelper::MissionOrLevelFailEventLog, "Main", 12, "Zeph >> LevelFail_Main_Level_Number_12", "LevelFail_Main_Level_12"},
      {&Admob_LogHelper::MissionOrLevelStartedEventLog, "", 3, "Zeph >> LevelStarted__Level_3", "LevelStarted__Level_3"},
      {&Admob_LogHelper::MissionOrLevelCompletedEventLog, "Racks", -7, "Zeph >> LevelComplete_Racks_Level_-7", "LevelComplete_Racks_Level_-7"},
  };
  for (auto& c : cases) {
    // Without this the second case would find two lines and two events and fail the size checks.
    Log::ClearCapture();
    Analytics::Clear();
    c.op(c.mode, c.level);
    ASSERT_EQ(Log::Snapshot().size(), 1u);
    EXPECT_EQ(Log::Snapshot()[0].text, c.line);
    ASSERT_EQ(Analytics::Events().size(), 1u);
    EXPECT_EQ(Analytics::Events()[0].event, c.event);
  }
}
