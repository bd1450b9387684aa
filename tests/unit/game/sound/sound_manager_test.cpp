/*
 * Exercises the sound manager's pool of effect channels and its separate music source without
 * listening to them. Create finds or builds the one instance, Made swaps its clips for long ones,
 * and NextFrame ticks the world, because the limit on repeating an effect is counted in frames.
 * After each request Playing reads back which clip sits on which channel, and Expect builds the
 * list to compare it with. Since channels are taken in order, the lists also fix the order in
 * which requests were accepted.
 */
#include "game/sound/sound_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/world.h"
#include "game/layouts/sound_manager_layout.h"

namespace quibbo {
namespace {

// Clips long enough that nothing ends by itself while a test looks at the channels.
engine::ClipRef LongClip(std::string_view name) {
  // 30 seconds at 44100 samples a second, all of the same value; only the name matters to the
  // tests.
  return std::make_shared<engine::AudioClip>(std::string(name), engine::Pcm16(44100 * 30, 1000), 44100);
}

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Create builds from this prefab, so it has to be registered before the first call.
    RegisterSoundManagerPrefab(world);
    world.RegisterScene("Other", [](engine::World& w) { w.CreateObject("Other"); });
  }
  // The device is shared by the whole process and Create leaves it open.
  void TearDown() override { engine::AudioDevice::Get().Close(); }

  // Clips are replaced index by index under the same names, so an effect still selects the clip of
  // its own name.
  SoundManager& Made(SoundManager* sound) {
    EXPECT_NE(sound, nullptr);
    for (std::size_t i = 0; i < sound->SoundClip.size(); ++i) sound->SoundClip[i] = LongClip(kEffectNames[i]);
    for (std::size_t i = 0; i < sound->MusicClip.size(); ++i) sound->MusicClip[i] = LongClip(kMusicNames[i]);
    return *sound;
  }
  void NextFrame() { world.Tick(1.0 / 60); }

  // What each effect channel plays now: the clip's name, or "" for a silent channel.
  static std::vector<std::string> Playing(const SoundManager& sound) {
    std::vector<std::string> names;
    for (const auto& source : sound.SoundSources)
      names.push_back(source->IsPlaying() ? source->Clip()->Name() : "");
    return names;
  }
  static std::vector<std::string> Expect(std::vector<std::string> first, std::size_t size = kSoundManagerChannels) {
    // Fills up with empty names for the silent channels: Expect({"Pi"}) is "Pi" followed by seven
    // times "".
    first.resize(size);
    return first;
  }

  engine::World world;
};

TEST_F(SoundManagerTest, CreateMakesOneFromThePrefabAndKeepsIt) {
  EXPECT_EQ(SoundManager::I(), nullptr);
  SoundManager* sound = SoundManager::Create();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(SoundManager::I(), sound);
  EXPECT_EQ(SoundManager::Create(), sound);
  EXPECT_EQ(sound->SoundSources.size(), static_cast<std::size_t>(kSoundManagerChannels));
  EXPECT_EQ(sound->SoundClip.size(), static_cast<std::size_t>(kEffectCount));
  EXPECT_EQ(sound->MusicClip.size(), static_cast<std::size_t>(kMusicCount));
  // -2 lets an effect play at once: even in frame 0 its last start already lies two frames back.
  EXPECT_EQ(sound->soundFrame, std::vector<int>(kEffectCount, -2));
  EXPECT_FLOAT_EQ(sound->MusicSource->Volume(), 1);
  EXPECT_TRUE(engine::AudioDevice::Get().IsOpen());
  ASSERT_TRUE(world.LoadScene("Other"));
  // The tick lets the scene change take effect before the instance is looked at again.
  NextFrame();
  EXPECT_EQ(SoundManager::I(), sound);  // kept across scene loads
  EXPECT_NE(world.Find("Other"), nullptr);
}

TEST_F(SoundManagerTest, CreateAdoptsOneAlreadyInTheScene) {
  // Three channels, unlike the prefab, so the size below shows that the placed one was left as it
  // was.
  auto& placed = world.CreateObject("Sound").AddComponent<SoundManager>(3);
  EXPECT_EQ(SoundManager::Create(), &placed);
  EXPECT_EQ(placed.SoundSources.size(), 3u);
  EXPECT_EQ(world.Find("SoundManager"), nullptr);  // no second one from the prefab
}

TEST_F(SoundManagerTest, AnEffectRestartsAtMostEveryTwoFrames) {
  SoundManager& sound = Made(SoundManager::Create());
  sound.SoundPlay(SE::Pi);
  sound.SoundPlay(SE::Pi);  // same frame: dropped
  EXPECT_EQ(Playing(sound), Expect({"Pi"}));
  // The volume used when the caller gives none.
  EXPECT_FLOAT_EQ(sound.SoundSources[0]->Volume(), 0.6f);
  NextFrame();
  sound.SoundPlay(SE::Pi);  // next frame: dropped, not queued
  EXPECT_EQ(Playing(sound), Expect({"Pi"}));
  NextFrame();
  NextFrame();
  EXPECT_EQ(Playing(sound), Expect({"Pi"}));
  sound.SoundPlay(SE::Pi);  // two frames after the start: plays again, on the next free channel
  // The first Pi plays on; a repeat takes another channel and doesn't cut it off.
  EXPECT_EQ(Playing(sound), Expect({"Pi", "Pi"}));
}

