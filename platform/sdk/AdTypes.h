#pragma once
// The plain values the ads service speaks in: errors, requests, sizes, positions, formats and the
// answer of initialisation. A vendor SDK behind AdsService would map its own types onto these.
#include <string>
#include <utility>
#include <vector>

namespace fp::sdk {

/// Why a load or a show failed.
struct AdError {
  int code = 0;  ///< 0 internal, 1 invalid request, 2 network, 3 no fill, 4 already shown, 5 another ad on screen
  std::string message;  ///< Readable reason.
  [[nodiscard]] std::string text() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};

/// What is asked for with a load; the game sends empty requests.
struct AdRequest {
  std::vector<std::string> keywords;  ///< Targeting words (none by default).
};

/// A banner size in density-independent units.
struct AdSize {
  int width = 320;                                                      ///< dp
  int height = 50;                                                      ///< dp
  [[nodiscard]] static AdSize banner() { return {320, 50}; }            ///< The standard banner.
  [[nodiscard]] static AdSize mediumRectangle() { return {300, 250}; }  ///< The medium rectangle.
  bool operator==(const AdSize&) const = default;
};

/// Where a banner sits on the screen (the service's position codes).
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

/// The full-screen and banner formats.
enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
[[nodiscard]] const char* formatName(AdFormat f);  ///< "banner", "interstitial", "rewarded", ...

/// Where the app is: the ads service shows app-open ads on the way back to the foreground.
enum class AppState { Background = 0, Foreground = 1 };

/// Screen orientation code passed with app-open loads.
enum class ScreenOrientation {
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5
};

/// What a banner view is made with; every member has its default.
struct BannerViewDef {
  std::string unitId;                        ///< The ad unit it loads from.
  AdSize size = AdSize::banner();            ///< In dp.
  AdPosition position = AdPosition::Bottom;  ///< Where it sits.
};

/// One load of a full-screen ad; every member has its default.
struct FullScreenAdDef {
  AdFormat format = AdFormat::Interstitial;                     ///< Any format but Banner.
  std::string unitId;                                           ///< The ad unit it loads from.
  AdRequest request;                                            ///< Targeting (empty by default).
  ScreenOrientation orientation = ScreenOrientation::Portrait;  ///< Told with app-open loads.
};

/// One adapter's answer to initialisation.
struct AdapterStatus {
  enum class State { NotReady = 0, Ready = 1 };
  State state = State::NotReady;  ///< Whether it can serve ads.
  std::string description;        ///< Readable state.
};

/// The answer of initialisation: adapter class name to status, in the service's order.
struct InitializationStatus {
  std::vector<std::pair<std::string, AdapterStatus>> adapters;
};

/// What a rewarded format pays (the game does not read it).
struct Reward {
  std::string type = "coins";
  int amount = 1;
};

/// What the network said about a served ad.
struct ResponseInfo {
  std::string responseId;  ///< Unique per load.
  std::string adapter;     ///< Adapter class that served it.
  [[nodiscard]] std::string text() const { return "{ResponseId: " + responseId + ", Adapter: " + adapter + "}"; }
};

}  // namespace fp::sdk
