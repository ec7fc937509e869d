/*
 * Builds the consent form as scene objects and takes it down again, using the root object's name
 * as the only record that it is up. The buttons hold no reference to the dialog or its caller:
 * Accept and Decline hand the answer to the consent service through Sdk, which records it and then
 * calls close.
 */
#include "platform/sdk/ConsentDialog.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/sdk/ConsentService.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkUi.h"
#include "platform/ui/Image.h"

namespace fp::sdk {

namespace {
constexpr Color kShade{0.05f, 0.08f, 0.12f, 0.72f};
constexpr Color kCard{1, 1, 1, 1};
constexpr Color kInk{0.13f, 0.16f, 0.22f, 1};
constexpr Color kAccept{0.16f, 0.55f, 0.93f, 1};
constexpr Color kDecline{0.88f, 0.9f, 0.93f, 1};
constexpr Color kLink{0.1f, 0.4f, 0.8f, 1};
}  // namespace

void ConsentDialog::open(Engine& engine, const ConsentService& service) {
  if (engine.findObject(kObjectName)) return;
  SceneObject* root = ui::overlayCanvas(engine, kObjectName, 2000);
  ui::panel(engine, root, "Shade", ui::fill(), kShade);
  Image* card = ui::panel(engine, root, "Card", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {920, 1060}}, kCard);
  SceneObject* c = &card->object();
  // Title and body are anchored at y = 1 of the card, the buttons at y = 0. Accept and Decline are
  // 130 high and 160 apart, so 30 stays free between them.
  ui::label(engine, c, "Title", {{0.5f, 1}, {0.5f, 1}, {0, -110}, {820, 110}}, "Your privacy", 64, kInk, true);
  ui::label(engine, c, "Body", {{0.5f, 1}, {0.5f, 1}, {0, -420}, {800, 480}}, ConsentService::formText(), 40, kInk);
  // Copied, because the button's handler runs long after this call has returned.
  const std::string url = service.config().privacyPolicyUrl;
  ui::button(engine, c, "Privacy Policy", {{0.5f, 0}, {0.5f, 0}, {0, 400}, {600, 80}}, "Privacy policy", kCard, kLink,
             [url] { Device::openUrl(url); });
  ui::button(engine, c, "Accept", {{0.5f, 0}, {0.5f, 0}, {0, 260}, {760, 130}}, "Accept", kAccept, kCard,
             [] { Sdk::consent().answerForm(true); });
  ui::button(engine, c, "Decline", {{0.5f, 0}, {0.5f, 0}, {0, 100}, {760, 130}}, "Decline", kDecline, kInk,
             [] { Sdk::consent().answerForm(false); });
}

void ConsentDialog::close(Engine& engine) {
  // With no form in the scene this does nothing, so an answer given without a drawn form is fine.
  if (SceneObject* o = engine.findObject(kObjectName)) engine.destroy(o);
}

}  // namespace fp::sdk
