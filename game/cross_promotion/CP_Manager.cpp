/*
 * Fetches a switch text, a count and then each game's picture and link, and opens the panel only
 * once the whole set has arrived. check_calling hands the texts to call and CP_Quantity, Set_List
 * queues the missing numbers, and Verify_CP_Data works through the queue and gives each finished
 * game to addItem. Two flags keep it to one exchange and one download chain at a time. Show_CP
 * either opens the panel and leaves the callers' actions pending until Skip_CP, or runs them at
 * once.
 */
#include "game/cross_promotion/CP_Manager.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "game/LongLived.h"
#include "game/advertising/AdsManager.h"
#include "game/cross_promotion/LoadCp.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/device/Device.h"
#include "platform/net/WebRequest.h"

namespace game {

namespace {

// Unset and empty differ: unset falls back to the environment variable, while an empty string
// keeps the scene addresses without looking at it.
std::optional<std::string> g_base;

void replaceAll(std::string& s, const std::string& what, const std::string& with) {
  // The search resumes behind the inserted text; otherwise turning "Ad1" into "Ad12" would find
  // the new "Ad1" again and never end.
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
}

std::string trimmed(const std::string& s) {
  const char* space = " \t\n\r\v\f";
  const size_t b = s.find_first_not_of(space);
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(space) - b + 1);
}

// A signed 32-bit decimal integer filling the whole text (a leading + allowed); 0 otherwise.
int parseCount(const std::string& text) {
  // from_chars accepts neither leading white space nor a plus sign, so both are removed first: "
  // +12\n" gives 12, while "12 games" gives 0.
  std::string t = trimmed(text);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  int value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return 0;
  return value;
}

}  // namespace

CP_Manager* CP_Manager::instance = nullptr;
CP_Manager*& CP_Manager::Instance = CP_Manager::instance;

// The shift is clamped to 0..3, so attempts 1, 2, 3 and 4 give 1, 2, 4 and 8 seconds, and later
// ones stay at 8.
double CP_Manager::retryPause(int attempt) { return std::min(8.0, double(1 << std::clamp(attempt - 1, 0, 3))); }

void CP_Manager::setAddressBase(std::optional<std::string> base) { g_base = std::move(base); }

std::string CP_Manager::addressFor(const std::string& sceneAddress) {
  std::string base = g_base.value_or("");
  if (!g_base) {
    const char* env = std::getenv("FOURPATHS_PROMO_BASE");
    base = env ? env : "";
  }
  if (base.empty()) return sceneAddress;
  if (base.back() != '/') base += '/';
  const size_t slash = sceneAddress.rfind('/');
  // With base "promo", the scene address "a/b/Ad1.png" becomes "promo/Ad1.png"; an address without
  // a slash is appended whole.
  return base + (slash == std::string::npos ? sceneAddress : sceneAddress.substr(slash + 1));
}

void CP_Manager::awake() { claimFirstInstance(instance, this); }

void CP_Manager::onDestroy() { releaseInstance(instance, this); }

void CP_Manager::start() {
  if (instance != this) return;  // a later copy, on its way out
  startExchange();
}

// A second exchange while one runs would only repeat its requests.
void CP_Manager::startExchange() {
  if (exchangeRunning_) return;
  startCoroutine(check_calling());
}

fp::Task CP_Manager::check_calling() {
  // Set before the first wait and cleared on each way out below; an exit that left it set would
  // make startExchange refuse every later exchange.
  exchangeRunning_ = true;
  auto switchText = fp::WebRequest::getText(addressFor(CPCalling));
  co_await fp::waitFor(switchText);
  if (!switchText->isNetworkError()) {
    fp::log::debug(switchText->text());
    // A reply without a comma is not taken as a switch text: both switches keep their earlier
    // values and the exchange ends here.
    if (switchText->text().find(',') == std::string::npos) {
      exchangeRunning_ = false;
      co_return;
    }
    call(switchText->text());
  } else {
    fp::log::debug("CP_Manager: no switch text: " + switchText->error());
  }
  // After a network error the earlier value decides: it is false at first, but an exchange
  // repeated after a successful one goes on to the count.
  if (!BackenedCalling) {
    exchangeRunning_ = false;
    co_return;
  }
  auto countText = fp::WebRequest::getText(addressFor(Max_CP));
  co_await fp::waitFor(countText);
  exchangeRunning_ = false;
  if (countText->isNetworkError()) {
    fp::log::debug("CP_Manager: no count text: " + countText->error());
    co_return;
  }
  fp::log::debug(countText->text());
  CP_Quantity(countText->text());
}

