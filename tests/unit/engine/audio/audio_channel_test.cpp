/*
 * Plays generated clips through SDL's mixer on the dummy driver, so no sound hardware is needed.
 * The fixture opens the shared device before each test and closes it afterwards. Playback runs on
 * in another thread, so tests use short clips where they wait for an end and 5 s clips where the
 * sound must not run out by itself during the checks.
 */
#include "engine/audio/audio_channel.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/audio/audio_device.h"

namespace engine {
namespace {

constexpr int kRate = 44100;

ClipRef Clip(const char* name, float seconds) {
  // One channel of samples: 0.05 s at 44100 Hz gives 2205.
  Pcm16 pcm(static_cast<std::size_t>(seconds * kRate));
  // A square wave that flips every 50 samples, so one period is 100 samples, or 441 Hz at this
  // rate.
  for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::int16_t>((i / 50) % 2 ? 8000 : -8000);
  return std::make_shared<AudioClip>(name, std::move(pcm), kRate);
}

// Mixing runs on SDL's audio thread at the real rate, so a clip's end is waited for (bounded).
bool StopsWithin(const AudioChannel& channel, std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (channel.IsPlaying()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class AudioChannelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(AudioDevice::Get().Open({.headless = true}).Ok()); }
  void TearDown() override {
    // The device is shared between tests, so a mute left by one that stopped early is lifted here.
    AudioDevice::Get().SetMuted(false);
    AudioDevice::Get().Close();
  }
};

TEST_F(AudioChannelTest, HeadlessRunsOnTheDummyDriver) {
  EXPECT_TRUE(AudioDevice::Get().IsOpen());
  EXPECT_EQ(AudioDevice::Get().Driver(), "dummy");
}

TEST_F(AudioChannelTest, ClipPlaysAndEndsByItself) {
  AudioChannel channel;
  EXPECT_FALSE(channel.IsPlaying());
  EXPECT_FALSE(channel.Play());  // no clip yet
  channel.SetClip(Clip("blip", 0.05f));
  channel.SetVolume(0.6f);
  ASSERT_TRUE(channel.Play());
  EXPECT_TRUE(channel.IsPlaying());
  EXPECT_EQ(channel.Clip()->Name(), "blip");
  // 0.6 * 128 is 76.8, so 77 also shows that the volume is rounded, not cut off. Passing -1 reads
  // the volume without changing it.
  EXPECT_EQ(Mix_Volume(channel.Number(), -1), 77);  // 0.6 of the mixer's 128
  EXPECT_TRUE(StopsWithin(channel, std::chrono::seconds(5)));
  EXPECT_EQ(channel.Clip()->Name(), "blip");  // the clip stays set for the next Play
}

TEST_F(AudioChannelTest, LoopPlaysOnUntilStopped) {
  AudioChannel channel;
  channel.SetClip(Clip("loop", 0.02f));
  channel.SetLoop(true);
  ASSERT_TRUE(channel.Play());
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // several lengths of the clip
  EXPECT_TRUE(channel.IsPlaying());
  channel.Stop();
  EXPECT_FALSE(channel.IsPlaying());
}

TEST_F(AudioChannelTest, ChangingTheClipStopsThePlayingOne) {
  AudioChannel channel;
  channel.SetClip(Clip("long", 5));
  ASSERT_TRUE(channel.Play());
  channel.SetClip(Clip("other", 5));
  // Setting a clip stops the old one but does not start the new one; that takes another Play.
  EXPECT_FALSE(channel.IsPlaying());
  EXPECT_EQ(channel.Clip()->Name(), "other");
}

TEST_F(AudioChannelTest, MutedDeviceStillRunsItsChannels) {
  AudioDevice::Get().SetMuted(true);
  EXPECT_EQ(Mix_MasterVolume(-1), 0);
  AudioChannel channel;
  channel.SetClip(Clip("quiet", 5));
  ASSERT_TRUE(channel.Play());
  EXPECT_TRUE(channel.IsPlaying());
  AudioDevice::Get().SetMuted(false);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

TEST_F(AudioChannelTest, PitchPlaysAShorterOrLongerChunk) {
  ClipRef clip = Clip("pitched", 0.5f);
  Mix_Chunk* normal = clip->Chunk(1.0f);
  Mix_Chunk* high = clip->Chunk(2.0f);
  Mix_Chunk* low = clip->Chunk(0.5f);
  ASSERT_TRUE(normal && high && low);
  // alen counts bytes, and twice the pitch means half the length. The tolerance of 8 leaves room
  // for rounding to whole samples.
  EXPECT_NEAR(high->alen, normal->alen / 2.0, 8);
  EXPECT_NEAR(low->alen, normal->alen * 2.0, 8);
  // Compares pointers: asking for the same pitch again must return the same chunk, not an equal
  // copy.
  EXPECT_EQ(clip->Chunk(2.0f), high);  // made once per pitch
}

TEST_F(AudioChannelTest, ChannelNumbersAreDistinctAndReused) {
  auto a = std::make_unique<AudioChannel>();
  auto b = std::make_unique<AudioChannel>();
  EXPECT_NE(a->Number(), b->Number());
  int freed = a->Number();
  a.reset();
  AudioChannel c;
  // b still holds its own number, so this matches only if destroying a gave its number back for
  // reuse.
  EXPECT_EQ(c.Number(), freed);
  std::vector<std::unique_ptr<AudioChannel>> many;
  // SDL_mixer has 8 channels by default, so forty more go well past that.
  for (int i = 0; i < 40; ++i) many.push_back(std::make_unique<AudioChannel>());
  many.back()->SetClip(Clip("last", 5));
  EXPECT_TRUE(many.back()->Play());  // the mixer grew to hold every channel
}

TEST_F(AudioChannelTest, ReopenedDeviceRemakesTheChunks) {
  ClipRef clip = Clip("again", 5);
  AudioChannel channel;
  channel.SetClip(clip);
  ASSERT_TRUE(channel.Play());
  AudioDevice::Get().Close();
  EXPECT_FALSE(channel.IsPlaying());
  EXPECT_FALSE(channel.Play());
  // With the device closed the clip has no chunk to offer, so Play fails although the channel
  // still has its clip.
  EXPECT_EQ(clip->Chunk(1.0f), nullptr);
  ASSERT_TRUE(AudioDevice::Get().Open({.headless = true}).Ok());
  // The clip is not set again: the same channel and clip have to work once the device is back.
  EXPECT_TRUE(channel.Play());
  EXPECT_TRUE(channel.IsPlaying());
}

}  // namespace
}  // namespace engine
