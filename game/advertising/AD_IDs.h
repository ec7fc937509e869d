#pragma once
// The ad unit identifiers, and the ad network's public sample identifiers used in test mode.
#include <string>

#include "platform/core/Codec.h"

namespace game {

struct AD_IDs {
  std::string AdmobAppID;
  std::string Intersitial;
  std::string Rewarded_Ad;
  std::string Interstitial_Rewarded_Ad;
  std::string AppOpen_Ad;
  std::string Banner_1_ME;
  std::string Banner_1_LE;
  std::string Banner_2_ME;
  std::string Banner_2_LE;
  std::string Big_Banner_ME;
  std::string Big_Banner_LE;

  /// The test-mode record: the sample units, one banner unit for every banner slot.
  [[nodiscard]] static AD_IDs TestIds();
};

}  // namespace game

namespace fp {

/// `Ad_Ids` in scene data: an object of the record's fields, each a text (missing ones stay empty).
template <>
struct Codec<game::AD_IDs> {
  static std::string name() { return "an object of ad unit ids"; }
  static std::optional<Resolver<game::AD_IDs>> parse(const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace fp
