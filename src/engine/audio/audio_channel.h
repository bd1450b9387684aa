// One playing voice on the mixer, like a speaker object in a scene: it holds a clip,
// a volume, a pitch and a loop flag, and plays the clip from its start. Tests can
// read which clip a channel holds and whether it is still sounding.
// Main thread only.
#pragma once

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioChannel {
 public:
  AudioChannel();
  ~AudioChannel();
  AudioChannel(const AudioChannel&) = delete;
  AudioChannel& operator=(const AudioChannel&) = delete;

  // Changing the clip stops what plays now.
  void SetClip(ClipRef clip);
  const ClipRef& Clip() const { return clip_; }

  void SetVolume(float volume);  // 0..1, applied at once
  float Volume() const { return volume_; }
  void SetPitch(float pitch);  // playback speed, applied at the next Play
  float Pitch() const { return pitch_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool Loop() const { return loop_; }

  // Starts the clip from its beginning; false when there is no clip or no open device.
  bool Play();
  void Stop();
  bool IsPlaying() const;

  int Number() const { return number_; }

 private:
  int number_;
  ClipRef clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
};

}  // namespace engine
