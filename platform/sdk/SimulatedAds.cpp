/*
 * Plays an ad network against its own clock. Requests and user actions queue closures through
 * later(); tick() advances the clock, pays rewards, refreshes banners, raises impressions and then
 * runs the closures that have fallen due, so without ticks no answer arrives. One optional session
 * stands for the full-screen page, opened by a shown ad or a tapped banner, and while it is set
 * other shows, taps and banner refreshes are held off. Queued events hold ads and banners weakly,
 * so one that its owner has dropped gets none.
 */
#include "platform/sdk/SimulatedAds.h"

#include <algorithm>

#include "platform/device/Device.h"

namespace fp::sdk {

namespace {
// Handlers are optional: an unset one is skipped, because calling an empty std::function throws.
template <class... A, class F>
void raise(const F& handler, A&&... args) {
  if (handler) handler(std::forward<A>(args)...);
}
const AdError kOffline{2, "Network error: the device is offline."};
const AdError kAlreadyShown{4, "The ad has already been shown or was destroyed."};
const AdError kAnotherAd{5, "Another full-screen ad is on screen."};
}  // namespace

const char* formatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::RewardedInterstitial: return "rewarded_interstitial";
    case AdFormat::AppOpen: return "app_open";
  }
  return "unknown";
}

BannerView::BannerView(std::weak_ptr<AdsService> service, const BannerViewDef& def)
    : service_(std::move(service)), unitId_(def.unitId), size_(def.size), position_(def.position) {}

void BannerView::loadAd(const AdRequest& request) {
  if (auto s = service_.lock(); s && !destroyed_) s->loadBanner(*this, request);
}
void BannerView::show() {
  // Showing a hidden banner again makes a new impression due, but only with an ad loaded; repeated
  // calls on a visible banner add none.
  if (!visible_ && loaded_) impressionDue_ = true;
  visible_ = true;
}
void BannerView::hide() { visible_ = false; }
void BannerView::setPosition(AdPosition position) { position_ = position; }
void BannerView::destroy() {
  // The flag blocks further loads and also makes an answer already queued for this banner be
  // dropped.
  destroyed_ = true;
  visible_ = false;
}

FullScreenAd::FullScreenAd(std::weak_ptr<AdsService> service, AdFormat format, std::string unitId, ResponseInfo info)
    : service_(std::move(service)), format_(format), unitId_(std::move(unitId)), info_(std::move(info)) {}

void FullScreenAd::show() { show(nullptr); }
void FullScreenAd::show(std::function<void(const Reward&)> onUserEarnedReward) {
  if (auto s = service_.lock()) s->showFullScreen(*this, std::move(onUserEarnedReward));
}
void FullScreenAd::destroy() { destroyed_ = true; }

// The seed is read from config_, not from the moved-from parameter, so config_ must stay declared
// before rng_.
SimulatedAds::SimulatedAds(AdsConfig config) : config_(std::move(config)), rng_(config_.seed) {}

void SimulatedAds::later(double delay, std::function<void()> fn) {
  // The running order number lets tick() keep the order of requests among entries with the same
  // due time.
  pending_.push_back({now_ + std::max(0.0, delay), order_++, std::move(fn)});
}

// Being offline is tested first and uses up neither a scripted outcome nor a random draw. Then the
// unit's script runs once through, and after it each load draws. With outcomes {"no-fill", "fill"}
// and fill 0.5, the first online load fails, the second fills and the third is a coin toss.
std::optional<AdError> SimulatedAds::nextOutcome(const std::string& unitId) {
  ++requests_;
  const AdUnitDef& unit = config_.unit(unitId);
  if (Device::reachability() == NetworkReachability::NotReachable) return kOffline;
  size_t& used = scripted_[unitId];
  if (used < unit.outcomes.size()) {
    const std::string& o = unit.outcomes[used++];
    if (o == "fill") return std::nullopt;
    // An outcome other than "fill" or "error", a misspelt one included, counts as no-fill.
    return o == "error" ? unit.error : unit.noFill;
  }
  std::uniform_real_distribution<double> draw(0.0, 1.0);
  // The draw lies in [0, 1), so a fill of 1 succeeds every time and a fill of 0 never does.
  if (draw(rng_) < unit.fill) return std::nullopt;
  return unit.noFill;
}

