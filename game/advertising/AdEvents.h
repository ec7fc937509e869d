/*
 * Numbers the advertising steps from 0 to 42 and declares the lookup from a step to its event
 * name. The numbers double as indexes into the name table, so the two have to change together.
 */
#pragma once
// The advertising steps worth counting, and the analytics event name each one sends.
#include <cstdint>

namespace game {

// Values run without a gap. Inserting or renumbering one means moving the matching table entry as
// well, otherwise steps report under each other's names.
enum class AdEvents : int32_t {
  Initializing = 0,
  Initialized = 1,
  LoadInterstitial_High_Ecpm = 2,
  ShowInterstitial_High_Ecpm = 3,
  Interstitial_WillDisplay_High_Ecpm = 4,
  Interstitial_Displayed_High_Ecpm = 5,
  Interstitial_NoInventory_High_Ecpm = 6,
  Interstitial_Closed_High_Ecpm = 7,
  Interstitial_Loaded_High_Ecpm = 8,
  LoadRewarded_Ad_High_Ecpm = 9,
  ShowRewarded_Ad_High_Ecpm = 10,
  Rewarded_Ad_WillDisplay_High_Ecpm = 11,
  Rewarded_Ad_Displayed_High_Ecpm = 12,
  Rewarded_Ad_NoInventory_High_Ecpm = 13,
  Rewarded_Ad_Closed_High_Ecpm = 14,
  Rewarded_Ad_Loaded_High_Ecpm = 15,
  RewardedAdReward_H_ECPM = 16,
  LoadRewardedInterstitialAd_H_ECPM = 17,
  ShowRewardedInterstitialAd_H_ECPM = 18,
  RewardedInterstitialNoInventory_H_ECPM = 19,
  RewardedInterstitialAdDisplayed_H_ECPM = 20,
  RewardedInterstitialAdClosed_H_ECPM = 21,
  RewardedInterstitialAdReward_H_ECPM = 22,
  // From here on the steps come in medium and low pairs, medium on the odd number and low on the
  // next even one.
  SmallBanner_Load_MediumEcpm = 23,
  SmallBanner_Load_LowEcpm = 24,
  SmallBanner_Show_MediumEcpm = 25,
  SmallBanner_Show_LowEcpm = 26,
  SmallBannner_Loaded_MediumEcpm = 27,
  SmallBanner_Loaded_LowEcpm = 28,
  SmallBanner_Displayed_MediumEcpm = 29,
  SmallBanner_Displayed_LowEcpm = 30,
  SmallBanner_NoInventory_MediumEcpm = 31,
  SmallBanner_NoInventory_LowEcpm = 32,
  // The ten medium banner steps repeat the small banner order ten higher: showing the low tier is
  // 26 there and 36 here.
  MediumBanner_Load_MediumEcpm = 33,
  MediumBanner_Load_LowEcpm = 34,
  MediumBanner_Show_MediumEcpm = 35,
  MediumBanner_Show_LowEcpm = 36,
  MediumBanner_Loaded_MediumEcpm = 37,
  MediumBanner_Loaded_LowEcpm = 38,
  MediumBanner_Displayed_MediumEcpm = 39,
  MediumBanner_Displayed_LowEcpm = 40,
  MediumBanner_NoInventory_MediumEcpm = 41,
  MediumBanner_NoInventory_LowEcpm = 42,
};

/// The event name a value sends, or null for the values that send nothing (and values outside 0 to 42).
[[nodiscard]] const char* AdEventName(AdEvents e);

}  // namespace game
