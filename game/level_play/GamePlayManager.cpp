/*
 * Takes one level from placement to the next scene load. start() reads the level number from
 * GameManager, places that level and shows a hint already paid for; LevelDecision then either
 * flashes the failed walkers and replays, or opens the win panel, whose choices arrive through
 * Give_Germs and Retry. Every way on reloads the active scene, so GameManager's LevelNo has to be
 * right before LoadScene runs. nextScene, level_Comp, isLevelEnd and germs_Paid record how far the
 * ending has got, which lets a second press skip the waiting without paying twice.
 */
#include "game/level_play/GamePlayManager.h"

#include <string>

#include "game/advertising/AdsManager.h"
#include "game/cross_promotion/CP_Manager.h"
#include "game/hazards/DiamondCollect.h"
#include "game/app_shell/SoundEffects.h"
#include "game/level_play/Character.h"
#include "game/level_play/GameManager.h"
#include "game/level_play/ScreenVariant.h"
#include "game/level_play/Level.h"
#include "game/level_play/LevelLayout.h"
#include "game/progress/CoinManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prototype.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/storage/SettingsStore.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/Animator.h"
#include "platform/tween/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
fp::SettingsStore& prefs() { return fp::SettingsStore::current(); }
void setText(const fp::Handle<fp::Text>& t, std::string s) {
  if (fp::Text* text = t.get()) text->setText(std::move(s));
}
void setActive(const fp::Handle<fp::SceneObject>& o, bool on) {
  if (fp::SceneObject* obj = o.get()) obj->setActive(on);
}
// "+n"; appended rather than "+" + ..., which g++ 12 warns about falsely at -O3.
std::string plusCount(int n) {
  std::string s = "+";
  s += std::to_string(n);
  return s;
}
}  // namespace

void GamePlayManager::start() {
  GameManager* gm = GameManager::Instance;
  if (!gm) {
    fp::log::error("GamePlay needs a GameManager in the scene");
    return;
  }
  MaxLevels = gm->Max_Levels;
  // The gem counter moves under its front holder when the level is won, in the middle of play.
  if (fp::SceneObject* front = Gem_Counter_Front.get()) front->reserveChildren(front->childCount() + 1);
  // A saved or handed-over number outside the shipped levels would open an empty park with no way
  // out: before the first level it wraps to level 1, past the last it plays the newest one.
  if (MaxLevels > 0 && (gm->LevelNo < 0 || gm->LevelNo >= MaxLevels)) {
    // LevelNo counts from 0 and the message from 1: with 30 levels, LevelNo 30 is reported as
    // level 31 and becomes 29, which is level 30.
    const int fixed = gm->LevelNo < 0 ? 0 : MaxLevels - 1;
    fp::log::warning("Level " + std::to_string(gm->LevelNo + 1) + " is not a shipped level (1 to " +
                     std::to_string(MaxLevels) + "): playing level " + std::to_string(fixed + 1));
    gm->LevelNo = fixed;
  }
  // A win can move levelIndex on, while retry_Level stays at the level played; replays and
  // nextLevelIndex rely on that.
  levelIndex = retry_Level = gm->LevelNo;
  setText(Level_Text, "Level " + std::to_string(gm->LevelNo + 1));
  setActive(All_Done, false);
  // Found now, not at the win: looking components up for the first time costs allocations, and
  // the win's frame should spend none on it.
  if (fp::SceneObject* confetti = Confetti.get())
    for (auto* burst : confetti->getComponentsInChildren<fp::ParticleSystem>(true)) confettiBursts_.emplace_back(burst);
  // The level comes first because Give_Hint takes its hint line from currentLevel.
  Generate_Level();
  Give_Hint(true);

  // From level 11 on, each start asks for an interstitial and leaves the "Ads" count alone.
  if (levelIndex >= 10) {
    if (AdsManager::Instance) AdsManager::Instance->Show_Ad_Inter(nullptr, false);
    return;
  }
  // Below level 11 "Ads" counts starts. From 0 it goes to 1, then 2; the third start finds 2,
  // resets it, asks for an interstitial and leaves 1, so from there every second start asks.
  int ads = prefs().getInt("Ads");
  if (ads == 2) {
    prefs().setInt("Ads", 0);
    if (AdsManager::Instance) AdsManager::Instance->Show_Ad_Inter(nullptr, false);
  }
  prefs().setInt("Ads", prefs().getInt("Ads") + 1);
}

