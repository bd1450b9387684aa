// The game's one sound service: a music channel and a fixed pool of effect
// channels, addressed by Music and SE. Made once (from "Prefab/System/SoundManager",
// whose layout sets the pool size), kept across scene loads and reached through I().
// One effect starts at most once every soundInterval frames; requests in between,
// and requests with every channel busy, are dropped. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_channel.h"
#include "engine/behaviour.h"
#include "game/sound/sound_ids.h"

namespace quibbo {

class SoundManager : public engine::Behaviour {
 public:
  static constexpr const char* kPrefab = "Prefab/System/SoundManager";
  static constexpr int soundInterval = 2;

  // `channels`: the length of SoundSources, set by the layout (1 when nothing else is set).
  explicit SoundManager(int channels = 1);
  ~SoundManager() override;

  // The current instance, or null.
  static SoundManager* I();
  // I(); else adopts a SoundManager already in the scene; else makes one from the prefab.
  static SoundManager* Create();

  void MusicPlay(Music music, bool loop, float volume);
  void MusicStop();
  void SoundPlay(SE effect, float volume = 0.6f, float pitch = 1.0f);
  void SoundStop();

  std::unique_ptr<engine::AudioChannel> MusicSource;
  std::vector<std::unique_ptr<engine::AudioChannel>> SoundSources;
  std::vector<engine::ClipRef> MusicClip;
  std::vector<engine::ClipRef> SoundClip;
  int frame = 0;
  std::vector<int> soundFrame;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int channels_;
};

}  // namespace quibbo
