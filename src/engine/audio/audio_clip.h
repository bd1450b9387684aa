// A sound kept in memory as mono 16-bit PCM (an effect or a music track), with the
// mixer chunks made from it on first play, one per pitch, for the open audio device.
// Held through shared_ptr so a channel keeps its clip alive while it plays.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/pcm.h"

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, Pcm16 samples, int rate);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }
  const Pcm16& Samples() const { return samples_; }
  int Rate() const { return rate_; }
  float Seconds() const { return rate_ > 0 ? static_cast<float>(samples_.size()) / static_cast<float>(rate_) : 0; }

  // The chunk that plays this clip at `pitch` on the open device, or null when no
  // device is open or the clip is empty.
  Mix_Chunk* Chunk(float pitch) const;

 private:
  void FreeChunks() const;

  std::string name_;
  Pcm16 samples_;
  int rate_;
  mutable std::map<int, Mix_Chunk*> chunks_;  // by pitch in hundredths
  mutable std::uint64_t generation_ = 0;      // the device opening the chunks were made for
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
