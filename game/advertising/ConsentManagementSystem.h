#pragma once
// The consent step of start-up: asks the consent service whether the player must be asked,
// lets it show its form when they must, then opens the scene at build index 1. Every failure
// leads on to that scene; offline the step is left out.
#include "platform/core/Component.h"
#include "platform/sdk/ConsentService.h"

namespace game {

class ConsentManagementSystem : public fp::Component {
 public:
  /// Loads the scene at build index 1.
  void ChangeScene();
  void OnConsentInfoUpdated(const fp::sdk::FormError* consentError);

 private:
  void start() override;
};

}  // namespace game