// The frame limit holds for each effect by itself, so two different ones may start together, each
// with its own volume and pitch.
TEST_F(SoundManagerTest, DifferentEffectsInOneFrameEachTakeAChannel) {
  SoundManager& sound = Made(SoundManager::Create());
  sound.SoundPlay(SE::Right, 1.0f);
  sound.SoundPlay(SE::People8888, 0.3f, 1.5f);
  EXPECT_EQ(Playing(sound), Expect({"Right", "People8888"}));
  EXPECT_FLOAT_EQ(sound.SoundSources[1]->Volume(), 0.3f);
  EXPECT_FLOAT_EQ(sound.SoundSources[1]->Pitch(), 1.5f);
}

TEST_F(SoundManagerTest, FullPoolDropsTheEffectButStillCountsItsFrame) {
  // A pool of one channel is full after a single effect.
  SoundManager& sound = Made(&world.CreateObject("Sound").AddComponent<SoundManager>(1));
  sound.SoundPlay(SE::Don);
  NextFrame();
  sound.SoundPlay(SE::OK);  // the only channel is busy
  EXPECT_EQ(Playing(sound), Expect({"Don"}, 1));
  // The frame is noted even though nothing started. Counting from Don in frame n, OK is refused in
  // n+1 for lack of a channel, in n+2 for coming one frame later, and plays in n+3.
  EXPECT_EQ(sound.soundFrame[static_cast<int>(SE::OK)], sound.frame);
  sound.SoundStop();
  EXPECT_EQ(Playing(sound), Expect({}, 1));
  EXPECT_EQ(sound.SoundSources[0]->Clip(), nullptr);
  NextFrame();
  sound.SoundPlay(SE::OK);  // a channel is free, but the dropped request still blocks this frame
  EXPECT_EQ(Playing(sound), Expect({}, 1));
  NextFrame();
  sound.SoundPlay(SE::OK);
  EXPECT_EQ(Playing(sound), Expect({"OK"}, 1));
}

TEST_F(SoundManagerTest, NineEffectsInOneFrameFillTheEightChannels) {
  SoundManager& sound = Made(SoundManager::Create());
  // Nine different effects, so the frame limit stops none of them; the ninth is dropped because no
  // channel is left.
  for (int e = 0; e < 9; ++e) sound.SoundPlay(static_cast<SE>(e));
  std::vector<std::string> expected(kEffectNames.begin(), kEffectNames.begin() + 8);
  EXPECT_EQ(Playing(sound), expected);
}

TEST_F(SoundManagerTest, MusicPlaysReplacesAndStops) {
  SoundManager& sound = Made(SoundManager::Create());
  sound.MusicPlay(Music::Rock, true, 0.5f);
  EXPECT_TRUE(sound.MusicSource->IsPlaying());
  EXPECT_EQ(sound.MusicSource->Clip()->Name(), "Rock");
  EXPECT_TRUE(sound.MusicSource->Loop());
  EXPECT_FLOAT_EQ(sound.MusicSource->Volume(), 0.5f);
  // No MusicStop in between: a new tune takes over the one source along with its loop flag and
  // volume.
  sound.MusicPlay(Music::LosePower, false, 0.85f);
  EXPECT_EQ(sound.MusicSource->Clip()->Name(), "LosePower");
  EXPECT_FALSE(sound.MusicSource->Loop());
  EXPECT_TRUE(sound.MusicSource->IsPlaying());
  EXPECT_EQ(Playing(sound), Expect({}));  // music never takes an effect channel
  sound.MusicStop();
  EXPECT_FALSE(sound.MusicSource->IsPlaying());
  EXPECT_EQ(sound.MusicSource->Clip(), nullptr);
}

TEST_F(SoundManagerTest, TheGameClipsPlayThroughThePool) {
  // Made is left out here, so the clips are the game's own. Stupid1Tin lasts over a second and is
  // still playing when it is checked.
  SoundManager* sound = SoundManager::Create();
  ASSERT_NE(sound, nullptr);
  sound->SoundPlay(SE::Stupid1Tin);
  ASSERT_TRUE(sound->SoundSources[0]->IsPlaying());
  EXPECT_EQ(sound->SoundSources[0]->Clip()->Name(), "Stupid1Tin");
  EXPECT_GT(sound->SoundSources[0]->Clip()->Seconds(), 1.0f);
}

}  // namespace
}  // namespace quibbo
