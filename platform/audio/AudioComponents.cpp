/*
 * Makes AudioSource known to the component registry under its own name.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace fp {

void registerAudioComponents() { ComponentRegistry::get().add<AudioSource>("AudioSource"); }

}  // namespace fp
