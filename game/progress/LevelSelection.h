#pragma once
// The menu's level panel: pages of level buttons, one per level in order, a lock on every level
// beyond the newest unlocked one, arrows to page through. An open level starts through the
// loading screen.
#include <memory>
#include <vector>

#include "game/app_shell/GotoScene.h"
#include "platform/core/Component.h"
#include "platform/core/Prototype.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

class LevelSelection : public fp::Component {
 public:
  fp::Handle<fp::SceneObject> Level_Panel;           ///< The panel that holds the pages.
  std::vector<fp::Handle<fp::SceneObject>> Pages;    ///< The pages in order; one shows at a time.
  std::vector<fp::Handle<fp::SceneObject>> Buttons;  ///< Paging arrows: 0 goes back, 1 forward.
  /// One per level, element i for level index i; child 0 is the lock icon, child 1 carries the label.
  std::vector<fp::Handle<fp::Button>> LevelButtons;
  fp::Handle<GotoScene> Scene;  ///< Starts the gameplay scene.
  int current_page = 0;         ///< Index of the page shown.

  /// When set, the panel makes its own pages and buttons, one button per level of the game state.
  std::shared_ptr<fp::Prototype> PageTemplate;
  std::shared_ptr<fp::Prototype> ButtonTemplate;
  fp::Handle<fp::SceneObject> PageParent;  ///< Where made pages go (the panel when empty).
  int PerPage = 9;                         ///< Buttons on a made page.
  fp::Handle<fp::Text> PageNumber;         ///< Shows "page / pages" while there is more than one page.
  fp::Handle<fp::Text> PlayText;           ///< Names the level the Play button starts ("Level 4").

  template <class F>
  static void describe(F& f) {
    f.field("Level_Panel", &LevelSelection::Level_Panel)
        .field("Pages", &LevelSelection::Pages)
        .field("Buttons", &LevelSelection::Buttons)
        .field("LevelButtons", &LevelSelection::LevelButtons)
        .field("Scene", &LevelSelection::Scene)
        .field("current_page", &LevelSelection::current_page)
        .field("PageTemplate", &LevelSelection::PageTemplate)
        .field("ButtonTemplate", &LevelSelection::ButtonTemplate)
        .field("PageParent", &LevelSelection::PageParent)
        .field("PerPage", &LevelSelection::PerPage)
        .field("PageNumber", &LevelSelection::PageNumber)
        .field("PlayText", &LevelSelection::PlayText);
  }

  /// Shows (true) or hides (false) the level panel.
  void LevelSelection_Scene(bool val);
  /// One page forward (true) or back (false); at either end the page stays.
  void ChangePage(bool Next);
  /// The click of level button `id`: an open level starts, a locked one only writes a debug line.
  void Take_Level_Id(int id, bool isUnlock);
  /// Starts the newest unlocked level (the menu's Play button).
  void PlayNewest();

  /// The number of pages.
  [[nodiscard]] int pageCount() const { return int(Pages.size()); }

 private:
  void start() override;
  void makePages();
  void bindButtons();
  void showPageNumber();
  [[nodiscard]] int newestLevel() const;
};

}  // namespace game
