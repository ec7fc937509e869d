/*
 * Works as a chain of callbacks: start requests the consent information, OnConsentInfoUpdated
 * takes the answer and has the form shown if required, and the form's callback opens the next
 * scene. The callbacks hold a handle, so an answer that comes after this component is gone does
 * nothing.
 */
#include "game/advertising/ConsentManagementSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Device.h"
#include "platform/sdk/Sdk.h"

namespace game {

using fp::sdk::Sdk;

void ConsentManagementSystem::start() {
  // Set before any ad work starts, so that ad event handlers, which change game state, run on the
  // main thread.
  Sdk::ads().setRaiseAdEventsOnMainThread(true);
  if (fp::Device::reachability() == fp::NetworkReachability::NotReachable) {
    ChangeScene();
    return;
  }
  fp::sdk::ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = false;
  Sdk::consent().requestConsentInfoUpdate(request,
                                          [h = fp::Handle<ConsentManagementSystem>(this)](const fp::sdk::FormError* e) {
                                            if (ConsentManagementSystem* c = h.get()) c->OnConsentInfoUpdated(e);
                                          });
}

void ConsentManagementSystem::OnConsentInfoUpdated(const fp::sdk::FormError* consentError) {
  if (consentError) {
    ChangeScene();
    fp::log::warning(consentError->text());
    return;
  }
  Sdk::consent().loadAndShowConsentFormIfRequired(
      [h = fp::Handle<ConsentManagementSystem>(this)](const fp::sdk::FormError* formError) {
        ConsentManagementSystem* c = h.get();
        if (!c) return;
        if (formError) {
          c->ChangeScene();
          fp::log::warning(formError->text());
        } else if (Sdk::consent().canRequestAds()) {
          c->ChangeScene();
        }
      });
}

void ConsentManagementSystem::ChangeScene() { engine().scenes().loadScene(1); }

}  // namespace game
