/*
 * Holds one mixer channel number for the object's lifetime and turns its stored settings into
 * SDL_mixer calls. Mixer calls are skipped while the device is closed, but the settings are kept
 * for the next Play.
 */
#include "engine/audio/audio_channel.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"

namespace engine {
namespace {

int MixerVolume(float volume) {
  // MIX_MAX_VOLUME is 128, so 0.5 gives 64 and 1.7 is clamped to 128.
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

AudioChannel::AudioChannel() : number_(AudioDevice::Get().AcquireChannel()) {}

AudioChannel::~AudioChannel() { AudioDevice::Get().ReleaseChannel(number_); }

void AudioChannel::SetClip(ClipRef clip) {
  // Halt first: replacing clip_ may drop the last reference to the sound being played.
  Stop();
  clip_ = std::move(clip);
}

void AudioChannel::SetVolume(float volume) {
  volume_ = volume;
  if (AudioDevice::Get().IsOpen()) Mix_Volume(number_, MixerVolume(volume_));
}

void AudioChannel::SetPitch(float pitch) { pitch_ = pitch > 0 ? pitch : 1.0f; }

bool AudioChannel::Play() {
  if (!clip_ || !AudioDevice::Get().IsOpen()) return false;
  Mix_Chunk* chunk = clip_->Chunk(pitch_);
  if (!chunk) return false;
  // Sent again because SetVolume reaches the mixer only while the device is open.
  Mix_Volume(number_, MixerVolume(volume_));
  return Mix_PlayChannel(number_, chunk, loop_ ? -1 : 0) == number_;
}

void AudioChannel::Stop() {
  if (AudioDevice::Get().IsOpen()) Mix_HaltChannel(number_);
}

bool AudioChannel::IsPlaying() const { return AudioDevice::Get().IsOpen() && Mix_Playing(number_) != 0; }

}  // namespace engine
