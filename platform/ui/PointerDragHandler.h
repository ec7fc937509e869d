#pragma once
// Implemented by components that take pointer drag events from the event system.
#include "platform/ui/PointerEventData.h"

namespace fp {

class PointerDragHandler {
 public:
  virtual ~PointerDragHandler() = default;
  /// The pointer moved while held after a press delivered to this object.
  virtual void onDrag(const PointerEventData& e) = 0;
};

}  // namespace fp
