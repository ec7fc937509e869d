#pragma once
// The web and store pages the menu opens; their addresses are build settings (CMakeLists.txt,
// beside the package identifier).
#include <string>

namespace game {

/// This app's store page: the store-page prefix followed by the package identifier the device reports.
[[nodiscard]] std::string appStorePage();
/// The maker's page on the store, listing its other games.
[[nodiscard]] std::string developerPage();
/// The privacy-policy page.
[[nodiscard]] std::string privacyPolicyPage();

}  // namespace game