void CP_Manager::call(const std::string& text) {
  std::vector<std::string> fields;
  size_t from = 0;
  for (size_t comma; (comma = text.find(',', from)) != std::string::npos; from = comma + 1)
    fields.push_back(text.substr(from, comma - from));
  fields.push_back(text.substr(from));
  if (fields.size() < 2) return;
  // The text "true,false" turns the promotion on and leaves the banners alone. The match is
  // case-sensitive and may lie anywhere in the field, so white space around the word does no harm.
  Close_Banner = fields[1].find("true") != std::string::npos;
  BackenedCalling = fields[0].find("true") != std::string::npos;
}

void CP_Manager::CP_Quantity(const std::string& text) {
  // Unreadable text counts as 0, which queues nothing new and makes CheckCP_Loaded false, so the
  // panel stays closed.
  Total_CP = parseCount(text);
  fp::log::debug(std::to_string(Total_CP));
  Set_List(Total_CP);
}

// A repeated exchange queues only the games neither loaded nor queued, so none is fetched twice.
void CP_Manager::Set_List(int count) {
  for (int n = 1; n <= count; ++n) {
    const std::string name = "Ad" + std::to_string(n);
    const bool loaded = std::any_of(Data.begin(), Data.end(), [&](const Load_CP_Data& d) { return d.name == name; });
    const bool queued = std::find(Cp_NotLoad.begin(), Cp_NotLoad.end(), n) != Cp_NotLoad.end();
    if (!loaded && !queued) Cp_NotLoad.push_back(n);
  }
  // Numbers left by a chain that gave up are still in the queue, so this also resumes them when
  // nothing new was added.
  if (!Cp_NotLoad.empty()) Call_CP();
}

void CP_Manager::Call_CP() {
  if (chainRunning_) return;  // the running chain takes the new numbers in turn
  startCoroutine(Verify_CP_Data());
}

fp::Task CP_Manager::Verify_CP_Data() {
  chainRunning_ = true;
  int attempt = 0;
  while (!Cp_NotLoad.empty()) {
    const int n = Cp_NotLoad.front();
    std::string image = addressFor(CP_Image), link = addressFor(CP_Link);
    if (n != 1) {
      // The scene addresses are written for game 1; for game 3, "Ad1.png" becomes "Ad3.png". The
      // replacement covers the whole address, so an "Ad1" in a folder name changes too.
      replaceAll(image, "Ad1", "Ad" + std::to_string(n));
      replaceAll(link, "Ad1", "Ad" + std::to_string(n));
      fp::log::debug("Ad" + std::to_string(n) + "    " + image);
    }
    img_bol = false;
    link_bol = false;
    auto picture = fp::WebRequest::getTexture(image);
    co_await fp::waitFor(picture);
    if (!picture->isNetworkError()) {
      load_img = picture->texture();
      fp::log::debug("Image     " + image);
      img_bol = true;
    } else {
      img_bol = false;
    }
    auto linkText = fp::WebRequest::getText(link);
    co_await fp::waitFor(linkText);
    if (!linkText->isNetworkError()) {
      load_link = linkText->text();
      fp::log::debug("Game Link   " + link);
      link_bol = true;
    } else {
      link_bol = false;
    }
    // Both parts must arrive in the same attempt; a game that got only its picture fetches both
    // again.
    if (img_bol && link_bol) {
      addItem(n);
      // The number leaves the queue only after success, so a failed game stays at the front for
      // its retry or for the next chain.
      Cp_NotLoad.pop_front();
      attempt = 0;
      continue;
    }
    // A failing game is tried again after a growing pause, a bounded number of times, so a failing
    // server is not hammered; the order of the games stays as it was.
    ++attempt;
    const std::string why = img_bol ? linkText->error() : picture->error();
    // With five attempts the pauses are 1, 2, 4 and 8 seconds; the fifth failure in a row ends the
    // chain without another pause.
    if (attempt >= kMaxAttempts) {
      fp::log::warning("CP_Manager: game " + std::to_string(n) + " failed " + std::to_string(attempt) + " times (" +
                       why + "); the rest waits for the next start-up exchange");
      break;
    }
    fp::log::debug("CP_Manager: game " + std::to_string(n) + " failed (" + why + "), retrying");
    co_await fp::waitSeconds(retryPause(attempt));
  }
  chainRunning_ = false;
}

