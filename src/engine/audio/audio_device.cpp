#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include "engine/log.h"

namespace engine {
namespace {

constexpr int kChunkSamples = 1024;  // about 23 ms at 44.1 kHz: short enough for a tap's "pi"

extern "C" void AlsaToDebugLog(const char* file, int line, const char* function, int, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  LogDebug(std::string("ALSA ") + file + ":" + std::to_string(line) + " " + function + ": " + text);
}

// ALSA writes its own error lines to standard error while SDL probes for a card
// (eight of them on a machine without one) before SDL reports the failure. SDL
// loads the same library later, so a handler set here moves those lines to the
// debug log. Without the library there is nothing to quiet.
void QuietAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);  // kept open: the handler must stay valid
  if (!alsa) return;
  auto setHandler = reinterpret_cast<int (*)(Handler)>(::dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler) setHandler(&AlsaToDebugLog);
}

}  // namespace

AudioDevice& AudioDevice::Get() {
  static AudioDevice device;
  return device;
}

base::Status AudioDevice::OpenWithDriver(const char* driver, const AudioOptions& options) {
  if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return base::Fail(SDL_GetError());
  const char* current = SDL_GetCurrentAudioDriver();
  if (driver && (!current || std::string(current) != driver)) {
    // Audio was already started with another driver elsewhere; switch it for this device.
    SDL_AudioQuit();
    if (SDL_AudioInit(driver) != 0) return base::Fail(SDL_GetError());
  }
  if (Mix_OpenAudioDevice(options.frequency, AUDIO_S16SYS, 2, kChunkSamples, nullptr, 0) != 0) {
    std::string reason = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return base::Fail(reason);
  }
  current = SDL_GetCurrentAudioDriver();
  driver_ = current ? current : "";
  return base::OkStatus();
}

base::Status AudioDevice::Open(const AudioOptions& options) {
  if (open_) return base::OkStatus();
  if (!options.headless) QuietAlsa();
  base::Status opened = OpenWithDriver(options.headless ? "dummy" : nullptr, options);
  if (!opened && !options.headless) {
    LogWarning("no sound device (" + opened.Error().message + "); the game plays silently");
    opened = OpenWithDriver("dummy", options);
  }
  if (!opened) {
    LogError("audio cannot start: " + opened.Error().message);
    return opened;
  }
  open_ = true;
  ++generation_;
  AllocateMixerChannels();
  SetMuted(options.mute || muted_);
  return base::OkStatus();
}

void AudioDevice::Close() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
  driver_.clear();
}

void AudioDevice::SetMuted(bool muted) {
  muted_ = muted;
  if (open_) Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

void AudioDevice::AllocateMixerChannels() {
  // Eight spare channels: with 3 numbers in use the mixer gets 11.
  if (open_) Mix_AllocateChannels(static_cast<int>(used_.size()) + 8);
}

// Hands out the lowest free number, and lengthens the table only when none is free.
int AudioDevice::AcquireChannel() {
  for (std::size_t i = 0; i < used_.size(); ++i) {
    if (!used_[i]) {
      used_[i] = true;
      return static_cast<int>(i);
    }
  }
  used_.push_back(true);
  // Grow in steps so a pool of channels does not reallocate the mixer's table per channel.
  if (open_ && Mix_AllocateChannels(-1) < static_cast<int>(used_.size())) {
    // The ninth number on a mixer of 8 channels raises it to 16.
    Mix_AllocateChannels(static_cast<int>(used_.size()) + 7);
  }
  return static_cast<int>(used_.size()) - 1;
}

void AudioDevice::ReleaseChannel(int number) {
  if (number < 0 || number >= static_cast<int>(used_.size())) return;
  // Silenced first, so the next holder of the number does not inherit a sound.
  if (open_) Mix_HaltChannel(number);
  used_[static_cast<std::size_t>(number)] = false;
}

}  // namespace engine
