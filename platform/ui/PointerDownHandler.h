#pragma once
// Implemented by components that take pointer down events from the event system.
#include "platform/ui/PointerEventData.h"

namespace fp {

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  /// The pointer went down on this object or a child without its own handler.
  virtual void onPointerDown(const PointerEventData& e) = 0;
};

}  // namespace fp
