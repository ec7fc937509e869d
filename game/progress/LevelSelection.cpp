/*
 * Builds and runs the level panel. On start the pages and buttons are made from templates, or the
 * ones already in the lists are kept, and then every button present gets its lock, label and click
 * listener. Level indices count from 0 throughout, while names and labels add 1. A click on an
 * open level and the Play button meet in Take_Level_Id, which stores the index in GameManager and
 * then changes the scene.
 */
#include "game/progress/LevelSelection.h"

#include <algorithm>
#include <string>

#include "game/app_shell/GotoScene.h"
#include "game/app_shell/SoundEffects.h"
#include "game/level_play/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
void click() {
  playEffect(Effect::ButtonClick);
}
}  // namespace

void LevelSelection::start() {
  // makePages must come first, because it refills the LevelButtons that bindButtons walks.
  makePages();
  bindButtons();
  if (fp::Text* t = PlayText.get()) t->setText("Level " + std::to_string(newestLevel() + 1));
}

// One button per level of the game state, so the panel grows with the level set.
void LevelSelection::makePages() {
  if (!ButtonTemplate || !PageTemplate) return;
  if (!GameManager::Instance) {
    fp::log::error("LevelSelection: no GameManager, so no level count; the panel stays empty");
    return;
  }
  const int levels = std::max(0, GameManager::Instance->Max_Levels);
  const int perPage = std::max(1, PerPage);
  fp::SceneObject* parent = PageParent.get() ? PageParent.get() : Level_Panel.get();
  if (!parent) return;
  Pages.clear();
  LevelButtons.clear();
  // Rounds up: 20 levels at 9 a page give (20 + 8) / 9 = 3 pages, the last with 2 buttons. No
  // levels still give one empty page.
  const int pages = std::max(1, (levels + perPage - 1) / perPage);
  for (int p = 0; p < pages; ++p) {
    fp::SceneObject* page = PageTemplate->instantiate(engine(), parent);
    if (!page) return;
    page->setName("Page " + std::to_string(p + 1));
    Pages.emplace_back(page);
    for (int i = p * perPage; i < std::min(levels, (p + 1) * perPage); ++i) {
      fp::SceneObject* b = ButtonTemplate->instantiate(engine(), page);
      if (!b) return;
      b->setName("Level " + std::to_string(i + 1));
      // A button object without a Button component still takes its place as a null handle, so
      // element i keeps standing for level i.
      LevelButtons.emplace_back(b->getComponent<fp::Button>());
    }
    page->setActive(p == 0);
  }
  current_page = 0;
  // The arrows follow the made pages: nothing to page through means no arrows.
  if (Buttons.size() > 0 && Buttons[0]) Buttons[0]->setActive(false);
  if (Buttons.size() > 1 && Buttons[1]) Buttons[1]->setActive(pages > 1);
  showPageNumber();
}

void LevelSelection::showPageNumber() {
  fp::Text* t = PageNumber.get();
  if (!t) return;
  const int n = int(Pages.size());
  t->setText(n > 1 ? std::to_string(current_page + 1) + " / " + std::to_string(n) : "");
}

void LevelSelection::bindButtons() {
  const int u = fp::SettingsStore::current().getInt("Unlock_Levels");
  fp::Handle<LevelSelection> self(this);
  for (int b = 0; b < int(LevelButtons.size()); ++b) {
    fp::Button* button = LevelButtons[size_t(b)].get();
    if (!button) continue;
    // With "Unlock_Levels" at 3, buttons 0 to 3 are open, labelled LV 1 to LV 4. The listener
    // keeps this value, so a level unlocked later opens only with a new binding.
    const bool open = b <= u;
    button->onClick.addListener([self, b, open] {
      if (LevelSelection* s = self.get()) s->Take_Level_Id(b, open);
    });
    fp::SceneObject& o = button->object();
    if (fp::SceneObject* lock = o.child(0)) lock->setActive(!open);
    if (fp::SceneObject* label = o.child(1))
      if (auto* t = label->getComponent<fp::Text>()) t->setText("LV " + std::to_string(b + 1));
  }
}

void LevelSelection::Take_Level_Id(int id, bool isUnlock) {
  if (!isUnlock) {
    fp::log::debug(std::to_string(id) + "  Lock");
    return;
  }
  click();
  // Set before the scene change, so the choice is in place when gameplay starts.
  if (GameManager::Instance) GameManager::Instance->LevelNo = id;
  if (GotoScene* g = Scene.get())
    g->SceneName("GamePlay");
  else
    fp::log::error("LevelSelection: no GotoScene to start the level with");
  fp::log::debug(std::to_string(id));
}

int LevelSelection::newestLevel() const {
  int u = std::max(0, fp::SettingsStore::current().getInt("Unlock_Levels"));
  // Saved progress from a larger level set must not point past the levels there are.
  if (GameManager::Instance && GameManager::Instance->Max_Levels > 0)
    u = std::min(u, GameManager::Instance->Max_Levels - 1);
  // A saved 25 with 20 levels gives 19, shown as "Level 20".
  return u;
}

void LevelSelection::PlayNewest() { Take_Level_Id(newestLevel(), true); }

void LevelSelection::LevelSelection_Scene(bool val) {
  click();
  if (fp::SceneObject* p = Level_Panel.get()) p->setActive(val);
}

void LevelSelection::ChangePage(bool Next) {
  click();
  const int n = int(Pages.size());
  for (auto& p : Pages)
    if (p) p->setActive(false);
  if (Next && current_page < n - 1) ++current_page;
  if (!Next && current_page > 0) --current_page;
  // With no pages, current_page 0 is not below n, so nothing is indexed.
  if (current_page >= 0 && current_page < n && Pages[size_t(current_page)])
    Pages[size_t(current_page)]->setActive(true);
  if (Buttons.size() > 0 && Buttons[0]) Buttons[0]->setActive(current_page > 0);
  if (Buttons.size() > 1 && Buttons[1]) Buttons[1]->setActive(current_page < n - 1);
  showPageNumber();
}

}  // namespace game