void GamePlayManager::update() { showAdAvailability(); }

bool GamePlayManager::rewardAdReady() { return AdsManager::Instance && AdsManager::Instance->IsRewardAdReady(); }

void GamePlayManager::showAdAvailability() {
  const bool ready = rewardAdReady();
  if (fp::Button* b = Bonus_Button.get(); b && b->interactable() != ready) b->setInteractable(ready);
  fp::SceneObject* hint = Hint.get();
  if (fp::Button* b = hint ? hint->getComponent<fp::Button>() : nullptr) {
    // Only the advertisement face depends on an advertisement being ready; with hints in stock the
    // button stays usable.
    const bool adFace = Hint_Ad && Hint_Ad->activeSelf();
    const bool on = !adFace || ready;
    if (b->interactable() != on) b->setInteractable(on);
  }
}

// With 30 levels, index 28 leads to 29, and 29 leads back to 0.
int GamePlayManager::nextLevelIndex() const { return retry_Level + 1 < MaxLevels ? retry_Level + 1 : 0; }

void GamePlayManager::Generate_Level() {
  // Template names count from 1, so levelIndex 0 loads "Prefebs/Levels/1".
  auto proto = engine().resources().loadTemplate("Prefebs/Levels/" + std::to_string(levelIndex + 1));
  fp::SceneObject* instance = proto ? proto->instantiate(engine()) : nullptr;
  if (!instance) return;  // the missing template has been logged
  instance->setParent(LevelParent.get(), true);
  instance->transform().setPosition({0, 0, 0});
  if (auto* canvas = instance->getComponent<fp::Canvas>()) {
    canvas->setWorldCamera(_camera.get());
    fitLevel(*canvas, Top_Bar.get());
  }
  currentLevel = instance->getComponent<Level>();
  if (Level* level = currentLevel.get()) level->_manager = this;
}

// Tags are compared exactly, in the spelling used here; an unlisted tag gets the same line as the
// empty one.
std::string GamePlayManager::lossReason(const std::string& tag) {
  if (tag == "Player") return "Paths crossed";
  if (tag == "Thief") return "Caught by a thief";
  if (tag == "Vehical") return "Hit by a car";
  if (tag == "Barrier") return "Barrier closed";
  if (tag == "Obstacles" || tag == "RemoveObs") return "Blocked by an obstacle";
  return "Didn't reach home";
}

void GamePlayManager::showLoss() {
  Level* level = currentLevel.get();
  if (!level) return;
  std::string why;
  std::vector<fp::Handle<fp::Image>> images;
  for (auto& p : level->Players) {
    Character* c = p.get();
    if (!c || c->isReach) continue;
    // A cause named by a touch says more than "didn't reach home"; the first one found is shown.
    if (why.empty() || (!c->failedOn().empty() && why == lossReason(""))) why = lossReason(c->failedOn());
    if (c->failedOn().empty())
      if (fp::Animator* a = c->_animate.get()) a->setTrigger("Collide");  // touched walkers shake already
    if (fp::SceneObject* body = c->Player.get())
      for (fp::Image* img : body->getComponentsInChildren<fp::Image>()) images.emplace_back(img);
  }
  // Still empty when no walker in Players counted as failing.
  if (why.empty()) why = lossReason("");
  fp::log::info("Level lost: " + why);
  if (fp::Text* t = Loss_Text.get()) {
    t->setText(why);
    t->object().setActive(true);
    if (fp::SceneObject* backing = t->object().parent()) backing->setActive(true);
  }
  startCoroutine(flashFailed(std::move(images)));
}

