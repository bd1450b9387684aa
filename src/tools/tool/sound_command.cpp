// quibbo-tool sound list | render NAME... | render --all, --out DIR: the game's
// synthesised music and effects, measured or written out as WAVE files to listen to.
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "engine/audio/wav_file.h"
#include "game/sound/sound_synthesis.h"
#include "tools/tool/tool_command.h"

namespace quibbo {
namespace {

// The render command's file has a struct of the same name; the unnamed namespaces keep the two
// apart.
struct RenderArgs {
  std::vector<std::string> names;
  bool all = false;
  std::string out;
};

// Amplitude to decibels: 1.0 gives 0.0 and 0.5 gives -6.0. Silence has no finite logarithm and
// gets a fixed text instead.
std::string Decibels(float level) {
  if (level <= 0) return "-inf";
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << 20.0f * std::log10(level);
  return text.str();
}

// NAME SECONDS PEAK_DBFS RMS_DBFS, one line per sound.
std::string Describe(const SoundDesign& design, const engine::Pcm16& pcm) {
  engine::PcmLevel level = engine::MeasureLevel(pcm);
  std::ostringstream line;
  // The sound is mono, so samples divided by the rate are seconds: three samples for every two of
  // kSoundRate print as 1.500. The cast keeps the fraction that an integer division would drop.
  line << design.name << ' ' << std::fixed << std::setprecision(3) << static_cast<double>(pcm.size()) / kSoundRate
       << ' ' << Decibels(level.peak) << ' ' << Decibels(level.rms);
  return line.str();
}

// SynthesizeDesign reports failure through the error text, not through its result; an empty text
// means success. The exception ends the whole command, so List and Render stop at the first design
// that fails.
engine::Pcm16 Synthesize(const SoundDesign& design) {
  std::string error;
  engine::Pcm16 pcm = SynthesizeDesign(design, kSoundRate, error);
  if (!error.empty()) throw CommandFailure("sound design " + error);
  return pcm;
}

// The pointers refer to entries of the design lists themselves, nothing is copied. With --all the
// names are not looked at, so even an unknown one passes unnoticed.
std::vector<const SoundDesign*> Chosen(const RenderArgs& args) {
  std::vector<const SoundDesign*> chosen;
  if (args.all) {
    for (const auto* list : {&MusicDesigns(), &EffectDesigns()}) {
      for (const SoundDesign& design : *list) chosen.push_back(&design);
    }
    return chosen;
  }
  if (args.names.empty()) throw UsageError("sound render needs NAME... or --all");
  // Order and repeats are kept: a name given twice is synthesised and written twice, to the same
  // file.
  for (const std::string& name : args.names) {
    const SoundDesign* design = FindDesign(name);
    if (!design) throw UsageError("unknown sound \"" + name + "\" (see quibbo-tool sound list)");
    chosen.push_back(design);
  }
  return chosen;
}

void Render(const RenderArgs& args) {
  // Names are resolved before anything touches the disk, so an unknown one leaves no folder
  // behind. After that the sounds go one by one, and a failure leaves the files already written in
  // place.
  std::vector<const SoundDesign*> chosen = Chosen(args);
  std::error_code ec;
  std::filesystem::create_directories(args.out, ec);
  // The return value would not do as a test: create_directories also returns false when the folder
  // already exists, which is fine here. Only ec tells a real failure.
  if (ec) throw CommandFailure("cannot create " + args.out + ": " + ec.message());
  for (const SoundDesign* design : chosen) {
    engine::Pcm16 pcm = Synthesize(*design);
    // Design names are fixed identifiers, never user text, so they are safe as file names.
    std::string path = (std::filesystem::path(args.out) / (design->name + ".wav")).string();
    base::Status written = base::WriteFileAtomic(path, engine::EncodeWav(pcm, kSoundRate));
    if (!written) throw CommandFailure("cannot write " + path + ": " + written.Error().message);
    // Printed after the write succeeded, so each line stands for a finished file.
    std::cout << Describe(*design, pcm) << '\n';
  }
}

// Length and levels are measured on the samples, so listing synthesises every sound in full, as
// render --all does, but writes no file.
void List() {
  for (const auto* list : {&MusicDesigns(), &EffectDesigns()}) {
    for (const SoundDesign& design : *list) std::cout << Describe(design, Synthesize(design)) << '\n';
  }
}

}  // namespace

void AddSoundCommand(CLI::App& cmd) {
  cmd.require_subcommand(1);
  auto* list = cmd.add_subcommand("list", "Print NAME SECONDS PEAK_DBFS RMS_DBFS for every sound");
  list->callback(List);
  auto args = std::make_shared<RenderArgs>();
  auto* render = cmd.add_subcommand("render", "Write sounds as 16-bit mono WAVE files (NAME.wav) into DIR");
  // Not marked required, because --all can stand in for it; Chosen raises the usage error when
  // both are absent.
  render->add_option("NAME", args->names, "sound names, e.g. Rock Pi People8888");
  render->add_flag("--all", args->all, "every music track and effect");
  render->add_option("--out", args->out, "output folder")->required();
  render->callback([args] { Render(*args); });
}

}  // namespace quibbo
