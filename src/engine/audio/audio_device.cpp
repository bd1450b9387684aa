/*
 * Holds the single audio output: Open starts SDL audio and the mixer, falling back to the dummy
 * driver, and Close undoes both. The table of used channel numbers and the mute flag live apart
 * from the device, so channels can be taken while it is closed and keep their numbers across a
 * reopening. Open sizes the mixer to fit that table.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/log.h"

namespace engine {
namespace {

constexpr int kChunkSamples = 1024;  // about 23 ms at 44.1 kHz: short enough for a tap's "pi"

}  // namespace

AudioDevice& AudioDevice::Get() {
  static AudioDevice device;
  return device;
}

std::string AudioDevice::OpenWithDriver(const char* driver, const AudioOptions& options) {
  if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
  const char* current = SDL_GetCurrentAudioDriver();
  // If audio is already running, SDL_InitSubSystem only adds a reference and the hint has no
  // effect, so the driver's name has to be compared.
  if (driver && (!current || std::string(current) != driver)) {
    // Audio was already started with another driver elsewhere; switch it for this device.
    SDL_AudioQuit();
    if (SDL_AudioInit(driver) != 0) return SDL_GetError();
  }
  // The last 0 allows no change of format, so the mixer works in 16-bit stereo at the asked
  // frequency whatever the hardware uses.
  if (Mix_OpenAudioDevice(options.frequency, AUDIO_S16SYS, 2, kChunkSamples, nullptr, 0) != 0) {
    std::string reason = Mix_GetError();
    // Balances the init above, so a second try with the dummy driver starts afresh.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return reason;
  }
  current = SDL_GetCurrentAudioDriver();
  driver_ = current ? current : "";
  return "";
}

std::string AudioDevice::Open(const AudioOptions& options) {
  if (open_) return "";
  std::string reason = OpenWithDriver(options.headless ? "dummy" : nullptr, options);
  if (!reason.empty() && !options.headless) {
    LogWarning("no sound device (" + reason + "); the game plays silently");
    reason = OpenWithDriver("dummy", options);
  }
  if (!reason.empty()) {
    LogError("audio cannot start: " + reason);
    return reason;
  }
  // Set before the two calls below, which leave the mixer alone while open_ is false.
  open_ = true;
  ++generation_;
  AllocateMixerChannels();
  // A mute set before opening survives; the option can add a mute but not lift one.
  SetMuted(options.mute || muted_);
  return "";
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
