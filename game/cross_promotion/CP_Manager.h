#pragma once
// The cross-promotion panel's entry point as the level flow calls it. The panel arrives with the
// cross-promotion work; until then there is no instance and the action runs at once.
#include <functional>

namespace game {

class CP_Manager {
 public:
  /// The one live manager, or null while the game runs without cross-promotion.
  static CP_Manager* Instance;

  virtual ~CP_Manager() = default;
  /// Shows the panel, then runs `action` when it closes (at once if it cannot be shown).
  virtual void Show_CP_withAction(std::function<void()> action) = 0;
};

/// Shows the panel through the manager if there is one, else runs the action at once.
inline void showCrossPromotionThen(std::function<void()> action) {
  if (CP_Manager::Instance)
    CP_Manager::Instance->Show_CP_withAction(std::move(action));
  else
    action();
}

}  // namespace game
