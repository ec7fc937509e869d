#pragma once
// The sound and music toggles of a settings screen: each press flips a switch, stores it and
// shows it.
#include <array>
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/SpriteAsset.h"
#include "platform/ui/Image.h"

namespace game {

class SounOnOff : public fp::Component {
 public:
  /// Element 0: the look of a toggle that is off; element 1: of one that is on.
  std::array<std::shared_ptr<fp::Sprite>, 2> Button;
  /// The sound toggle; its object carries the toggle's button.
  fp::Handle<fp::Image> Sound;
  /// The music toggle, likewise.
  fp::Handle<fp::Image> Music;
  /// Sound is on.
  bool s_val = true;
  /// Music is on.
  bool m_val = true;

  template <class F>
  static void describe(F& f) {
    f.field("Button", &SounOnOff::Button).field("Sound", &SounOnOff::Sound).field("Music", &SounOnOff::Music);
  }

  /// Press of the sound toggle; the click is heard only when it turns sound off.
  void SoundOnOff();
  /// Press of the music toggle.
  void MusicOnOff();
  /// Stores and shows the sound state.
  void SoundsSet(bool val);
  /// Stores and shows the music state, then applies it to the music.
  void MusicSet(bool val);

 private:
  void start() override;
};

}  // namespace game
