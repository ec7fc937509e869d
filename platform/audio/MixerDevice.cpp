#include "platform/audio/MixerDevice.h"

#include <algorithm>
#include <type_traits>

#include <dlfcn.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioClip.h"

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
MixerLibrary g_mix;

// True once every function is found; error says why not.
bool loadMixer(std::string& error) {
  static std::string failure;
  static const bool loaded = [] {
    void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      failure = std::string("cannot load the mixer library: ") + (why ? why : "unknown error");
      return false;
    }
    bool all = true;
    auto find = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      if (!fn && all) failure = std::string("the mixer library has no ") + name;
      all = all && fn;
    };
    find(g_mix.OpenAudio, "Mix_OpenAudio");
    find(g_mix.CloseAudio, "Mix_CloseAudio");
    find(g_mix.AllocateChannels, "Mix_AllocateChannels");
    find(g_mix.LoadWAV_RW, "Mix_LoadWAV_RW");
    find(g_mix.FreeChunk, "Mix_FreeChunk");
    find(g_mix.PlayChannel, "Mix_PlayChannel");
    find(g_mix.HaltChannel, "Mix_HaltChannel");
    find(g_mix.Playing, "Mix_Playing");
    find(g_mix.Volume, "Mix_Volume");
    return all;  // the library stays loaded for the process
  }();
  if (!loaded) error = failure;
  return loaded;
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
  if (!loadMixer(error)) return nullptr;
  quietTheSoundLibrary();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  if (g_mix.OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = std::string("SDL_mixer: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  g_open = true;
  std::unique_ptr<MixerDevice> d(new MixerDevice());
  d->owner_.assign(size_t(g_mix.AllocateChannels(kFirstChannels)), 0);
  return d;
}

MixerDevice::~MixerDevice() {
  g_mix.HaltChannel(-1);
  for (auto& [id, c] : chunks_) g_mix.FreeChunk(c);
  g_mix.CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

Mix_Chunk* MixerDevice::chunk(const AudioClip& clip, std::string& error) {
  if (auto it = chunks_.find(clip.id()); it != chunks_.end()) return it->second;
  auto bytes = clip.bytes();
  Mix_Chunk* c = g_mix.LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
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
    owner_.resize(size_t(g_mix.AllocateChannels(std::min(kMaxChannels, int(before) * 2))), 0);
    if (owner_.size() > before) channel = int(before);
  }
  if (channel < 0) {
    error = clip.name() + ": all " + std::to_string(owner_.size()) + " mixer channels are busy";
    return -1;
  }
  // Volume first, so a muted voice never sounds for a moment.
  g_mix.Volume(channel, toMixVolume(volume));
  if (g_mix.PlayChannel(channel, c, loop ? -1 : 0) < 0) {
    error = clip.name() + ": the mixer cannot play it: " + Mix_GetError();
    return -1;
  }
  owner_[size_t(channel)] = token;
  return channel;
}

int MixerDevice::freeChannel() const {
  for (size_t i = 0; i < owner_.size(); ++i)
    if (g_mix.Playing(int(i)) == 0) return int(i);
  return -1;
}

bool MixerDevice::owns(int channel, std::uint64_t token) const {
  return channel >= 0 && size_t(channel) < owner_.size() && owner_[size_t(channel)] == token;
}

bool MixerDevice::isPlaying(int channel, std::uint64_t token) const {
  return owns(channel, token) && g_mix.Playing(channel) != 0;
}

void MixerDevice::halt(int channel, std::uint64_t token) {
  if (!owns(channel, token)) return;
  g_mix.HaltChannel(channel);
  owner_[size_t(channel)] = 0;
}

void MixerDevice::setVolume(int channel, std::uint64_t token, float volume) {
  if (owns(channel, token)) g_mix.Volume(channel, toMixVolume(volume));
}

std::string MixerDevice::driverName() const {
  const char* d = SDL_GetCurrentAudioDriver();
  return d ? d : "?";
}

}  // namespace fp
