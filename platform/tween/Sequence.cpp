/*
 * Forwards each call to the sequence's own tween through a weak reference, so once that tween has
 * finished or been killed the settings do nothing.
 */
#include "platform/tween/Sequence.h"

#include "platform/tween/Tweens.h"

namespace fp {

Sequence& Sequence::append(Tween& t) {
  Tween* s = ref_.get();
  // Refuses silently if the sequence is over, or if the tween is the sequence itself, already has
  // a parent or is already playing.
  if (!s || &t == s || t.parent_ || t.isPlaying()) return *this;
  t.parent_ = s;
  t.unscaled_ = s->unscaled_;
  s->members_.emplace_back(t);
  return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
  // A tween with nothing to drive is a pause.
  return append(TweenFactory::make(nullptr, seconds));
}

Sequence& Sequence::setDelay(float seconds) {
  if (Tween* s = ref_.get()) s->setDelay(seconds);
  return *this;
}

Sequence& Sequence::onPlay(std::function<void()> fn) {
  if (Tween* s = ref_.get()) s->onPlay(std::move(fn));
  return *this;
}

Sequence& Sequence::setOwner(const Component& owner) {
  if (Tween* s = ref_.get()) s->setOwner(owner);
  return *this;
}

Sequence& Sequence::onComplete(std::function<void()> fn) {
  if (Tween* s = ref_.get()) s->onComplete(std::move(fn));
  return *this;
}

// Members need no update: they advance by the time the sequence hands them.
Sequence& Sequence::setUpdateUnscaled(bool unscaled) {
  if (Tween* s = ref_.get()) s->setUpdateUnscaled(unscaled);
  return *this;
}

void Sequence::kill(bool complete) { ref_.kill(complete); }

}  // namespace fp
