#pragma once
// Implemented by components that take pointer click events from the event system.
#include "platform/ui/PointerEventData.h"

namespace fp {

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  /// Pointer went down and up on this object.
  virtual void onPointerClick(const PointerEventData& e) = 0;
};

}  // namespace fp
