#pragma once
// The cross-promotion manager: at start-up it reads a remote switch text and count text, then
// downloads each promoted game's picture and link one after the other into the panel, which the
// level flow shows on every second level end. One manager lives for the whole run.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/cross_promotion/Load_CP_Data.h"
#include "platform/core/Component.h"
#include "platform/core/Prototype.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Task.h"

namespace game {

class CP_Manager : public fp::Component {
 public:
  /// The one live manager (the first created wins), or null while the game runs without one.
  static CP_Manager* instance;
  /// The same reference under the name the level flow and its tests use.
  static CP_Manager*& Instance;

  // Scene data.
  fp::Handle<fp::SceneObject> CP_Panel;      ///< The panel, shown and hidden whole.
  std::shared_ptr<fp::Prototype> CP_Prefeb;  ///< One item of the panel (carries a LoadCp).
  fp::Handle<fp::SceneObject> CP_Parent;     ///< The container inside the panel that receives the items.
  fp::Handle<fp::SceneObject> Skip_it;       ///< The skip button, shown 1 second after the panel.
  std::string CP_Image;                      ///< Address of game 1's picture; contains "Ad1".
  std::string CP_Link;                       ///< Address of game 1's link text; contains "Ad1".
  std::string CPCalling;                     ///< Address of the switch text.
  std::string Max_CP;                        ///< Address of the count text.

  template <class F>
  static void describe(F& f) {
    f.field("CP_Panel", &CP_Manager::CP_Panel)
        .field("CP_Prefeb", &CP_Manager::CP_Prefeb)
        .field("CP_Parent", &CP_Manager::CP_Parent)
        .field("Skip_it", &CP_Manager::Skip_it)
        .field("CP_Image", &CP_Manager::CP_Image)
        .field("CP_Link", &CP_Manager::CP_Link)
        .field("CPCalling", &CP_Manager::CPCalling)
        .field("Max_CP", &CP_Manager::Max_CP);
  }

  // Run-time state.
  bool BackenedCalling = false;    ///< Cross-promotion is on (from the switch text).
  bool Close_Banner = false;       ///< Hide the two small banners while the panel shows (from the switch text).
  int Total_CP = 0;                ///< Number of promoted games (from the count text).
  std::vector<Load_CP_Data> Data;  ///< The games loaded so far, in load order.
  std::vector<std::function<void()>> Skip_CallBack;  ///< What runs when the panel is skipped or cannot show.
  std::deque<int> Cp_NotLoad;                        ///< Games still to load; the front is loaded next.
  bool img_bol = false;                              ///< The current game's picture arrived.
  bool link_bol = false;                             ///< The current game's link text arrived.
  std::string load_link;                             ///< The current game's link text.
  std::shared_ptr<fp::Texture> load_img;             ///< The current game's picture.

  /// Attempts per game before the download chain stops (it resumes at the next start-up exchange).
  static constexpr int kMaxAttempts = 5;
  /// The pause before retry number `attempt` (1, 2, ...): 1 s, doubling, at most 8 s of game time.
  [[nodiscard]] static double retryPause(int attempt);

  ~CP_Manager() override = default;
  /// Adds `action` to the pending actions, then shows the panel (or runs them at once if it cannot show).
  virtual void Show_CP_withAction(std::function<void()> action);
  /// Shows the panel if it can be shown, else runs the pending actions at once.
  void Show_CP();
  /// Runs the pending actions, hides the skip button and the panel, restores the small banners.
  void Skip_CP();
  /// True when every promoted game has arrived: exactly `Total_CP` entries, each with link and picture.
  [[nodiscard]] bool CheckCP_Loaded() const;
  /// True while a start-up exchange or a download chain runs.
  [[nodiscard]] bool exchangeRunning() const { return exchangeRunning_; }
  [[nodiscard]] bool chainRunning() const { return chainRunning_; }

  /// Points the four addresses at another base: each keeps its file name (the part after the last
  /// "/") under `base`. Unset, the FOURPATHS_PROMO_BASE environment variable is used if not empty.
  static void setAddressBase(std::optional<std::string> base);
  /// `sceneAddress` under the base in force, or unchanged without one.
  [[nodiscard]] static std::string addressFor(const std::string& sceneAddress);

 private:
  void awake() override;
  void start() override;
  void onDestroy() override;

  void startExchange();
  fp::Task check_calling();
  void call(const std::string& text);
  void CP_Quantity(const std::string& text);
  void Set_List(int count);
  void Call_CP();
  fp::Task Verify_CP_Data();
  void addItem(int n);
  void Enable_Skip();
  void call_Action();
  void setBanners(bool shown);

  bool exchangeRunning_ = false;
  bool chainRunning_ = false;
};

/// Shows the panel through the manager if there is one, else runs the action at once.
inline void showCrossPromotionThen(std::function<void()> action) {
  if (CP_Manager::Instance)
    CP_Manager::Instance->Show_CP_withAction(std::move(action));
  else
    action();
}

}  // namespace game
