#include "game/sound/sound_bank.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/log.h"
#include "game/sound/sound_synthesis.h"

namespace quibbo {
namespace {

struct Job {
  const SoundDesign* design;
  engine::Pcm16 pcm;
  std::string error;
};

// The designs are independent and pure, so they are rendered on a few short-lived
// threads that are joined before this returns: start-up waits for the longest track
// instead of the sum of all of them. No clip or engine state is touched off the main thread.
void RenderJobs(std::vector<Job>& jobs) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      jobs[i].pcm = SynthesizeDesign(*jobs[i].design, kSoundRate, jobs[i].error);
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::jthread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
}

std::vector<engine::ClipRef> Clips(std::vector<Job>::iterator first, std::vector<Job>::iterator last) {
  std::vector<engine::ClipRef> clips;
  for (auto it = first; it != last; ++it) {
    if (!it->error.empty()) engine::LogError("sound design " + it->error);
    clips.push_back(std::make_shared<engine::AudioClip>(it->design->name, std::move(it->pcm), kSoundRate));
  }
  return clips;
}

}  // namespace

SoundBank SynthesizeSoundBank() {
  std::vector<Job> jobs;
  for (const SoundDesign& design : MusicDesigns()) jobs.push_back({&design, {}, {}});
  for (const SoundDesign& design : EffectDesigns()) jobs.push_back({&design, {}, {}});
  RenderJobs(jobs);
  auto effectsBegin = jobs.begin() + static_cast<std::ptrdiff_t>(MusicDesigns().size());
  return {Clips(jobs.begin(), effectsBegin), Clips(effectsBegin, jobs.end())};
}

const SoundBank& GameSounds() {
  static const SoundBank bank = SynthesizeSoundBank();
  return bank;
}

}  // namespace quibbo
