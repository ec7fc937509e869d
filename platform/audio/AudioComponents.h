#pragma once
// Makes the audio components known to scene files.
namespace fp {

/// Registers AudioSource with ComponentRegistry (safe to call more than once).
void registerAudioComponents();

}  // namespace fp
