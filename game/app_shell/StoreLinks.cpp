/*
 * Builds the page addresses from compile-time macros and stops the build when one of the three is
 * undefined.
 */
#include "game/app_shell/StoreLinks.h"

#include "platform/device/Device.h"

#if !defined(FP_STORE_APP_PAGE) || !defined(FP_DEVELOPER_PAGE) || !defined(FP_PRIVACY_POLICY_URL)
#error "the store and policy addresses are build settings (FP_STORE_APP_PAGE, FP_DEVELOPER_PAGE, FP_PRIVACY_POLICY_URL)"
#endif

namespace game {

// No separator is added, so the prefix must end exactly where the identifier begins.
std::string appStorePage() { return std::string(FP_STORE_APP_PAGE) + std::string(fp::Device::packageId()); }

std::string developerPage() { return FP_DEVELOPER_PAGE; }

std::string privacyPolicyPage() { return FP_PRIVACY_POLICY_URL; }

}  // namespace game
