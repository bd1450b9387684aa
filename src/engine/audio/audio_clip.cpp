/*
 * Makes mixer chunks on demand: the samples are resampled for the pitch, wrapped as a WAV in
 * memory and loaded through SDL_mixer, then cached by pitch. The cache belongs to one opening of
 * the device and is emptied when the generation differs.
 */
#include "engine/audio/audio_clip.h"

#include <SDL_mixer.h>

#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/wav_file.h"
#include "engine/log.h"

namespace engine {

AudioClip::AudioClip(std::string name, Pcm16 samples, int rate)
    : name_(std::move(name)), samples_(std::move(samples)), rate_(rate) {}

AudioClip::~AudioClip() { FreeChunks(); }

void AudioClip::FreeChunks() const {
  for (auto& [pitch, chunk] : chunks_) Mix_FreeChunk(chunk);
  chunks_.clear();
}

Mix_Chunk* AudioClip::Chunk(float pitch) const {
  AudioDevice& device = AudioDevice::Get();
  if (!device.IsOpen() || samples_.empty() || rate_ <= 0) return nullptr;
  if (generation_ != device.Generation()) {
    FreeChunks();
    generation_ = device.Generation();
  }
  // Rounding to hundredths lets near pitches share a chunk: 1.234 and 1.23 both give key 123.
  const int key = static_cast<int>(std::lround((pitch > 0 ? pitch : 1.0f) * 100.0f));
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  // SDL_mixer converts a WAVE to the device's rate and channels as it loads it.
  std::string wav = EncodeWav(key == 100 ? samples_ : Resample(samples_, static_cast<float>(key) / 100.0f), rate_);
  // The final 1 has the mixer close the stream; the chunk holds its own samples, so wav may go
  // afterwards.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (!chunk) {
    LogError("audio clip " + name_ + ": " + Mix_GetError());
    // Nothing is cached on failure, so the next call tries again.
    return nullptr;
  }
  chunks_[key] = chunk;
  return chunk;
}

}  // namespace engine
