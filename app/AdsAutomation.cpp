/*
 * Answers script commands about ads, the app's foreground state, the consent form and analytics by
 * calling the Sdk services and putting what they report into JSON. Commands that act on an ad, the
 * app or the form then run frames through the caller's advance, because the services raise their
 * events inside a frame. A bad request fills in an error but still counts as handled; false leaves
 * the name to the caller.
 */
#include "app/AdsAutomation.h"

#include "game/advertising/AdScreen.h"
#include "game/advertising/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/sdk/Sdk.h"

namespace app {

namespace {
using fp::sdk::Sdk;
using nlohmann::json;

// Works before the ads manager exists: every question to it is guarded by m and then reads false.
// The banner flags are static and need no instance.
json adsState() {
  json out;
  game::AdsManager* m = game::AdsManager::Instance;
  out["manager"] = m != nullptr;
  out["initialized"] = m && m->isAdmobInitialized;
  json loaded;
  loaded["interstitial"] = m && m->InterAdReady();
  loaded["rewarded"] = m && m->IsRewardedAdReady();
  loaded["rewarded_interstitial"] = m && m->IsRewardedInterstitialAdReady();
  loaded["app_open"] = m && m->IsAppopenAdAvailable();
  loaded["banner1"] = game::AdsManager::isSmallBannerLoadedFirst;
  loaded["banner2"] = game::AdsManager::isSmallBannerLoadedSecond;
  loaded["medium_banner"] = game::AdsManager::isMediumBannerLoaded;
  out["loaded"] = loaded;
  const auto session = Sdk::ads().fullScreenSession();
  out["on_screen"] = session ? json(fp::sdk::formatName(session->format)) : json(nullptr);
  if (session) {
    out["closable"] = session->closable();
    out["reward_earned"] = session->rewardEarned;
  }
  json banners = json::array();
  for (const auto& b : Sdk::ads().bannersOnScreen())
    banners.push_back({{"width", b->size().width}, {"height", b->size().height}, {"position", int(b->position())}});
  out["banners"] = banners;
  return out;
}

// Runs frames until done() or `seconds` of frame time have passed; true if done.
bool runUntil(const std::function<bool()>& done, double seconds, const std::function<void(long long)>& advance) {
  // Adding a half rounds to the nearest frame: at 0.02 s a frame, 3 s gives 150.5, cut to 150,
  // even if the division lands just under 150.
  const long long most = static_cast<long long>(seconds / fp::kFixedFrameTime + 0.5);
  for (long long i = 0; i < most && !done(); ++i) advance(1);
  return done();
}
}  // namespace

bool runAdsCommand(const json& cmd, const std::string& c, json& out, const std::function<void(long long)>& advance) {
  // Returns nothing, so callers write "return fail(...), true": the command was recognised
  // although it failed.
  auto fail = [&](const std::string& e) {
    out["ok"] = false;
    out["error"] = e;
  };
  if (c == "ads") {
    out.update(adsState());
  } else if (c == "close_ad" || c == "watch_ad") {
    const auto session = Sdk::ads().fullScreenSession();
    if (!session) return fail("no full-screen ad is on screen"), true;
    if (c == "watch_ad") {
      // Plays on to the reward (rewarded formats) or to the end of the countdown, as a patient player.
      const bool rewarded = session->rewarded;
      // The limit lets a stuck ad end the wait: length 30 and closableAfter 5 allow at most 36 s
      // of frames. The result is ignored, since closeFullScreen below decides.
      runUntil(
          [&] {
            auto s = Sdk::ads().fullScreenSession();
            return !s || (rewarded ? s->rewardEarned && s->closable() : s->closable());
          },
          session->length + session->closableAfter + 1, advance);
    }
    // Asked again because the session may have ended during the frames watch_ad ran; the reward
    // then reads false.
    const auto now = Sdk::ads().fullScreenSession();
    out["format"] = fp::sdk::formatName(session->format);
    out["reward_earned"] = now ? now->rewardEarned : false;
    if (!Sdk::ads().closeFullScreen())
      return fail("the ad cannot be closed yet: " + std::to_string(now ? now->secondsUntilClosable() : 0) + " s left"),
             true;
    advance(1);
  } else if (c == "tap_banner") {
    // A finger on the banner as drawn: press and release at the middle of its rect.
    auto* screen = fp::Engine::current().findObjectOfType<game::AdScreen>();
    // A negative index becomes a huge size_t, so the range check below refuses it too.
    const auto index = static_cast<size_t>(cmd.value("index", 0));
    if (!screen || index >= screen->bannerRects().size()) return fail("no banner is drawn there"), true;
    const fp::Rect r = screen->bannerRects()[index];
    const fp::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    fp::Input::injectPointerDown(at);
    // The press gets a frame of its own before the release is injected.
    advance(1);
    fp::Input::injectPointerUp(at);
    advance(2);
    const auto session = Sdk::ads().fullScreenSession();
    out["opened"] = session && session->format == fp::sdk::AdFormat::Banner;
  } else if (c == "app") {
    const std::string state = cmd.value("state", "");
    if (state != "background" && state != "foreground")
      return fail("\"state\" must be \"background\" or \"foreground\""), true;
    // The same call the window's focus handler makes in buildEngine.
    Sdk::appState().notify(state == "background" ? fp::sdk::AppState::Background : fp::sdk::AppState::Foreground);
    advance(1);
  } else if (c == "consent") {
    auto& consent = Sdk::consent();
    // Without "answer" the command changes nothing and just reports the form.
    if (cmd.contains("answer")) {
      const std::string a = cmd.value("answer", "");
      if (a != "accept" && a != "decline") return fail("\"answer\" must be \"accept\" or \"decline\""), true;
      if (!consent.answerForm(a == "accept")) return fail("no consent form is on screen"), true;
      advance(1);
    }
    out["form"] = consent.formShowing();
    out["can_request_ads"] = consent.canRequestAds();
  } else if (c == "analytics") {
    json events = json::array();
    for (const auto& e : Sdk::analytics().takeRecent()) events.push_back(e.name);
    out["events"] = events;
  } else {
    return false;
  }
  return true;
}

}  // namespace app