fp::Task GamePlayManager::flashFailed(std::vector<fp::Handle<fp::Image>> images) {
  std::vector<fp::Color> base;
  // Colours are taken before the first pulse, one for each handle even when its image is gone, so
  // base[i] always belongs to images[i].
  for (auto& h : images) base.push_back(h ? h->color : fp::Color{1, 1, 1, 1});
  // Three red pulses in the replay's second; the art has its own colour again before the reload.
  for (int pulse = 0; pulse < 6; ++pulse) {
    const bool red = pulse % 2 == 0;
    for (size_t i = 0; i < images.size(); ++i)
      if (fp::Image* img = images[i].get())
        img->setColor(red ? fp::Color{1.0f, 0.35f, 0.35f, base[i].a} : base[i]);
    // Three pulses of 0.18 + 0.1 seconds take about 0.84, inside the one second LevelDecision
    // waits before Retry.
    co_await fp::waitSeconds(red ? 0.18f : 0.1f);
  }
}

void GamePlayManager::LevelDecision(bool val) {
  if (!val) {
    showLoss();
    invoke(1.0f, [this] { Retry(); });
    return;
  }
  GameManager* gm = GameManager::Instance;
  const int u = prefs().getInt("Unlock_Levels");
  // Only a win on the newest unlocked level moves progress: with "Unlock_Levels" at 4, winning
  // index 4 stores 5, while winning index 2 stores nothing. "Already_Hint" is cleared with it
  // because the hint was paid for the level just won.
  if (u == levelIndex) {
    levelIndex = u + 1;
    prefs().setInt("Already_Hint", 0);
    fp::log::debug("Latest Level");
    if (u + 1 >= MaxLevels) {
      // A placeholder: Next_Level, Retry and a second press in Give_Germs each write the real
      // index before loading.
      if (gm) gm->LevelNo = -1;
      levelIndex = 0;
    }
    if (u + 1 < MaxLevels) prefs().setInt("Unlock_Levels", u + 1);
  }
  // Sets Germs and the bonus range before the panel opens, since its buttons pay from them.
  Calculate_Rewarded_Germs();
  if (gm) gm->isRetry = false;
  level_Comp = true;
  if (Level* level = currentLevel.get())
    if (auto* d = level->Diamond_Collect.get()) d->restart("Out");
  if (auto* bar = Germs_Bar.get()) bar->restart("In");
  playEffect(Effect::LevelComplete);
  // Tests retry_Level because levelIndex may have moved on above.
  setActive(All_Done, MaxLevels > 0 && retry_Level == MaxLevels - 1);
  setActive(LevelComplete, true);
  showAdAvailability();
  if (fp::SceneObject* confetti = Confetti.get()) {
    confetti->setActive(true);
    for (auto& burst : confettiBursts_)
      if (fp::ParticleSystem* b = burst.get()) b->play();
  }
  // The gem counter comes out from under the dim while the gems fly into it.
  if (fp::SceneObject* front = Gem_Counter_Front.get(); front && Germs_Bar)
    Germs_Bar->object().setParent(front, true);
  if (AdsManager::Instance) {
    AdsManager::Instance->Hide_BannerAd1();
    AdsManager::Instance->Show_BannerAd_Medium(BannerPosition::Center);
  }
}

void GamePlayManager::Calculate_Rewarded_Germs() {
  int c = 0;
  if (Level* level = currentLevel.get())
    if (auto* d = level->object().getComponentInChildren<DiamondCollect>()) c = d->val();
  Germs = c;
  setText(Collected_Germs, plusCount(c));
  // "+0" reads as a failure: the collected line shows only when something was collected.
  if (fp::Text* t = Collected_Germs.get())
    if (fp::SceneObject* line = t->object().parent()) line->setActive(c > 0);
  // The range grows in steps of five collected gems: 7 gives b = 10 and a range of 10 to 40, 15
  // gives 20 to 80, and 20 or more gives the cap of 20 to 100.
  const int b = (c / 5) * 5 + 5;
  if (b > 20) {
    min_germs = 20;
    max_germs = 100;
  } else {
    min_germs = b;
    max_germs = 4 * b;
  }
  setText(Reward_Germs, std::to_string(min_germs) + " - " + std::to_string(max_germs));
}

