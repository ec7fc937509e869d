#pragma once
// The advertising manager's public operations, as the rest of the game calls them. The manager
// itself arrives with the advertising work; until then no instance exists, `Instance` stays null
// and every caller takes its "no advertising" path.
#include <functional>

namespace game {

enum class BannerPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

using Delegate_Reward = std::function<void()>;
using LoadingComplete = std::function<void()>;

class AdsManager {
 public:
  /// The one live manager, or null while the game runs without advertising.
  static AdsManager* Instance;

  virtual ~AdsManager() = default;
  virtual void Show_Ad_Inter(LoadingComplete onDone, bool pretendLoading) = 0;
  virtual void Show_Ad_Reward(Delegate_Reward onReward) = 0;
  virtual void Show_BannerAd1() = 0;
  virtual void Hide_BannerAd1() = 0;
  virtual void Show_BannerAd_Medium(BannerPosition position) = 0;
  virtual void Hide_BannerAd_Medium() = 0;
};

}  // namespace game
