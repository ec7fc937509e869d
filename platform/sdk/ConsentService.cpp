/*
 * Simulates a consent service on its own clock: each request is queued with a delay, and tick runs
 * it once enough real time has passed. The information update sets the status, and the form step
 * reads that status when it runs, so the update has to be queued first. A form on screen is
 * represented by its stored callback, which answerForm takes out and calls.
 */
#include "platform/sdk/ConsentService.h"

#include "platform/core/Engine.h"
#include "platform/sdk/ConsentDialog.h"
#include "platform/storage/SettingsStore.h"

namespace fp::sdk {

void ConsentService::later(std::function<void()> fn) { pending_.push_back({now_ + config_.latency, std::move(fn)}); }

void ConsentService::requestConsentInfoUpdate(const ConsentRequestParameters&, ConsentCallback done) {
  later([this, done = std::move(done)] {
    if (!config_.updateError.empty()) {
      // The error lives on this stack frame, so the callback must copy what it wants to keep. The
      // status stays as it was; after a first failed update it is still Unknown and ads may not be
      // requested.
      const FormError e{1, config_.updateError};
      if (done) done(&e);
      return;
    }
    // Both stored answers count, 1 for accepted and 2 for declined, so a player who declined is
    // not asked again.
    const bool answered = SettingsStore::current().getInt(kAnswerKey) != 0;
    status_ = !config_.required ? ConsentStatus::NotRequired
              : answered        ? ConsentStatus::Obtained
                                : ConsentStatus::Required;
    if (done) done(nullptr);
  });
}

void ConsentService::loadAndShowConsentFormIfRequired(ConsentCallback done) {
  // The lambda is mutable so that the callback can be moved out of it; in a const one the move
  // would be a copy.
  later([this, done = std::move(done)]() mutable {
    if (status_ != ConsentStatus::Required) {
      if (done) done(nullptr);
      return;
    }
    if (!config_.formError.empty()) {
      const FormError e{2, config_.formError};
      if (done) done(&e);
      return;
    }
    formDone_ = std::move(done);
    if (Engine::hasCurrent()) ConsentDialog::open(Engine::current(), *this);
  });
}

bool ConsentService::answerForm(bool accept) {
  if (!formDone_) return false;
  SettingsStore::current().setInt(kAnswerKey, accept ? 1 : 2);
  // Declining also ends in Obtained, so canRequestAds turns true either way.
  status_ = ConsentStatus::Obtained;
  ConsentCallback done = std::move(formDone_);
  // Cleared before the call, so the callback already sees the form as gone and the new status in
  // place.
  formDone_ = nullptr;
  if (Engine::hasCurrent()) ConsentDialog::close(Engine::current());
  done(nullptr);
  return true;
}

bool ConsentService::canRequestAds() const {
  return status_ == ConsentStatus::NotRequired || status_ == ConsentStatus::Obtained;
}

std::string ConsentService::formText() {
  return "Four Paths is free because of advertising. With your consent our ad partners may use "
         "data from this device to choose ads that suit you. Either way you will see ads, and you "
         "can read how we treat your data in our privacy policy.";
}

void ConsentService::tick(double realSeconds) {
  now_ += realSeconds;
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // The small tolerance absorbs rounding: ten ticks of 0.1 add up to 0.9999999999999999 and
    // still reach a due time of 1.0.
    if (it->due <= now_ + 1e-9) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Runs only after the loop, because a step may queue another one and so change the list being
  // walked.
  for (Pending& p : due) p.fn();
}

}  // namespace fp::sdk
