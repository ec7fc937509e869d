#pragma once
// The consent service: whether the player must be asked about advertising, the consent form when
// they must, and whether ads may be requested. The simulated service keeps the answer in the
// settings store ("ConsentAnswer": 1 accepted, 2 declined) and asks again only when it is missing.
//
//   consent.requestConsentInfoUpdate({.tagForUnderAgeOfConsent = false}, [](const fp::sdk::FormError* e) {...});
//   consent.loadAndShowConsentFormIfRequired([](const fp::sdk::FormError* e) {...});
//   if (consent.canRequestAds()) ...
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/SdkConfig.h"

namespace fp::sdk {

/// What a consent step that failed reports.
struct FormError {
  int code = 0;         ///< 1 update failed, 2 form unavailable
  std::string message;  ///< Readable reason.
  [[nodiscard]] std::string text() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;  ///< The player is under the age of consent.
};

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

/// Completion of a consent step: null when it worked.
using ConsentCallback = std::function<void(const FormError* error)>;

class ConsentService {
 public:
  /// The settings key that keeps the player's answer.
  static constexpr const char* kAnswerKey = "ConsentAnswer";

  explicit ConsentService(ConsentConfig config) : config_(std::move(config)) {}

  /// Learns whether consent is needed; done runs on the main thread.
  void requestConsentInfoUpdate(const ConsentRequestParameters& params, ConsentCallback done);
  /// Shows the consent form when consent is required and not yet given; done runs once it is answered.
  void loadAndShowConsentFormIfRequired(ConsentCallback done);
  /// Consent is not needed, or the player has answered.
  [[nodiscard]] bool canRequestAds() const;
  [[nodiscard]] ConsentStatus status() const { return status_; }

  /// The form is on screen waiting for an answer.
  [[nodiscard]] bool formShowing() const { return static_cast<bool>(formDone_); }
  /// The player's answer to the form on screen; false when no form is showing.
  bool answerForm(bool accept);
  /// The text the form shows.
  [[nodiscard]] static std::string formText();
  [[nodiscard]] const ConsentConfig& config() const { return config_; }

  /// Raises due answers (main thread, start of a frame).
  void tick(double realSeconds);

 private:
  void later(std::function<void()> fn);
  struct Pending {
    double due;
    std::function<void()> fn;
  };
  ConsentConfig config_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  ConsentCallback formDone_;
  std::vector<Pending> pending_;
  double now_ = 0;
};

}  // namespace fp::sdk
