/*
 * Turns an advertising step into the analytics name it sends, by using the step's number as an
 * index into a constant table. Steps that send nothing hold null in the table, and numbers outside
 * it also give null, so a caller has one case to test for.
 */
#include "game/advertising/AdEvents.h"

#include <array>
#include <cstddef>

namespace game {

namespace {
// Position is the only link to the enumerators, so the order must follow their values and silent
// steps need their null: dropping the one at 8 would shift each later name by one.
constexpr std::array<const char*, 43> kNames = {
    "AdmobInitializing",
    "AdmobInitialized",
    "Admob_iAd_LoadRequest_H_Ecpm",
    "Admob_iAd_ShowCall_H_Ecpm",
    "Admob_iAd_WillDisplay_H_Ecpm",
    "Admob_iAd_Displayed_H_Ecpm",
    "Admob_iAd_NoInventery_H_Ecpm",
    "Admob_iAd_Closed_H_Ecpm",
    nullptr,  // 8 Interstitial_Loaded_High_Ecpm
    "Admob_rAd_LoadRequest_H_Ecpm",
    nullptr,  // 10 to 16: the rewarded ad's steps send nothing
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "Admob_riAd_LoadRequest_H_Ecpm",
    nullptr,  // 18 ShowRewardedInterstitialAd_H_ECPM
    nullptr,  // 19 RewardedInterstitialNoInventory_H_ECPM
    "Admob_riAd_Displayed_H_Ecpm",
    nullptr,  // 21 RewardedInterstitialAdClosed_H_ECPM
    nullptr,  // 22 RewardedInterstitialAdReward_H_ECPM
    "Admob_AB_LoadRequest_M_Ecpm",
    "Admob_AB_LoadRequest_L_Ecpm",
    "Admob_AB_ShowCall_M_Ecpm",
    "Admob_AB_ShowCall_L_Ecpm",
    "Admob_AB_Loaded_M_Ecpm",
    "Admob_AB_Loaded_L_Ecpm",
    "Admob_AB_Displayed_M_Ecpm",
    "Admob_AB_Displayed_L_Ecpm",
    "Admob_AB_NoInventory_M_Ecpm",
    "Admob_AB_NoInventory_L_Ecpm",
    "Admob_MB_LoadRequest_M_Ecpm",
    "Admob_MB_LoadRequest_L_Ecpm",
    "Admob_MB_ShowCall_M_Ecpm",
    "Admob_MB_ShowCall_L_Ecpm",
    "Admob_MB_Loaded_M_Ecpm",
    "Admob_MB_Loaded_L_Ecpm",
    "Admob_MB_Displayed_M_Ecpm",
    "Admob_MB_Displayed_L_Ecpm",
    "Admob_MB_NoInventory_M_Ecpm",
    "Admob_MB_NoInventory_L_Ecpm",
};
}  // namespace

const char* AdEventName(AdEvents e) {
  const auto i = static_cast<int32_t>(e);
  // The signed cast lets one test catch negative values before the index is made unsigned. 42
  // gives the last name, 43 gives null.
  return i < 0 || i >= int32_t(kNames.size()) ? nullptr : kNames[size_t(i)];
}

}  // namespace game
