/*
 * Supplies the ad unit record in two ways: as fixed sample identifiers for test mode, or read from
 * an object in scene data. The reader is strict about what is present and lenient about what is
 * absent, so a wrong key or value type rejects the whole record, while an empty object gives a
 * record of empty texts.
 */
#include "game/advertising/AD_IDs.h"

#include <utility>

namespace game {

AD_IDs AD_IDs::TestIds() {
  const std::string banner = "ca-app-pub-3940256099942544/6300978111";
  AD_IDs ids;
  // The app identifier has a tilde before its last part, the ad units a slash; the two kinds are
  // not interchangeable.
  ids.AdmobAppID = "ca-app-pub-3940256099942544~3347511713";
  ids.Intersitial = "ca-app-pub-3940256099942544/1033173712";
  ids.Rewarded_Ad = "ca-app-pub-3940256099942544/5224354917";
  ids.Interstitial_Rewarded_Ad = "ca-app-pub-3940256099942544/5354046379";
  ids.AppOpen_Ad = "ca-app-pub-3940256099942544/9257395921";
  ids.Banner_1_ME = ids.Banner_1_LE = ids.Banner_2_ME = ids.Banner_2_LE = ids.Big_Banner_ME = ids.Big_Banner_LE =
      banner;
  return ids;
}

}  // namespace game

namespace fp {

std::optional<Resolver<game::AD_IDs>> Codec<game::AD_IDs>::parse(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) {
    ctx.error("expected an object of ad unit ids, got " + detail::jsonTypeName(j));
    return std::nullopt;
  }
  using F = std::string game::AD_IDs::*;
  // Maps each accepted key to the member it fills. A field added to the record must be added here
  // too, or scene data that names it is rejected.
  const std::pair<const char*, F> fields[] = {
      {"AdmobAppID", &game::AD_IDs::AdmobAppID},
      {"Intersitial", &game::AD_IDs::Intersitial},
      {"Rewarded_Ad", &game::AD_IDs::Rewarded_Ad},
      {"Interstitial_Rewarded_Ad", &game::AD_IDs::Interstitial_Rewarded_Ad},
      {"AppOpen_Ad", &game::AD_IDs::AppOpen_Ad},
      {"Banner_1_ME", &game::AD_IDs::Banner_1_ME},
      {"Banner_1_LE", &game::AD_IDs::Banner_1_LE},
      {"Banner_2_ME", &game::AD_IDs::Banner_2_ME},
      {"Banner_2_LE", &game::AD_IDs::Banner_2_LE},
      {"Big_Banner_ME", &game::AD_IDs::Big_Banner_ME},
      {"Big_Banner_LE", &game::AD_IDs::Big_Banner_LE},
  };
  game::AD_IDs ids;
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Still null after the search means the key is unknown. Matching is exact and case-sensitive.
    F member = nullptr;
    for (const auto& [name, m] : fields)
      if (it.key() == name) member = m;
    if (!member) {
      ctx.error("AD_IDs has no field '" + it.key() + "'");
      return std::nullopt;
    }
    if (!it.value().is_string()) {
      ctx.error("AD_IDs." + it.key() + ": expected a text, got " + detail::jsonTypeName(it.value()));
      return std::nullopt;
    }
    // Writes through the member pointer, so one line serves all the fields.
    ids.*member = it.value().get<std::string>();
  }
  return detail::constant(ids);
}

}  // namespace fp
