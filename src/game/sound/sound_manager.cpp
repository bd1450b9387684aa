/*
 * Keeps one sound manager across scene loads and plays clips through it: one channel for music and
 * a fixed pool for effects. Create returns the registered manager, else one found in the scene,
 * else a new one from the prefab. Awake registers it, opens the audio device if needed and fills
 * the clip lists, so it has to run before anything can be played. Update counts frames, which
 * SoundPlay uses to hold back quick repeats.
 */
#include "game/sound/sound_manager.h"

#include "engine/audio/audio_device.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/sound/sound_bank.h"

namespace quibbo {
namespace {

SoundManager*& Instance() {
  static SoundManager* instance = nullptr;
  return instance;
}

SoundManager* FindInScene(engine::World& world) {
  for (engine::Object* root : world.Roots()) {
    if (root->IsDestroyed()) continue;
    if (auto* found = root->GetComponentInChildren<SoundManager>()) return found;
  }
  return nullptr;
}

}  // namespace

SoundManager::SoundManager(int channels) : channels_(channels > 0 ? channels : 1) {}

SoundManager::~SoundManager() {
  if (Instance() == this) Instance() = nullptr;
}

SoundManager* SoundManager::I() { return Instance(); }

SoundManager* SoundManager::Create() {
  if (Instance()) return Instance();
  engine::World* world = engine::World::Current();
  if (!world) {
    engine::LogError("SoundManager::Create without a world");
    return nullptr;
  }
  if (SoundManager* found = FindInScene(*world)) {
    Instance() = found;
    return found;
  }
  engine::Object* made = world->Instantiate(kPrefab);
  return made ? made->GetComponent<SoundManager>() : nullptr;
}

void SoundManager::Awake() {
  // The first manager stays registered. A second one does not replace it, and its destruction
  // leaves the pointer alone.
  if (!Instance()) Instance() = this;
  GetObject().DontDestroyOnLoad();
  engine::AudioDevice& device = engine::AudioDevice::Get();
  // The game opens the device at start; a world without a window (tests) gets the dummy driver.
  // A failure is logged by Open; the game then plays silently.
  if (!device.IsOpen()) (void)device.Open({.headless = GetWorld().Screen().window == nullptr});
  MusicSource = std::make_unique<engine::AudioChannel>();
  MusicSource->SetVolume(1);
  SoundSources.clear();
  for (int i = 0; i < channels_; ++i) SoundSources.push_back(std::make_unique<engine::AudioChannel>());
  // A muted game (bots, --mute) is muted for its whole run: it never synthesises the clips, which
  // hold most of a headless game's memory. Empty clips play nothing.
  if (device.Muted()) {
    MusicClip.assign(kMusicCount, nullptr);
    SoundClip.assign(kEffectCount, nullptr);
  } else {
    const SoundBank& bank = GameSounds();
    MusicClip = bank.music;
    SoundClip = bank.effects;
  }
  frame = 0;
  // With -2 as the last frame played, an effect can sound in frame 0 already, for an interval of
  // up to 2 frames.
  soundFrame.assign(SoundClip.size(), -2);
}

void SoundManager::Update() { ++frame; }

void SoundManager::OnDestroy() {
  if (Instance() == this) Instance() = nullptr;
}

void SoundManager::MusicPlay(Music music, bool loop, float volume) {
  const auto index = static_cast<std::size_t>(music);
  if (!MusicSource || index >= MusicClip.size()) return;
  MusicSource->Stop();
  MusicSource->SetClip(MusicClip[index]);
  MusicSource->SetLoop(loop);
  MusicSource->SetVolume(volume);
  MusicSource->Play();
}

void SoundManager::MusicStop() {
  if (!MusicSource) return;
  MusicSource->Stop();
  MusicSource->SetClip(nullptr);
}

void SoundManager::SoundPlay(SE effect, float volume, float pitch) {
  const auto index = static_cast<std::size_t>(effect);
  if (index >= soundFrame.size()) return;
  // With an interval of 2, an effect played in frame 10 is dropped in frame 11 and allowed in 12.
  // The frame is noted before a channel is found, so a request that meets a full pool counts too.
  if (frame < soundFrame[index] + soundInterval) return;
  soundFrame[index] = frame;
  // Takes the first idle channel; if all are busy the new sound is dropped and the running ones
  // play on.
  for (auto& source : SoundSources) {
    if (source->IsPlaying()) continue;
    source->SetClip(SoundClip[index]);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->SetLoop(false);
    source->Play();
    return;
  }
}

void SoundManager::SoundStop() {
  for (auto& source : SoundSources) {
    source->Stop();
    source->SetClip(nullptr);
  }
}

}  // namespace quibbo
