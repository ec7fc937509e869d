#pragma once
// Test doubles of the advertising and cross-promotion managers: each records every call the game
// makes into it, registers itself as the instance while it lives, and pays a reward or runs a
// pending action only when the test says so. Made before a scene loads, it takes the place of the
// scene's own manager (a later copy of a long-lived manager removes itself).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/advertising/AdsManager.h"
#include "game/cross_promotion/CP_Manager.h"

namespace fp::test {

class RecordingAds : public game::AdsManager {
 public:
  RecordingAds() : previous_(Instance) { Instance = this; }
  ~RecordingAds() override {
    if (Instance == this) Instance = previous_;
  }
  RecordingAds(const RecordingAds&) = delete;
  RecordingAds& operator=(const RecordingAds&) = delete;

  void Show_BannerAd1() override { calls.push_back("Show_BannerAd1"); }
  void Hide_BannerAd1() override { calls.push_back("Hide_BannerAd1"); }
  void Show_BannerAd2() override { calls.push_back("Show_BannerAd2"); }
  void Hide_BannerAd2() override { calls.push_back("Hide_BannerAd2"); }
  void Show_BannerAd_Medium(game::BannerPosition p) override {
    calls.push_back("Show_BannerAd_Medium(" + std::string(fp::EnumNames<game::BannerPosition>::names[size_t(p)]) + ")");
  }
  void Hide_BannerAd_Medium() override { calls.push_back("Hide_BannerAd_Medium"); }
  void Show_Ad_Inter(game::LoadingComplete onDone, bool) override {
    calls.push_back("Show_Ad_Inter");
    if (onDone) onDone();  // as the real one does when no advertisement can be shown
  }
  void ShowInterstitialAd() override { calls.push_back("ShowInterstitialAd"); }
  void Show_Ad_Reward(game::Delegate_Reward onReward) override {
    calls.push_back("Show_Ad_Reward");
    rewards.push_back(std::move(onReward));
  }
  bool IsRewardAdReady() override { return rewardReady; }

  /// Pays the latest reward asked for, as a watched advertisement would.
  void payReward() {
    ASSERT_FALSE(rewards.empty()) << "no reward was asked for";
    auto pay = std::move(rewards.back());
    rewards.pop_back();
    if (pay) pay();
  }
  /// The calls named `name` so far.
  [[nodiscard]] int count(const std::string& name) const {
    int n = 0;
    for (const auto& c : calls) n += c == name;
    return n;
  }

  std::vector<std::string> calls;
  std::vector<game::Delegate_Reward> rewards;  ///< Unpaid rewards, oldest first.
  bool rewardReady = true;                     ///< What IsRewardAdReady answers.

 private:
  game::AdsManager* previous_;
};

/// Runs the game with no ad manager at all, as when advertising is left out.
class NoAds {
 public:
  NoAds() : previous_(game::AdsManager::Instance) { game::AdsManager::Instance = nullptr; }
  ~NoAds() { game::AdsManager::Instance = previous_; }
  NoAds(const NoAds&) = delete;
  NoAds& operator=(const NoAds&) = delete;

 private:
  game::AdsManager* previous_;
};

class RecordingPromotion : public game::CP_Manager {
 public:
  RecordingPromotion() : previous_(Instance) { Instance = this; }
  ~RecordingPromotion() override {
    if (Instance == this) Instance = previous_;
  }
  RecordingPromotion(const RecordingPromotion&) = delete;
  RecordingPromotion& operator=(const RecordingPromotion&) = delete;

  void Show_CP_withAction(std::function<void()> action) override { actions.push_back(std::move(action)); }
  /// Skips the panel: runs the pending actions in order.
  void skip() {
    auto pending = std::move(actions);
    actions.clear();
    for (auto& a : pending)
      if (a) a();
  }

  std::vector<std::function<void()>> actions;  ///< One per Show_CP_withAction, not yet run.

 private:
  game::CP_Manager* previous_;
};

}  // namespace fp::test
