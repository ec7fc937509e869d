/*
 * Voices are started, tracked and retired here under ids that only rise, either on a mixer device
 * or, without one, by comparing the engine clock with the clip's length. The sounding test hides
 * which of the two applies, so the queries and the end-of-frame sweep work the same way in both.
 * Finished voices leave the live map for a spare list, from which the next start takes its node. A
 * waiting device opens in the first input call after an endFrame, and loops then move onto it
 * under their old ids.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fp {
namespace {
// A frame that lands on a clip's end (up to float rounding of the frame times) ends it.
constexpr double kEndSlack = 1e-6;
}  // namespace

AudioSystem::AudioSystem(AudioOutput output) {
  if (output == AudioOutput::DeviceAfterFirstFrame) deviceWaiting_ = true;
  else if (output == AudioOutput::Device) openDevice();
}

void AudioSystem::openDevice() {
  // Cleared before the attempt, so a failed open is not tried again on each later frame.
  deviceWaiting_ = false;
  std::string error;
  device_ = MixerDevice::open(error);
  if (device_) log::info("audio: playing through the '" + device_->driverName() + "' driver");
  else log::warning("audio: cannot open an audio device (" + error + "); sounds are silent from now on");
  // Without a device the voices stay in the map and go on by the clock.
  if (!device_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    std::shared_ptr<const AudioClip> clip = std::move(v.clip);
    if (!v.loop || !clip) {
      it = dropVoice(it);  // a one-shot of the first frame: its moment has passed
      continue;
    }
    // Only loops get here, hence the fixed true. The stored volume includes changes made while the
    // device was waiting, and keeping the id as token leaves ids held by callers valid.
    v.channel = device_->play(*clip, v.volume, true, it->first, error);
    if (v.channel < 0) {
      log::warning("audio: " + error);
      it = dropVoice(it);
      continue;
    }
    ++it;
  }
}

void AudioSystem::input(Engine&) {
  if (deviceWaiting_ && frameSeen_) openDevice();
}

AudioSystem::~AudioSystem() = default;

// With no current engine, time stands still at 0, so a silent one-shot does not run out.
double AudioSystem::now() { return Engine::hasCurrent() ? Engine::current().time().unscaledTime : 0.0; }

VoiceId AudioSystem::startVoice(const AudioClip& clip, float volume, bool loop) {
  if (clip.frames() == 0) return 0;  // nothing to hear, and a looping empty clip would never end
  // Taken before the device is tried: a failed start leaves a gap in the ids, and none is used
  // twice.
  VoiceId id = nextId_++;
  Voice v{now(), clip.length(), loop, -1, volume, nullptr};
  // The clip must be owned by a shared_ptr for this. One-shots keep none, because openDevice drops
  // them.
  if (deviceWaiting_ && loop) v.clip = clip.shared_from_this();
  if (device_) {
    std::string error;
    v.channel = device_->play(clip, volume, loop, id, error);
    if (v.channel < 0) {
      log::warning("audio: " + error);
      return 0;
    }
  }
  if (spareVoices_.empty()) {
    voices_.emplace(id, v);
    return id;
  }
  auto node = std::move(spareVoices_.back());
  spareVoices_.pop_back();
  node.key() = id;
  node.mapped() = std::move(v);
  voices_.insert(std::move(node));
  return id;
}

AudioSystem::VoiceMap::iterator AudioSystem::dropVoice(VoiceMap::iterator it) {
  // Fetched first, because extracting the node ends the use of its iterator in the map.
  auto next = std::next(it);
  auto node = voices_.extract(it);
  node.mapped().clip.reset();  // a spare node keeps no clip alive
  spareVoices_.push_back(std::move(node));
  return next;
}

void AudioSystem::stopVoice(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  if (device_) device_->halt(it->second.channel, id);
  dropVoice(it);
}

void AudioSystem::setVoiceVolume(VoiceId id, float volume) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  if (device_) device_->setVolume(it->second.channel, id, volume);
}

bool AudioSystem::sounding(VoiceId id, const Voice& v) const {
  if (device_) return device_->isPlaying(v.channel, id);
  // A clip of 0.5 s started at 10 ends at 10.499999, so a frame at 10.4999995 already counts as
  // past it.
  return v.loop || now() < v.start + v.length - kEndSlack;
}

bool AudioSystem::isVoicePlaying(VoiceId id) const {
  auto it = voices_.find(id);
  return it != voices_.end() && sounding(id, it->second);
}

std::size_t AudioSystem::soundingVoices() const {
  // Tested one by one, since a finished voice stays in the map until endFrame.
  return size_t(std::count_if(voices_.begin(), voices_.end(), [&](auto& kv) { return sounding(kv.first, kv.second); }));
}

void AudioSystem::endFrame(Engine&) {
  frameSeen_ = true;
  for (auto it = voices_.begin(); it != voices_.end();)
    it = sounding(it->first, it->second) ? std::next(it) : dropVoice(it);
}

}  // namespace fp
