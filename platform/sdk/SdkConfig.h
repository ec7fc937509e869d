#pragma once
// How the simulated services behave, read from one JSON file (resources/sdk.json is the shipped
// default; docs/sdk.md lists every key). Every member has a default, so an empty file is valid.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/AdTypes.h"

namespace fp::sdk {

/// How one ad unit answers loads.
struct AdUnitDef {
  double fill = 1.0;                    ///< Chance that a load fills, 0..1.
  double latency = 0.5;                 ///< Real seconds from the request to its answer.
  std::vector<std::string> outcomes;    ///< Answers used first, in order: "fill", "no-fill" or "error".
  AdError noFill{3, "No fill."};        ///< What a load that does not fill reports.
  AdError error{0, "Internal error."};  ///< What an "error" outcome reports.
};

/// One adapter of the initialisation answer.
struct AdapterDef {
  std::string className;    ///< e.g. "fp.sdk.MobileAds"
  bool ready = true;        ///< Its state.
  std::string description;  ///< Its readable state.
};

struct AdsConfig {
  uint64_t seed = 1;         ///< Seeds the fill draws, so runs repeat.
  double initLatency = 0.2;  ///< Real seconds until initialisation answers.
  std::vector<AdapterDef> adapters{{"fp.sdk.MobileAds", true, "Ready"}};  ///< The initialisation answer.
  AdUnitDef defaultUnit;                                                  ///< Units not named in `units`.
  std::map<std::string, AdUnitDef> units;                                 ///< Per unit id.
  double closeAfter = 3;      ///< Countdown before an interstitial, app-open or rewarded interstitial can close.
  double rewardedLength = 5;  ///< Seconds a rewarded ad (and a rewarded interstitial) runs to earn its reward.
  /// Seconds a loaded banner stays on screen before it loads a new ad by itself; 0: never.
  double bannerRefreshSeconds = 0;
  [[nodiscard]] const AdUnitDef& unit(const std::string& id) const;  ///< The unit's behaviour.
};

struct ConsentConfig {
  bool required = true;     ///< The player must be asked (until an answer is kept).
  std::string updateError;  ///< Non-empty: the consent-information update fails with this message.
  std::string formError;    ///< Non-empty: loading the form fails with this message.
  double latency = 0.05;    ///< Real seconds until each answer.
  std::string privacyPolicyUrl = "https://fourpaths.example/privacy";  ///< Linked from the dialog.
};

struct AnalyticsConfig {
  std::string file = "analytics.jsonl";  ///< In the data directory; empty: no file.
  uint64_t maxFileBytes = 1 << 20;       ///< The file is rotated beyond this size.
  int keepFiles = 3;                     ///< Rotated files kept (analytics.1.jsonl ...).
  std::string collector;                 ///< http(s) address batches are POSTed to; empty: none.
  int batchSize = 200;                   ///< Events per upload.
  double flushSeconds = 2;               ///< Longest wait before pending events are written and sent.
  double uploadTimeoutSeconds = 3;       ///< Per upload.
  int maxQueuedEvents = 20000;           ///< Unsent events kept while the collector is down (oldest dropped).
  int dependencyStatus = 0;              ///< What the dependency check answers (0 = available).
};

struct SdkConfig {
  AdsConfig ads;
  ConsentConfig consent;
  AnalyticsConfig analytics;

  /// Reads a config file; nullopt and *error (file and JSON location) when it is not valid.
  [[nodiscard]] static std::optional<SdkConfig> load(const std::filesystem::path& file, std::string* error);
  /// Reads a config from JSON text (`where` names it in errors).
  [[nodiscard]] static std::optional<SdkConfig> parse(const std::string& text, const std::string& where,
                                                      std::string* error);
};

}  // namespace fp::sdk