void GamePlayManager::Give_Germs(bool val) {
  const bool wasSet = nextScene;
  // Returning before nextScene is set keeps the other choices open as first presses. Once a choice
  // has been taken this test is skipped, so a second press works without an advertisement.
  if (val && !wasSet && !rewardAdReady()) return;  // the bonus is unavailable: the press is not taken
  nextScene = true;
  playEffect(Effect::ButtonClick);
  if (wasSet) {
    // A second press goes on at once, but to the next level and with the won gems paid: replaying
    // the won level or dropping its gems would lose the win.
    if (level_Comp) {
      payGerms();
      // The delayed Next_Level may not have run yet, so the next index is written here as well.
      if (GameManager* gm = GameManager::Instance) gm->LevelNo = nextLevelIndex();
      isLevelEnd = true;
    }
    LoadScene();
    return;
  }
  if (!val) {
    isLevelEnd = true;
    Germs_Animate(true);
    return;
  }
  // No null check is needed: on this path rewardAdReady() has just found an Instance. The callback
  // holds a handle, so it does nothing if this manager is gone by then.
  AdsManager::Instance->Show_Ad_Reward([h = fp::Handle<GamePlayManager>(this)] {
    if (GamePlayManager* m = h.get()) m->startCoroutine(m->wait());
  });
}

fp::Task GamePlayManager::wait() {
  fp::log::debug("Random Reward");
  const int g = engine().random().range(min_germs, max_germs);
  // Recorded before the first wait, so a second press during the count-up still pays the bonus
  // through payGerms.
  pending_Bonus = g;
  if (fp::Text* t = Collected_Germs.get())
    if (fp::SceneObject* line = t->object().parent()) line->setActive(true);
  for (int i = Germs; i < g; ++i) {
    co_await fp::waitSeconds(0.0000001);
    setText(Collected_Germs, plusCount(i));
  }
  isLevelEnd = true;
  // The bonus moves from pending_Bonus into Germs with no wait between: with 7 collected and 25
  // drawn, payGerms finds 32 before and after. Leaving pending_Bonus set would count the bonus
  // twice.
  Germs += g;
  pending_Bonus = 0;
  Germs_Animate(true);
}

void GamePlayManager::Germs_Animate(bool val) {
  // Leaves 1.2 seconds for the gems to fly; with none to pay, no delay is added.
  const float delay = Germs > 0 ? 1.2f : 0.0f;
  payGerms();
  if (val)
    invoke(delay, [this] { Next_Level(); });
  else
    invoke(delay, [this] { LoadScene(); });
}

void GamePlayManager::payGerms() {
  if (germs_Paid) return;
  // Set before the credit, so when a second press and the delayed steps of the first both get
  // here, only one of them pays.
  germs_Paid = true;
  const int amount = Germs + pending_Bonus;
  if (amount <= 0 || !CoinManager::instance) return;
  fp::Vec2 from{};
  if (fp::Text* t = Collected_Germs.get())
    if (fp::SceneObject* p = t->object().parent()) from = p->transform().position().xy();
  CoinManager::instance->CoinAnimation(amount, from, ProcessType::Add, AnimWay::Coins, true, true, 0,
                                       AnimType::CoinAnim, Animation_Set::Original);
}

void GamePlayManager::Next_Level() {
  // The index after the one played (level 1 after the last): the same as LevelNo + 1, also when a
  // second press has moved LevelNo on already.
  if (GameManager* gm = GameManager::Instance) gm->LevelNo = nextLevelIndex();
  LoadScene();
}

void GamePlayManager::LoadScene() {
  if (AdsManager::Instance) {
    AdsManager::Instance->Show_BannerAd1();
    AdsManager::Instance->Hide_BannerAd_Medium();
  }
  fp::SceneManager& scenes = engine().scenes();
  const std::string active = scenes.activeSceneName();
  // A lost level reloads directly and does not count towards the cross promotion.
  if (!isLevelEnd) {
    scenes.loadScene(active);
    return;
  }
  GameManager* gm = GameManager::Instance;
  // CP_call alternates between 0 and 1: one finished level loads directly and raises it, the next
  // shows the promotion first and resets it. The scene name is captured by value because the load
  // then happens in a callback.
  if (gm && gm->CP_call == 1) {
    gm->CP_call = 0;
    showCrossPromotionThen([active] { fp::Engine::current().scenes().loadScene(active); });
    return;
  }
  scenes.loadScene(active);
  if (gm) gm->CP_call += 1;
}