void CP_Manager::addItem(int n) {
  // Stored before the item is built, so the game counts as loaded even when there is no template
  // to show it.
  Data.push_back(Load_CP_Data{"Ad" + std::to_string(n), load_link, load_img});
  fp::SceneObject* parent = CP_Parent.get();
  fp::SceneObject* item = CP_Prefeb ? CP_Prefeb->instantiate(engine()) : nullptr;
  if (!item) {
    fp::log::warning("CP_Manager: no item template (CP_Prefeb) to show game " + std::to_string(n));
    return;
  }
  if (parent) item->setParent(parent, true);
  if (LoadCp* cp = item->getComponent<LoadCp>()) {
    // Link and texture are filled in before Set_Data, which puts the current texture on the image.
    cp->link = Data.back().Link;
    cp->Texture = Data.back().CpTexture;
    cp->Set_Data();
  }
  item->transform().setLocalScale({1, 1, 1});
}

bool CP_Manager::CheckCP_Loaded() const {
  if (Data.empty() || int(Data.size()) != Total_CP) return false;
  return std::all_of(Data.begin(), Data.end(), [](const Load_CP_Data& d) { return !d.Link.empty() && d.CpTexture; });
}

void CP_Manager::Show_CP_withAction(std::function<void()> action) {
  Skip_CallBack.push_back(std::move(action));
  Show_CP();
}

void CP_Manager::Show_CP() {
  if (!BackenedCalling || fp::Device::reachability() == fp::NetworkReachability::NotReachable) {
    call_Action();
    return;
  }
  const bool complete = CheckCP_Loaded();
  fp::log::debug(complete ? "True" : "False");
  if (!complete) {
    // The new exchange can only help a later call; this one does not wait for it, so the caller's
    // flow goes on at once.
    startExchange();
    call_Action();
    return;
  }
  if (Close_Banner) setBanners(false);
  if (fp::SceneObject* panel = CP_Panel.get()) panel->setActive(true);
  invoke(1.0f, [this] { Enable_Skip(); });
}

void CP_Manager::Enable_Skip() {
  if (fp::SceneObject* skip = Skip_it.get()) skip->setActive(true);
}

void CP_Manager::Skip_CP() {
  cancelInvokes();  // a skip within the first second must not leave the button to show up later
  call_Action();
  if (fp::SceneObject* skip = Skip_it.get()) skip->setActive(false);
  if (fp::SceneObject* panel = CP_Panel.get()) panel->setActive(false);
  if (Close_Banner) setBanners(true);
}

void CP_Manager::call_Action() {
  std::vector<std::function<void()>> pending;
  pending.swap(Skip_CallBack);  // an action that asks for the panel again starts a fresh list
  for (auto& action : pending)
    if (action) action();
}

// Hidden: banner 2 then 1; shown again: banner 1 then 2.
void CP_Manager::setBanners(bool shown) {
  AdsManager* ads = AdsManager::Instance;
  if (!ads) return;
  if (shown) {
    ads->Show_BannerAd1();
    ads->Show_BannerAd2();
  } else {
    ads->Hide_BannerAd2();
    ads->Hide_BannerAd1();
  }
}

}  // namespace game
