#include "game/cross_promotion/LoadCp.h"

#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace game {

void LoadCp::Set_Data() {
  if (fp::RawImage* image = RawImage.get()) image->setTexture(Texture);
  if (fp::Button* button = Click.get())
    button->onClick.addListener([h = fp::Handle<LoadCp>(this)] {
      if (LoadCp* item = h.get()) item->OpenLink();
    });
}

void LoadCp::OpenLink() {
  fp::log::debug("link is " + link);
  // The link text usually ends in a line break, which a store or browser drops; the device's opener
  // refuses control characters, so the break is left out of what it gets and kept in `link`.
  std::string address = link;
  while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) address.pop_back();
  fp::Device::openUrl(address);  // refuses anything but http, https and store addresses, with a log line
}

}  // namespace game
