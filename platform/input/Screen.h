#pragma once
// The device screen: size, safe area and density from the active screen profile.
#include "platform/input/ScreenProfile.h"

namespace fp {

class Screen {
 public:
  static constexpr int kNeverSleep = -1;     ///< sleepTimeout value: keep the screen awake.
  static constexpr int kSystemSetting = -2;  ///< sleepTimeout value: the device decides.

  /// Makes the profile current; cameras map to its size from now on.
  static void setProfile(const ScreenProfile& p);
  [[nodiscard]] static const ScreenProfile& profile();  ///< The current profile.
  [[nodiscard]] static int width();                     ///< Pixels across.
  [[nodiscard]] static int height();                    ///< Pixels up.
  [[nodiscard]] static Rect safeArea();                 ///< Safe area in pixels, bottom-left origin.
  [[nodiscard]] static float dpi();                     ///< Pixels per inch.

  /// kNeverSleep keeps the screen on (in window mode the screen saver is disabled by the input
  /// system's next frame); any other value gives the choice back to the system. Calls no SDL.
  static void setSleepTimeout(int t);
  [[nodiscard]] static int sleepTimeout();
};

}  // namespace fp
