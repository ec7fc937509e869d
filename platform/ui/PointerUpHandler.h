#pragma once
// Implemented by components that take pointer up events from the event system.
#include "platform/ui/PointerEventData.h"

namespace fp {

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  /// The pointer went up after a press delivered to this object.
  virtual void onPointerUp(const PointerEventData& e) = 0;
};

}  // namespace fp
