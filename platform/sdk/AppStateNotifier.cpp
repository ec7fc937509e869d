#include "platform/sdk/AppStateNotifier.h"

namespace fp::sdk {

void AppStateNotifier::notify(AppState state) {
  if (state == state_) return;
  state_ = state;
  const auto handlers = handlers_;  // a handler may add another
  for (const Handler& h : handlers)
    if (h) h(state);
}

}  // namespace fp::sdk
