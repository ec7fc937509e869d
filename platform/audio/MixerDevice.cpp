#include "platform/audio/MixerDevice.h"

#include <algorithm>
#include <memory>
#include <string>

#include <dlfcn.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioClip.h"
#include "platform/core/LazyLibrary.h"

namespace fp {
namespace {
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;
bool g_open = false;  // SDL_mixer has one device per process

// The mixer library is loaded when a device is first opened, not with the program: a headless
// or silent game never loads it (nor the dozen codec libraries it brings), and a windowed one
// loads it after its first frame.
struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
};
const MixerLibrary* g_mixer = nullptr;  // set by the first device that opens

std::unique_ptr<MixerLibrary> loadMixer(const std::string& file, SymbolLoader& from) {
  auto lib = std::make_unique<MixerLibrary>();
  void* mix = from.open(file);
  from.find(mix, file, lib->OpenAudio, "Mix_OpenAudio");
  from.find(mix, file, lib->CloseAudio, "Mix_CloseAudio");
  from.find(mix, file, lib->AllocateChannels, "Mix_AllocateChannels");
  from.find(mix, file, lib->LoadWAV_RW, "Mix_LoadWAV_RW");
  from.find(mix, file, lib->FreeChunk, "Mix_FreeChunk");
  from.find(mix, file, lib->PlayChannel, "Mix_PlayChannel");
  from.find(mix, file, lib->HaltChannel, "Mix_HaltChannel");
  from.find(mix, file, lib->Playing, "Mix_Playing");
  from.find(mix, file, lib->Volume, "Mix_Volume");
  return lib;
}

// The device's caller reports a failure, so the loader logs none. Never destroyed, like the library.
const MixerLibrary* mixer(std::string& error) {
  static auto* lib = new LazyLibrary<MixerLibrary, std::string>("the mixer library", "", loadMixer,
                                                                "libSDL2_mixer-2.0.so.0");
  return lib->get(error);
}
int toMixVolume(float v) { return int(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

// The ALSA library that SDL loads at run time prints its own lines to stderr when it finds no
// sound card; our single warning says all a player needs, so its printer is replaced by one that
// prints nothing. Loading it first makes SDL's later load share the same library and handler.
void quietAlsaLines(const char*, int, const char*, int, const char*, ...) {}

void quietTheSoundLibrary() {
  using Printer = void (*)(const char*, int, const char*, int, const char*, ...);
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return true;  // no ALSA on this machine: nothing to quieten
    auto set = reinterpret_cast<int (*)(Printer)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(&quietAlsaLines);
    return true;  // the library stays loaded for the process, as SDL keeps it
  }();
  (void)done;
}
}  // namespace

std::unique_ptr<MixerDevice> MixerDevice::open(std::string& error) {
  if (g_open) {
    error = "the audio device is already open in this process";
    return nullptr;
  }
  g_mixer = mixer(error);
  if (!g_mixer) return nullptr;
  quietTheSoundLibrary();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  if (g_mixer->OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = std::string("SDL_mixer: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  g_open = true;
  std::unique_ptr<MixerDevice> d(new MixerDevice());
  d->owner_.assign(size_t(g_mixer->AllocateChannels(kFirstChannels)), 0);
  return d;
}

MixerDevice::~MixerDevice() {
  g_mixer->HaltChannel(-1);
  for (auto& [id, c] : chunks_) g_mixer->FreeChunk(c);
  g_mixer->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

Mix_Chunk* MixerDevice::chunk(const AudioClip& clip, std::string& error) {
  if (auto it = chunks_.find(clip.id()); it != chunks_.end()) return it->second;
  auto bytes = clip.bytes();
  Mix_Chunk* c = g_mixer->LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
  if (!c) {
    error = clip.name() + ": the mixer cannot decode it: " + Mix_GetError();
    return nullptr;
  }
  chunks_[clip.id()] = c;
  return c;
}

int MixerDevice::play(const AudioClip& clip, float volume, bool loop, std::uint64_t token, std::string& error) {
  Mix_Chunk* c = chunk(clip, error);
  if (!c) return -1;
  int channel = freeChannel();
  if (channel < 0 && int(owner_.size()) < kMaxChannels) {
    // Every channel is busy: overlapping one-shots are normal, so make room.
    size_t before = owner_.size();
    owner_.resize(size_t(g_mixer->AllocateChannels(std::min(kMaxChannels, int(before) * 2))), 0);
    if (owner_.size() > before) channel = int(before);
  }
  if (channel < 0) {
    error = clip.name() + ": all " + std::to_string(owner_.size()) + " mixer channels are busy";
    return -1;
  }
  // Volume first, so a muted voice never sounds for a moment.
  g_mixer->Volume(channel, toMixVolume(volume));
  if (g_mixer->PlayChannel(channel, c, loop ? -1 : 0) < 0) {
    error = clip.name() + ": the mixer cannot play it: " + Mix_GetError();
    return -1;
  }
  owner_[size_t(channel)] = token;
  return channel;
}

int MixerDevice::freeChannel() const {
  for (size_t i = 0; i < owner_.size(); ++i)
    if (g_mixer->Playing(int(i)) == 0) return int(i);
  return -1;
}

bool MixerDevice::owns(int channel, std::uint64_t token) const {
  return channel >= 0 && size_t(channel) < owner_.size() && owner_[size_t(channel)] == token;
}

bool MixerDevice::isPlaying(int channel, std::uint64_t token) const {
  return owns(channel, token) && g_mixer->Playing(channel) != 0;
}

void MixerDevice::halt(int channel, std::uint64_t token) {
  if (!owns(channel, token)) return;
  g_mixer->HaltChannel(channel);
  owner_[size_t(channel)] = 0;
}

void MixerDevice::setVolume(int channel, std::uint64_t token, float volume) {
  if (owns(channel, token)) g_mixer->Volume(channel, toMixVolume(volume));
}

std::string MixerDevice::driverName() const {
  const char* d = SDL_GetCurrentAudioDriver();
  return d ? d : "?";
}

}  // namespace fp
