// The process's audio output on SDL2_mixer: opens the device (SDL's dummy driver
// under --headless, so the same mixing runs in tests with no sound card), mutes it,
// and hands out mixer channel numbers to AudioChannel. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/status.h"

namespace engine {

struct AudioOptions {
  bool headless = false;  // SDL's dummy driver: mixing runs, nothing is heard
  bool mute = false;      // everything plays at volume 0
  int frequency = 44100;
};

class AudioDevice {
 public:
  static AudioDevice& Get();

  // Opens the output; on failure nothing will play (the reason is logged too).
  // Without a usable sound card the dummy driver is taken instead, with one warning.
  base::Status Open(const AudioOptions& options);
  void Close();
  bool IsOpen() const { return open_; }
  // The SDL audio driver in use ("dummy", "pulseaudio", ...), empty when closed.
  const std::string& Driver() const { return driver_; }
  // Changes with every opening, so clips remake chunks converted for an older device.
  std::uint64_t Generation() const { return generation_; }

  void SetMuted(bool muted);
  bool Muted() const { return muted_; }

  // A mixer channel number for one AudioChannel, kept until released.
  int AcquireChannel();
  void ReleaseChannel(int number);

 private:
  AudioDevice() = default;
  base::Status OpenWithDriver(const char* driver, const AudioOptions& options);
  void AllocateMixerChannels();

  bool open_ = false;
  bool muted_ = false;
  std::string driver_;
  std::uint64_t generation_ = 0;
  std::vector<bool> used_;
};

}  // namespace engine