void SimulatedAds::initialize(std::function<void(const InitializationStatus&)> onDone) {
  InitializationStatus status;
  for (const AdapterDef& a : config_.adapters)
    status.adapters.push_back(
        {a.className, {a.ready ? AdapterStatus::State::Ready : AdapterStatus::State::NotReady, a.description}});
  later(config_.initLatency, [onDone = std::move(onDone), status] { raise(onDone, status); });
}

// The service must itself be owned by a shared_ptr, or weak_from_this() is empty and the banner's
// loadAd() does nothing. Banners are listed weakly, so the caller has to keep the returned
// pointer; dead entries are pruned here.
std::shared_ptr<BannerView> SimulatedAds::createBanner(const BannerViewDef& def) {
  auto view = std::make_shared<BannerView>(weak_from_this(), def);
  std::erase_if(banners_, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
  banners_.push_back(view);
  return view;
}

void SimulatedAds::loadBanner(BannerView& view, const AdRequest& request) {
  // The outcome is settled when the load is asked for, so going offline during the latency does
  // not change it.
  const std::optional<AdError> outcome = nextOutcome(view.unitId());
  const double latency = config_.unit(view.unitId()).latency;
  view.lastRequest_ = request;
  view.loading_ = true;
  later(latency, [w = view.weak_from_this(), outcome] {
    auto v = w.lock();
    if (!v || v->destroyed_) return;
    v->loading_ = false;
    v->shownSeconds_ = 0;
    if (outcome) {
      // A failed load, an automatic refresh included, also gives up the ad loaded before it.
      v->loaded_ = false;
      raise(v->onBannerAdLoadFailed, *outcome);
      return;
    }
    v->loaded_ = true;
    v->impressionDue_ = true;
    raise(v->onBannerAdLoaded);
  });
}

void SimulatedAds::loadFullScreen(const FullScreenAdDef& def, FullScreenLoadCallback onDone) {
  const std::optional<AdError> outcome = nextOutcome(def.unitId);
  const double latency = config_.unit(def.unitId).latency;
  later(latency, [this, format = def.format, unitId = def.unitId, outcome, onDone = std::move(onDone)] {
    if (outcome) return raise(onDone, nullptr, &*outcome);
    ResponseInfo info{"sim-" + std::to_string(++served_), "fp.sdk.MobileAds"};
    // The service keeps no strong reference to the new ad: unless the callback stores the pointer,
    // the ad is gone when the callback returns.
    raise(onDone, std::make_shared<FullScreenAd>(weak_from_this(), format, unitId, info), nullptr);
  });
}

void SimulatedAds::showFullScreen(FullScreenAd& ad, std::function<void(const Reward&)> onEarned) {
  auto self = ad.weak_from_this();
  if (!ad.canShowAd() || session_) {
    const AdError e = ad.canShowAd() ? kAnotherAd : kAlreadyShown;
    later(0, [self, e] {
      if (auto a = self.lock()) raise(a->onAdFullScreenContentFailed, e);
    });
    return;
  }
  // Marked at once rather than with the opened event, so a second show() before the next tick is
  // refused.
  ad.shown_ = true;
  Session s;
  s.view.format = ad.format();
  s.view.unitId = ad.unitId();
  s.view.rewarded = ad.format() == AdFormat::Rewarded || ad.format() == AdFormat::RewardedInterstitial;
  // With the default 3 and 5 seconds, an interstitial runs 3 and closes after 3, a rewarded ad
  // runs 5 and closes from 0, and a rewarded interstitial runs 5 but can be closed after 3, before
  // its reward is earned.
  s.view.length = s.view.rewarded ? config_.rewardedLength : config_.closeAfter;
  // A rewarded ad can be left at any time (and then pays nothing); the others count down first.
  s.view.closableAfter = ad.format() == AdFormat::Rewarded ? 0 : config_.closeAfter;
  s.ad = self;
  s.onEarned = std::move(onEarned);
  session_ = std::move(s);
  later(0, [self] {
    if (auto a = self.lock()) {
      raise(a->onAdFullScreenContentOpened);
      raise(a->onAdImpressionRecorded);
      raise(a->onAdPaid, 1500LL);
    }
  });
}

std::vector<std::shared_ptr<BannerView>> SimulatedAds::bannersOnScreen() const {
  std::vector<std::shared_ptr<BannerView>> out;
  for (const auto& w : banners_)
    if (auto v = w.lock(); v && v->onScreen()) out.push_back(v);
  return out;
}

std::optional<FullScreenSession> SimulatedAds::fullScreenSession() const {
  if (!session_) return std::nullopt;
  return session_->view;
}

bool SimulatedAds::tapBanner(BannerView& view) {
  if (!view.onScreen() || session_) return false;  // under a full-screen page nothing is tapped
  Session s;
  s.view.format = AdFormat::Banner;
  s.view.unitId = view.unitId();
  s.banner = view.weak_from_this();
  session_ = std::move(s);
  later(0, [w = view.weak_from_this()] {
    if (auto v = w.lock()) {
      raise(v->onAdClicked);
      raise(v->onAdFullScreenContentOpened);
    }
  });
  return true;
}

bool SimulatedAds::closeFullScreen() {
  if (!session_ || !session_->view.closable()) return false;
  // Both pointers are copied before the reset destroys the session. Only the one that opened the
  // page is set, so one closed event is raised at most.
  auto ad = session_->ad;
  auto banner = session_->banner;
  session_.reset();
  later(0, [ad, banner] {
    if (auto a = ad.lock()) raise(a->onAdFullScreenContentClosed);
    if (auto b = banner.lock()) raise(b->onAdFullScreenContentClosed);
  });
  return true;
}

void SimulatedAds::refreshBanners(double realSeconds) {
  // Only time on screen counts, and none while a full-screen page covers the game.
  if (config_.bannerRefreshSeconds <= 0 || session_) return;
  for (const auto& w : banners_) {
    auto v = w.lock();
    // A banner still waiting for its answer is skipped, or each tick would send another request.
    if (!v || !v->onScreen() || v->loading_) continue;
    v->shownSeconds_ += realSeconds;
    // The small tolerance absorbs rounding: ten ticks of 0.1 add up to just under 1 and must still
    // reach a limit of 1.
    if (v->shownSeconds_ + 1e-9 >= config_.bannerRefreshSeconds) loadBanner(*v, v->lastRequest_);
  }
}

void SimulatedAds::watchToEnd() {
  // Only moves the time forward; the reward itself is paid by the next tick().
  if (session_) session_->view.elapsed = std::max(session_->view.elapsed, session_->view.length);
}

void SimulatedAds::tick(double realSeconds) {
  now_ += std::max(0.0, realSeconds);
  if (session_) {
    Session& s = *session_;
    s.view.elapsed += std::max(0.0, realSeconds);
    if (s.view.rewarded && !s.view.rewardEarned && s.view.elapsed + 1e-9 >= s.view.length) {
      // Set before the handler runs, so the reward is paid once. The handler may end the session
      // that s refers to, so s must not be used after the raise.
      s.view.rewardEarned = true;
      auto earned = s.onEarned;  // the handler may close the ad
      raise(earned, Reward{});
    }
  }
  refreshBanners(std::max(0.0, realSeconds));
  for (const auto& w : banners_) {
    auto v = w.lock();
    if (!v || !v->onScreen() || !v->impressionDue_) continue;
    v->impressionDue_ = false;
    raise(v->onAdImpressionRecorded);
    raise(v->onAdPaid, 120LL);
  }
  // Answers that fall due now; those asked for while raising wait for the next tick.
  std::vector<Pending> due;
  // Due entries leave pending_ before one of them runs, because a closure can call later(), which
  // may reallocate the vector.
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= now_ + 1e-9) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // One long tick can release several answers: after a 1 second tick, one due at 0.2 runs before
  // one due at 0.5 even if it was asked for later.
  std::sort(due.begin(), due.end(),
            [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (Pending& p : due) p.fn();
}

}  // namespace fp::sdk
