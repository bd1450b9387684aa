/*
 * Expands a design part by part into one flat list of tones, renders that list to a float mix and
 * scales it to 16-bit samples. An error in one part travels back through `error` and stops the
 * work before rendering.
 */
#include "game/sound/sound_synthesis.h"

#include "engine/audio/synth_score.h"

namespace quibbo {
namespace {

// A part is read in one way only: melody wins over steps, steps over scatter, and with none of
// them the voice itself is the single tone.
engine::ScoreResult ExpandPart(const SoundPart& part) {
  if (!part.melody.empty()) return engine::Melody(part.melody, part.bpm, part.voice, 0, part.legato);
  if (!part.steps.empty()) return engine::Pattern(part.steps, part.stepSec, part.voice);
  engine::ScoreResult single;
  single.tones = part.scatter.count > 0 ? engine::Scatter(part.voice, part.scatter)
                                        : std::vector<engine::Tone>{part.voice};
  return single;
}

}  // namespace

std::vector<engine::Tone> ExpandDesign(const SoundDesign& design, std::string& error) {
  std::vector<engine::Tone> tones;
  for (std::size_t p = 0; p < design.parts.size(); ++p) {
    const SoundPart& part = design.parts[p];
    engine::ScoreResult score = ExpandPart(part);
    if (!score.error.empty()) {
      error = design.name + " part " + std::to_string(p) + ": " + score.error;
      return {};
    }
    for (int r = 0; r < part.repeat; ++r) {
      for (engine::Tone tone : score.tones) {
        // With at 1.0, every 0.5 and repeat 3, a tone starting at 0.25 lands at 1.25, 1.75 and
        // 2.25. `tone` is a copy, so no pass shifts the next.
        tone.start += part.at + static_cast<float>(r) * part.every;
        tones.push_back(tone);
      }
    }
  }
  return tones;
}

engine::Pcm16 SynthesizeDesign(const SoundDesign& design, int rate, std::string& error) {
  std::vector<engine::Tone> tones = ExpandDesign(design, error);
  // Tests `error`, not the list, since a design without tones is valid. ExpandDesign never clears
  // `error`, so the caller must pass it in empty.
  if (!error.empty()) return {};
  std::vector<float> mix = engine::RenderTones(tones, rate, design.seconds, design.loop);
  if (design.loop) engine::StartLoopAtZeroCrossing(mix);
  return engine::ToPcm16(mix, design.peak);
}

const SoundDesign* FindDesign(const std::string& name) {
  // Music is searched first, so it wins a name found in both lists.
  for (const auto* list : {&MusicDesigns(), &EffectDesigns()}) {
    for (const SoundDesign& design : *list) {
      if (design.name == name) return &design;
    }
  }
  return nullptr;
}

}  // namespace quibbo