void GamePlayManager::Retry() {
  const bool wasSet = nextScene;
  playEffect(Effect::ButtonClick);
  nextScene = true;
  GameManager* gm = GameManager::Instance;
  // Replaces the index LevelDecision may have left, so a won level is replayed rather than
  // followed by another.
  if (gm) gm->LevelNo = retry_Level;
  if (wasSet) {
    if (level_Comp) payGerms();  // replaying a won level never drops its gems
    LoadScene();
    return;
  }
  if (level_Comp) {
    Germs_Animate(false);
    isLevelEnd = true;
    return;
  }
  // Lets check_Hint show the hint already paid for again after the reload, without taking another
  // from the stock.
  if (prefs().getInt("Already_Hint") == 1 && gm) gm->isRetry = true;
  LoadScene();
}

// ---- hints ---------------------------------------------------------------------------------

void GamePlayManager::Give_Hint(bool val) {
  // HintUse is set when a hint is spent, so one scene spends at most one.
  if (HintUse) return;
  Level* level = currentLevel.get();
  if (!level) {  // no level was placed: nothing to show, so nothing is spent
    SetHint(prefs().getInt("Hint"));
    return;
  }
  fp::SceneObject* line = isTallAndWideScreen() ? level->IOS_Hint.get() : level->Hint.get();
  const bool show = check_Hint(val);
  if (line) line->setActive(show);
}

bool GamePlayManager::check_Hint(bool val) {
  const int h = prefs().getInt("Already_Hint");
  const int u = prefs().getInt("Unlock_Levels");
  int n = prefs().getInt("Hint");
  fp::log::debug(std::to_string(h) + "     " + std::to_string(levelIndex) + "     " + std::to_string(u));
  bool result = false;
  GameManager* gm = GameManager::Instance;
  const bool isRetry = gm && gm->isRetry;
  // After a retry, a press on the hint button also takes this branch, so it spends nothing.
  if (val || isRetry) {
    if (h == 1) {
      fp::log::debug("Already Hint Section");
      // "Already_Hint" belongs to the newest unlocked level, so an older level shows its line only
      // on a retry.
      result = levelIndex == u || isRetry;
    }
  } else {
    fp::log::debug("Hint Section");
    playEffect(Effect::ButtonClick);
    if (n > 0) {
      n = n - 1;
      // With 2 in stock this stores 1; the "Already_Hint" mark outlasts the scene, so a replay can
      // show the line again.
      prefs().setInt("Hint", n);
      prefs().setInt("Already_Hint", 1);
      result = true;
      HintUse = true;
    } else if (rewardAdReady()) {
      // The reward adds to the stock and does not show the line; another press spends it. The
      // stock is read again inside the callback and stored before the handle is tested, so the
      // hint is kept even if this scene has gone.
      AdsManager::Instance->Show_Ad_Reward([h = fp::Handle<GamePlayManager>(this)] {
        fp::log::debug("Rewarded Hint");
        const int stock = fp::SettingsStore::current().getInt("Hint") + 1;
        fp::SettingsStore::current().setInt("Hint", stock);
        if (GamePlayManager* m = h.get()) m->SetHint(stock);
      });
    }
  }
  SetHint(n);
  return result;
}

void GamePlayManager::SetHint(int _hint) {
  fp::log::debug(std::to_string(_hint));
  // The face chosen here also decides, in showAdAvailability, whether the hint button depends on
  // an advertisement.
  if (_hint <= 0) {
    fp::log::debug("Display Reward");
    setActive(Hint_Count, false);
    setActive(Hint_Ad, true);
  } else {
    setText(Counter, std::to_string(_hint));
    setActive(Hint_Count, true);
    setActive(Hint_Ad, false);
  }
}

}  // namespace game
