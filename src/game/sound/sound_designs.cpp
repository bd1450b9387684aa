// The sound designs of the game's 4 music tracks and 29 effects. Each effect is a few
// synthesiser parts shaped after its name: "Pi" a short blip, "OK" rising, "Cancel"
// falling, "Error" a buzzer, "Right" a bright two-note chime, "People8888" a clapping
// and cheering crowd. The tracks are written as chord charts, bass lines, melodies and
// drum steps; "Rock" and "Tea" loop seamlessly.
#include <string_view>

#include "game/sound/sound_design.h"

namespace quibbo {
namespace {

using engine::Envelope;
using engine::ScatterSpec;
using engine::Tone;
using engine::Wave;

// A chord of a chart: {r} its bass note, {o} the bass an octave up, {c} the chord's notes.
struct Chord {
  // The views own no text, so whatever they point at must outlive the chord; the charts below use
  // string literals. In Tea the second member holds the fifth above the bass note (F2 with C3),
  // not its octave.
  std::string_view root, octave, notes;
};

// Copies the pattern and swaps each placeholder for text of the chord. With Rock's E chord,
// "{r}:0.5 {o}:0.5" becomes "E2:0.5 E3:0.5". The length after the colon belongs to the pattern, so
// the rhythm stays the same whichever chord is put in.
std::string Fill(std::string_view pattern, const Chord& chord) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A placeholder is exactly a brace, one character and a closing brace, and the bound check
    // keeps the look-ahead inside the pattern. Everything else is copied as it stands, which is
    // why the bare r in Tea's piano pattern stays a rest and does not turn into the bass note.
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}') {
      char key = pattern[i + 1];
      // Any letter other than r and o selects the chord's notes, so a mistyped key gives the full
      // chord without an error.
      out += key == 'r' ? chord.root : key == 'o' ? chord.octave : chord.notes;
      // Skips two of the placeholder's three characters; the loop's own increment takes the last.
      i += 2;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// One bar of `pattern` per chord, in order.
std::string Chart(const std::vector<Chord>& chords, std::string_view pattern) {
  std::string out;
  // The space keeps the last note of a bar apart from the first note of the next one, which would
  // otherwise run together as "E3+B3+E4:1C3+G3+C4:1.5". The bar's beats are not checked here: each
  // pattern has to add up to 4 for the chart to stay in time with the melody.
  for (const Chord& chord : chords) out += Fill(pattern, chord) + " ";
  return out;
}

// Writes a drum bar n times with a space after each, the last included, so a different closing bar
// can be appended directly, as Rock does for its fill. Zero or a negative n gives empty text.
std::string Times(int n, std::string_view bar) {
  std::string out;
  for (int i = 0; i < n; ++i) out += std::string(bar) + " ";
  return out;
}

// For a tone that carries its own pitch and length. The spacing matters once repeat is above 1:
// TimeOver passes 0, 3, 0.13, which starts its short beep at 0, 0.13 and 0.26 s, before the long
// one at 0.42 s.
SoundPart Single(const Tone& tone, float at = 0, int repeat = 1, float every = 0) {
  return {.voice = tone, .at = at, .repeat = repeat, .every = every};
}

SoundPart Notes(const Tone& voice, std::string notes, float bpm, float at = 0, float legato = 0.9f) {
  return {.voice = voice, .melody = std::move(notes), .bpm = bpm, .legato = legato, .at = at};
}

// A step is measured in seconds, not beats. A track whose drums must stay with its notes has to
// derive the step from the same bpm, as Rock and Tea do with kStep.
SoundPart Steps(const Tone& hit, std::string steps, float stepSec, float at = 0) {
  return {.voice = hit, .steps = std::move(steps), .stepSec = stepSec, .at = at};
}

// The spec needs a count above 0, because that is what marks a part as scattered; with 0 it would
// be an ordinary part.
SoundPart Crowd(const Tone& voice, ScatterSpec spec) { return {.voice = voice, .scatter = spec}; }

// Voices shared by several designs.
constexpr Envelope kPluck{.attack = 0.002f, .decay = 0.08f, .sustain = 0.5f, .release = 0.04f};
// Used by Blink, where a beat at 900 bpm lasts only 0.067 s. Its notes end long before the 0.9 s
// decay has run, so it is the 0.2 s release that lets them ring into each other.
constexpr Envelope kBell{.attack = 0.002f, .decay = 0.9f, .sustain = 0.0f, .release = 0.2f};
// Sustain 0 means there is no held level: the sound peaks after 1 ms and dies away over the next
// 0.18 s. A tone shorter than that, such as the 0.1 s snare, goes into the 0.03 s release part way
// down.
constexpr Envelope kHit{.attack = 0.001f, .decay = 0.18f, .sustain = 0.0f, .release = 0.03f};

// One partial of a struck bell. The length equals the decay and sustain is 0, so the tone has all
// but faded when its length is over; the attack leaves the envelope 2 ms behind, and the release
// covers that remainder. Changing only one of the two would either cut the ring short or add
// silence.
Tone Bell(float freq, float decay, float gain = 1) {
  return {.wave = Wave::Sine,
          .length = decay,
          .freq = freq,
          .gain = gain,
          .env = {.attack = 0.002f, .decay = decay, .sustain = 0, .release = 0.05f}};
}

// Builds a bell from three partials that start together, the higher ones quieter and shorter, so
// the sound is bright at the stroke and mellows as it rings. For 1319 Hz and a decay of 0.5 s they
// are 1319 Hz for 0.5 s, 2638 Hz for 0.3 s and about 3970 Hz for 0.15 s. The factor 3.01 lies
// slightly off the true third harmonic, which gives a metallic colour.
std::vector<SoundPart> Chime(float freq, float at, float decay) {
  return {Single(Bell(freq, decay), at), Single(Bell(freq * 2.0f, decay * 0.6f, 0.35f), at),
          Single(Bell(freq * 3.01f, decay * 0.3f, 0.15f), at)};
}

// A design holds one flat list of parts while a chime is three of them, so lists have to be joined
// before they go into a design. Right becomes 3 + 3 = 6 parts and Shakiin 2 + 3 + 3 = 8.
std::vector<SoundPart> Join(std::initializer_list<std::vector<SoundPart>> lists) {
  std::vector<SoundPart> all;
  // The elements of an initializer list are const, so the parts are copied, not moved.
  for (const auto& list : lists) all.insert(all.end(), list.begin(), list.end());
  return all;
}

// Drum kit of the tracks.
const Tone kKick{.wave = Wave::Sine,
                 .length = 0.2f,
                 .freq = 150,
                 .freqEnd = 45,
                 .slide = 0.12f,
                 .env = {.attack = 0.001f, .decay = 0.22f, .sustain = 0, .release = 0.05f}};
// The rattle of the snare: noise kept between 700 and 6000 Hz, clear of the kick below and the
// hi-hat above. BaseBall copies it for its drum roll.
const Tone kSnare{
    .wave = Wave::Noise, .length = 0.1f, .freq = 0, .gain = 0.55f, .env = kHit, .lowPass = 6000, .highPass = 700};
// The pitched thud under the rattle. Rock gives both voices the same step text, so the two halves
// of a hit strike together; editing the steps of only one would split the drum.
const Tone kSnareBody{
    .wave = Wave::Triangle, .length = 0.06f, .freq = 190, .freqEnd = 150, .gain = 0.5f, .env = kHit};
// Only what lies above 7000 Hz is kept, so the hi-hat ticks over the other drums without masking
// them.
const Tone kHat{.wave = Wave::Noise,
                .length = 0.02f,
                .freq = 0,
                .gain = 0.22f,
                .env = {.attack = 0.001f, .decay = 0.04f, .sustain = 0, .release = 0.02f},
                .highPass = 7000};

// "Rock": 150 bpm, 16 bars in E minor, looping (25.6 s).
SoundDesign Rock() {
  // Notes, drum steps and clip length are all computed from this one value, so changing it moves
  // the whole track together.
  constexpr float kBpm = 150;
  // 60 / 150 / 4 = 0.1 s, so a bar of 16 steps lasts 1.6 s, the same as 4 beats of 0.4 s.
  constexpr float kStep = 60.0f / kBpm / 4;  // sixteenth note
  // The chords are root, fifth and octave with no third, so by themselves they are neither major
  // nor minor; the lead settles that, for instance with its D# over the last B bars.
  const Chord E{"E2", "E3", "E3+B3+E4"}, C{"C2", "C3", "C3+G3+C4"}, D{"D2", "D3", "D3+A3+D4"},
      B{"B1", "B2", "B2+F#3+B3"};
  // One chord per bar, and the 16 entries must agree with the 16 bars of lead, drums and clip
  // length. The closing B pulls back towards E, which is where the loop starts again.
  const std::vector<Chord> chart = {E, C, D, B, E, C, D, B, C, D, B, E, C, D, B, B};
  // Double spaces mark the bars, and each bar adds up to 4 beats: the first is 1 + 0.5 + 0.5 + 1 +
  // 0.5 + 0.5. The literals are joined into one text, so each line but the last has to end in a
  // space. All 16 bars make 64 beats, or 25.6 s, rests included.
  const std::string lead =
      "E5:1 G5:0.5 A5:0.5 B5:1 A5:0.5 G5:0.5  E5:1 G5:1 C6:1.5 B5:0.5  A5:1 F#5:0.5 A5:0.5 D6:1 B5:1 "
      "B5:2 A5:0.5 G5:0.5 F#5:1  E5:1 G5:0.5 A5:0.5 B5:1 D6:0.5 B5:0.5  C6:1 B5:0.5 A5:0.5 G5:1 E5:1 "
      "F#5:1 A5:1 D6:1 F#6:1  B5:3 r:1 "
      "G5:0.5 G5:0.5 E5:0.5 G5:0.5 C6:1 G5:1  A5:0.5 A5:0.5 F#5:0.5 A5:0.5 D6:1 A5:1  B5:1 D6:1 F#6:1 D6:1 "
      "E6:2 B5:1 G5:1  E6:1 D6:0.5 C6:0.5 G5:1 E5:1  F#5:1 A5:0.5 D6:0.5 F#6:1 E6:1 "
      "D#6:1.5 B5:0.5 F#5:1 B5:1  D#6:2 r:2";
  // The thin 25 percent pulse and the slight vibrato keep the lead apart from the saw-wave bass
  // and chords that play under it.
  const Tone leadVoice{.wave = Wave::Square,
                       .freq = 440,
                       .gain = 0.32f,
                       .env = {.attack = 0.004f, .decay = 0.1f, .sustain = 0.6f, .release = 0.06f},
                       .duty = 0.25f,
                       .vibratoHz = 5.5f,
                       .vibratoSemitones = 0.12f,
                       .lowPass = 5000};
  // The low-pass at 900 Hz dulls the saw so that the bass stays underneath the chords, which keep
  // their overtones up to 2200 Hz.
  const Tone bass{.wave = Wave::Saw, .freq = 80, .gain = 0.55f, .env = kPluck, .lowPass = 900};
  // The gain is per note and the chart's chords have three, so together they can reach about 3 *
  // 0.16 = 0.48, a little under the bass at 0.55.
  const Tone power{.wave = Wave::Saw,
                   .freq = 160,
                   .gain = 0.16f,
                   .env = {.attack = 0.003f, .decay = 0.2f, .sustain = 0.55f, .release = 0.08f},
                   .lowPass = 2200};
  // Fifteen equal bars and a busier sixteenth that leads back into the loop. Each bar needs
  // exactly 16 marks; one too many or too few would shift every later hit against the melody.
  const std::string kick = Times(15, "X.......X.x.....") + "X.......X.X.X.X.";
  // The hits on marks 4 and 12 fall on the second and fourth beats, 0.4 and 1.2 s into the bar.
  // The fill in the last bar comes in the same bar as the kick's.
  const std::string snare = Times(15, "....X.......X...") + "....X.......XxXX";
  const std::string hats = Times(16, "x.X.x.X.x.X.x.X.");
  // The length is spelled out as 16 bars of 4 beats, 25.6 s. Left at 0 it would be fitted to the
  // last tone, whose fading tail would then delay the repeat and break the beat at the seam.
  return {.name = "Rock",
          .seconds = 16 * 4 * 60.0f / kBpm,
          .loop = true,
          .peak = 0.8f,
          .parts = {
              Notes(leadVoice, lead, kBpm),
              Notes(bass, Chart(chart, "{r}:0.5 {r}:0.5 {o}:0.5 {r}:0.5 {r}:0.5 {r}:0.5 {o}:0.5 {r}:0.5"), kBpm, 0,
                    0.8f),
              Notes(power, Chart(chart, "{c}:1.5 {c}:0.5 {c}:1 {c}:1"), kBpm, 0, 0.85f),
              Steps(kKick, kick, kStep),
              Steps(kSnare, snare, kStep),
              Steps(kSnareBody, snare, kStep),
              Steps(kHat, hats, kStep),
          }};
}

// "Tea": 96 bpm, 12 bars of a light jazz turnaround in F, looping (30 s).
SoundDesign Tea() {
  // Slower than Rock: a beat lasts 0.625 s and a bar 2.5 s.
  constexpr float kBpm = 96;
  // 60 / 96 / 4 = 0.15625 s, again a sixteenth note, so 16 steps fill a bar.
  constexpr float kStep = 60.0f / kBpm / 4;
  // Four-note seventh chords. The second entry is the fifth, so the bass pattern, which alternates
  // {r} and {o}, walks between root and fifth: F2, C3, F2, C3 in the first bar.
  const Chord F{"F2", "C3", "F3+A3+C4+E4"}, Dm{"D2", "A2", "D3+F3+A3+C4"}, Gm{"G2", "D3", "G3+Bb3+D4+F4"},
      C7{"C2", "G2", "C3+E3+G3+Bb3"};
  // The four-chord turn is played three times, and its final C7 resolves to the F at the start of
  // the loop. The 12 entries must match the melody's 12 bars, the Times(12, ...) drums and the
  // clip length.
  const std::vector<Chord> chart = {F, Dm, Gm, C7, F, Dm, Gm, C7, F, Dm, Gm, C7};
  // Twelve bars of 4 beats, 48 beats in all, which at 0.625 s each make the 30 s of the clip. A
  // bar that does not add up to 4 would push the rest of the tune off its chords.
  const std::string melody =
      "A4:1 C5:1 F5:1.5 E5:0.5  D5:2 A4:1 C5:1  Bb4:1 D5:1 G5:1.5 F5:0.5  E5:2 C5:1 r:1 "
      "A4:0.5 C5:0.5 F5:1 A5:1 G5:0.5 F5:0.5  E5:1 D5:1 C5:1 A4:1  Bb4:0.5 D5:0.5 F5:1 E5:0.5 D5:0.5 C5:1 "
      "G4:2 Bb4:1 E5:1  F5:1.5 E5:0.5 F5:1 C5:1  D5:1 F5:1 A5:2  G5:1 F5:0.5 D5:0.5 Bb4:1 D5:1 "
      "C5:1.5 Bb4:0.5 G4:1 E4:1";
  // The slow 0.04 s attack gives a breathy start in place of a pluck, and the 0.15 s release lets
  // neighbouring notes blend.
  const Tone flute{.wave = Wave::Sine,
                   .freq = 440,
                   .gain = 0.42f,
                   .env = {.attack = 0.04f, .decay = 0.15f, .sustain = 0.75f, .release = 0.15f},
                   .vibratoHz = 5,
                   .vibratoSemitones = 0.1f};
  // Four notes sound at once here, so the low gain adds up to about 4 * 0.11 = 0.44, level with
  // the flute at 0.42. The chart places the chords 0.5, 2 and 3.5 beats into the bar, two of the
  // three off the beat, for the light swing of the track.
  const Tone piano{.wave = Wave::Triangle,
                   .freq = 220,
                   .gain = 0.11f,
                   .env = {.attack = 0.003f, .decay = 0.5f, .sustain = 0.25f, .release = 0.2f},
                   .lowPass = 2500};
  // It decays to half level and holds there, so the one-beat notes stay audible until the next
  // one.
  const Tone bass{.wave = Wave::Triangle,
                  .freq = 80,
                  .gain = 0.6f,
                  .env = {.attack = 0.005f, .decay = 0.3f, .sustain = 0.5f, .release = 0.08f}};
  // Played on marks 4, 12 and 15 of the bar: the second and fourth beats and a pickup into the
  // next bar.
  const Tone rim{.wave = Wave::Noise,
                 .length = 0.015f,
                 .freq = 2400,
                 .gain = 0.18f,
                 .env = kHit,
                 .lowPass = 5000,
                 .highPass = 1500};
  // The attack of 0.01 s is ten times that of the hi-hat in Rock, so the noise swishes where the
  // hat clicks. It falls on every second mark, eight times a bar.
  const Tone brush{.wave = Wave::Noise,
                   .length = 0.05f,
                   .freq = 0,
                   .gain = 0.07f,
                   .env = {.attack = 0.01f, .decay = 0.08f, .sustain = 0, .release = 0.05f},
                   .highPass = 5000};
  // Works on a copy, because kKick is const and shared: Rock and BaseBall keep the full-strength
  // kick.
  Tone softKick = kKick;
  softKick.gain = 0.45f;
  // 12 * 4 * 60 / 96 = 30 s, given exactly for the same reason as in Rock: the repeat has to fall
  // on the beat.
  return {.name = "Tea",
          .seconds = 12 * 4 * 60.0f / kBpm,
          .loop = true,
          .peak = 0.75f,
          .parts = {
              Notes(flute, melody, kBpm, 0, 0.92f),
              Notes(piano, Chart(chart, "r:0.5 {c}:1 r:0.5 {c}:0.5 r:1 {c}:0.5"), kBpm, 0, 0.8f),
              Notes(bass, Chart(chart, "{r}:1 {o}:1 {r}:1 {o}:1"), kBpm, 0, 0.85f),
              Steps(softKick, Times(12, "X.......x......."), kStep),
              Steps(rim, Times(12, "....x.......x..x"), kStep),
              Steps(brush, Times(12, "x.x.x.x.x.x.x.x."), kStep),
          }};
}

// "LosePower": the title's jingle, cheerful and then running out of steam (about 6 s).
SoundDesign LosePower() {
  // A beat lasts 60 / 132 = 0.4545 s, so the 10 beats of the bass line take about 4.5 s.
  constexpr float kBpm = 132;
  const Tone lead{.wave = Wave::Square,
                  .freq = 440,
                  .gain = 0.35f,
                  .env = kPluck,
                  .duty = 0.25f,
                  .vibratoHz = 6,
                  .vibratoSemitones = 0.1f,
                  .lowPass = 5000};
  const Tone bass{.wave = Wave::Triangle, .freq = 80, .gain = 0.6f, .env = kPluck};
  // The falling tone that closes the jingle. Its vibrato is five times as deep as the lead's, 0.5
  // against 0.1 semitones, so the pitch wobbles as it sinks.
  const Tone sigh{.wave = Wave::Square,
                  .length = 1.1f,
                  .freq = 523,
                  .freqEnd = 98,
                  .gain = 0.3f,
                  .env = {.attack = 0.01f, .decay = 0.3f, .sustain = 0.8f, .release = 0.3f},
                  .duty = 0.25f,
                  .vibratoHz = 7,
                  .vibratoSemitones = 0.5f,
                  .lowPass = 3000};
  // Starts the slide when the 10 beats of the bass are over, at 4.545 s; the lead has already
  // finished after 9. The 10 is written by hand, so a longer or shorter tune needs it changed too,
  // or the slide overlaps the notes or leaves a gap.
  const float slideAt = 10 * 60.0f / kBpm;
  // No length is given, so the clip runs to the end of the slide: 4.545 + 1.1 + 0.3 s of release,
  // about 5.95 s. The second slide shares the first one's envelope, so both fade together; it
  // begins two octaves lower (523 and 131 Hz) and ends one octave lower (98 and 49 Hz).
  return {
      .name = "LosePower",
      .peak = 0.8f,
      .parts = {
          Notes(lead, "G5:0.5 E5:0.5 C5:0.5 E5:0.5 G5:1 C6:1 A5:0.5 G5:0.5 E5:0.5 D5:0.5 C5:0.5 D5:0.5 E5:2", kBpm),
          Notes(bass, "C3:1 G2:1 C3:1 G2:1 F2:1 C3:1 G2:1 G2:1 C3:2", kBpm),
          Single(sigh, slideAt),
          Single({.wave = Wave::Triangle, .length = 1.1f, .freq = 131, .freqEnd = 49, .gain = 0.5f, .env = sigh.env},
                 slideAt),
      }};
}

// "BaseBall": the result's organ "charge" fanfare over a drum roll (about 4 s).
SoundDesign BaseBall() {
  // A beat lasts 0.4 s, and both the tune and the bass add up to 10 beats, 4 s.
  constexpr float kBpm = 150;
  const Tone organ{.wave = Wave::Square,
                   .freq = 440,
                   .gain = 0.25f,
                   .env = {.attack = 0.01f, .decay = 0.05f, .sustain = 0.9f, .release = 0.08f},
                   .vibratoHz = 6.5f,
                   .vibratoSemitones = 0.15f,
                   .lowPass = 3500};
  // Differs from the organ only in wave and gain and is given the same tune, so it doubles the
  // notes at the same pitch and rounds off the square wave.
  Tone organOctave = organ;
  organOctave.wave = Wave::Sine;
  organOctave.gain = 0.3f;
  // The rests around the short chord set the two final stabs apart. The bass line rests at the
  // same places, so a change of rhythm here has to be repeated there.
  const std::string tune = "G4:0.5 C5:0.5 E5:0.5 G5:1 E5:0.5 G5:3 r:1 C5+E5+G5+C6:0.5 r:0.5 C5+E5+G5+C6:2";
  // A quieter copy of the snare: the hits of the roll are only 0.05 s apart and their tails pile
  // up, so 0.55 would drown the organ.
  Tone roll = kSnare;
  roll.gain = 0.3f;
  // The drum steps are fixed seconds that fit this tempo: 0.05 s is an eighth of a 0.4 s beat and
  // 0.1 s a quarter. They do not follow kBpm, so a new tempo needs new steps.
  return {.name = "BaseBall",
          .peak = 0.8f,
          .parts = {
              Notes(organ, tune, kBpm),
              Notes(organOctave, tune, kBpm),
              Notes({.wave = Wave::Triangle, .freq = 80, .gain = 0.5f, .env = kPluck},
                    "C3:1 C3:1 G2:1 C3:3 r:1 C3:0.5 r:0.5 C2:2", kBpm),
              Steps(roll, "xxxxxxxxxxxxxxxxxxxxxxxxX...............X.......X", 0.05f),
              Steps(kKick, "X...X...X.......X.......X.......X...X", 0.1f),
          }};
}

// The voices declared first are those used by several effects or too long to write inline; some
// effects borrow just an envelope from them, so retuning one can change sounds that do not name
// the whole voice.
std::vector<SoundDesign> MakeEffects() {
  // Pi plays it as it is, while TimeOver and DataAnalys take only its envelope.
  const Tone blip{.wave = Wave::Square,
                  .length = 0.05f,
                  .freq = 1976,
                  .gain = 0.6f,
                  .env = {.attack = 0.001f, .decay = 0.02f, .sustain = 0.6f, .release = 0.02f},
                  .lowPass = 7000};
  // The voice of OK, Cancel and Extend, which differ in notes and speed alone. Extend runs at 800
  // bpm, 0.075 s a beat, so its 8 beats of rising notes last 0.6 s.
  const Tone chip{.wave = Wave::Square, .freq = 440, .gain = 0.6f, .env = kPluck, .duty = 0.25f, .lowPass = 7000};
  // Error sounds it together with a saw at 117 Hz; the two lie 7 Hz apart, so they beat roughly
  // seven times a second and sound rough. Wrong reuses the envelope at a pitch of 150 Hz.
  const Tone buzz{.wave = Wave::Square,
                  .length = 0.3f,
                  .freq = 110,
                  .gain = 0.6f,
                  .env = {.attack = 0.003f, .decay = 0.05f, .sustain = 0.9f, .release = 0.04f},
                  .lowPass = 2800};
  // Nyu1 plays it once and Nyu3 three times, 0.16 s apart. Length and release come to 0.14 s, so
  // the repeats stay separate; a longer tone would need wider spacing.
  const Tone squish{.wave = Wave::Sine,
                    .length = 0.1f,
                    .freq = 420,
                    .freqEnd = 880,
                    .slide = 0.09f,
                    .env = {.attack = 0.005f, .decay = 0.06f, .sustain = 0.7f, .release = 0.04f}};
  // A single hand clap, very short because People8888 scatters 320 of them over 2.4 s, about 133 a
  // second, where they merge into applause.
  const Tone clap{.wave = Wave::Noise,
                  .length = 0.008f,
                  .freq = 0,
                  .env = {.attack = 0.0005f, .decay = 0.03f, .sustain = 0, .release = 0.02f},
                  .lowPass = 5500,
                  .highPass = 900};
  // One cheering voice, its pitch rising as it swells. The crowd spreads 14 of them between 230
  // and 620 Hz over the first 0.8 s. The latest possible one ends at about 0.8 + 1.4 + 0.7 = 2.9
  // s, after the claps, so the voices decide how long the clip is.
  const Tone voice{.wave = Wave::Saw,
                   .length = 1.4f,
                   .freq = 300,
                   .freqEnd = 380,
                   .gain = 0.5f,
                   .env = {.attack = 0.25f, .decay = 0.3f, .sustain = 0.8f, .release = 0.7f},
                   .vibratoHz = 5.5f,
                   .vibratoSemitones = 0.35f,
                   .lowPass = 1600};
  // Strike opens with it. Zukkoke places it at 0.52 s, just after its falling tone has ended at
  // 0.45 + 0.05 = 0.5 s, so the fall is heard first and then the landing.
  const Tone thump{.wave = Wave::Sine,
                   .length = 0.2f,
                   .freq = 200,
                   .freqEnd = 50,
                   .slide = 0.15f,
                   .env = {.attack = 0.001f, .decay = 0.2f, .sustain = 0, .release = 0.04f}};
  // Played at the same moment as the thump in Zukkoke, adding the noise of the impact to its low
  // tone.
  const Tone snap{.wave = Wave::Noise, .length = 0.02f, .freq = 0, .gain = 0.6f, .env = kHit, .lowPass = 3000};

  // The entries are found by position, so they must stay in the order of SE: one inserted in the
  // middle would shift all the sounds after it. None sets a length, so each clip ends with its
  // last tone. Since peak fixes the loudest sample, gains only balance the parts of a sound
  // against each other; a one-part effect such as Pi gets louder through peak, not gain.
  return {
      {.name = "Pi", .peak = 0.7f, .parts = {Single(blip)}},
      {.name = "OK", .peak = 0.75f, .parts = {Notes(chip, "C6:1 G6:2", 420)}},
      {.name = "Cancel", .peak = 0.75f, .parts = {Notes(chip, "G5:1 C5:2", 420)}},
      {.name = "Error",
       .peak = 0.7f,
       .parts = {Single(buzz, 0), Single({.wave = Wave::Saw,
                                          .length = 0.3f,
                                          .freq = 117,
                                          .gain = 0.5f,
                                          .env = buzz.env,
                                          .tremoloHz = 24,
                                          .tremoloDepth = 0.5f,
                                          .lowPass = 2800})}},
      {.name = "Right", .peak = 0.85f, .parts = Join({Chime(1319, 0, 0.5f), Chime(1047, 0.18f, 1.1f)})},
      {.name = "Wrong",
       .peak = 0.6f,
       .parts = {Single({.wave = Wave::Square,
                         .length = 0.13f,
                         .freq = 150,
                         .gain = 0.6f,
                         .env = buzz.env,
                         .duty = 0.4f,
                         .lowPass = 1800}),
                 Single({.wave = Wave::Square,
                         .length = 0.45f,
                         .freq = 150,
                         .freqEnd = 140,
                         .gain = 0.6f,
                         .env = buzz.env,
                         .duty = 0.4f,
                         .lowPass = 1800},
                        0.2f)}},
      {.name = "TimeOver",
       .peak = 0.8f,
       .parts = {Single({.wave = Wave::Square,
                         .length = 0.06f,
                         .freq = 1568,
                         .gain = 0.5f,
                         .env = blip.env,
                         .lowPass = 6000},
                        0, 3, 0.13f),
                 Single({.wave = Wave::Square,
                         .length = 0.55f,
                         .freq = 1568,
                         .gain = 0.5f,
                         .env = blip.env,
                         .tremoloHz = 16,
                         .tremoloDepth = 0.6f,
                         .lowPass = 6000},
                        0.42f)}},
      {.name = "Shakiin",
       .peak = 0.8f,
       .parts = Join(
           {{Single({.wave = Wave::Noise,
                     .length = 0.05f,
                     .freq = 0,
                     .gain = 0.5f,
                     .env = {.attack = 0.03f, .decay = 0.4f, .sustain = 0, .release = 0.1f},
                     .highPass = 4000}),
             Single(
                 {.wave = Wave::Sine, .length = 0.08f, .freq = 1500, .freqEnd = 4200, .gain = 0.4f, .env = kHit})},
            Chime(2637, 0.05f, 0.8f),
            Chime(3520, 0.05f, 0.6f)})},
      {.name = "Hyokkori",
       .peak = 0.75f,
       .parts = {Single({.wave = Wave::Sine,
                         .length = 0.11f,
                         .freq = 300,
                         .freqEnd = 1200,
                         .gain = 0.8f,
                         .env = {.attack = 0.003f, .decay = 0.05f, .sustain = 0.8f, .release = 0.02f}}),
                 Single(Bell(1500, 0.08f, 0.6f), 0.13f)}},
      {.name = "Zukkoke",
       .peak = 0.8f,
       .parts = {Single({.wave = Wave::Triangle,
                         .length = 0.45f,
                         .freq = 1200,
                         .freqEnd = 280,
                         .gain = 0.6f,
                         .env = {.attack = 0.01f, .decay = 0.1f, .sustain = 0.85f, .release = 0.05f},
                         .vibratoHz = 9,
                         .vibratoSemitones = 0.6f}),
                 Single(thump, 0.52f), Single(snap, 0.52f)}},
      {.name = "Blink",
       .peak = 0.7f,
       .parts = {Notes({.wave = Wave::Sine, .freq = 440, .gain = 0.7f, .env = kBell}, "E7:1 B6:1 E7:1 G#7:3", 900,
                       0, 1.0f)}},
      {.name = "CuteMotion",
       .peak = 0.75f,
       .parts = {Single({.wave = Wave::Triangle,
                         .length = 0.09f,
                         .freq = 500,
                         .freqEnd = 1100,
                         .gain = 0.8f,
                         .env = squish.env}),
                 Single({.wave = Wave::Triangle,
                         .length = 0.1f,
                         .freq = 700,
                         .freqEnd = 1500,
                         .gain = 0.8f,
                         .env = squish.env},
                        0.15f)}},
      {.name = "CuteSad",
       .peak = 0.7f,
       .parts = {Notes({.wave = Wave::Triangle,
                        .freq = 440,
                        .freqEnd = 410,
                        .gain = 0.7f,
                        .env = {.attack = 0.01f, .decay = 0.1f, .sustain = 0.8f, .release = 0.1f},
                        .vibratoHz = 6,
                        .vibratoSemitones = 0.4f},
                       "A5:1 G5:1 E5:3", 220)}},
      {.name = "DataAnalys",
       .peak = 0.7f,
       .parts = {Crowd({.wave = Wave::Square,
                        .length = 0.03f,
                        .freq = 1000,
                        .gain = 0.5f,
                        .env = blip.env,
                        .lowPass = 6000},
                       {.count = 36, .t0 = 0, .t1 = 1.3f, .f0 = 700, .f1 = 3200, .g0 = 0.5f, .g1 = 1, .seed = 13}),
                 Single({.wave = Wave::Noise,
                         .length = 1.3f,
                         .freq = 2500,
                         .gain = 0.08f,
                         .env = {.attack = 0.05f, .decay = 0.1f, .sustain = 1, .release = 0.1f},
                         .tremoloHz = 11,
                         .tremoloDepth = 0.7f})}},
      {.name = "Don",
       .peak = 0.9f,
       .parts = {Single({.wave = Wave::Sine,
                         .length = 0.5f,
                         .freq = 140,
                         .freqEnd = 55,
                         .slide = 0.3f,
                         .env = {.attack = 0.002f, .decay = 0.5f, .sustain = 0, .release = 0.05f}}),
                 Single({.wave = Wave::Triangle,
                         .length = 0.35f,
                         .freq = 95,
                         .freqEnd = 70,
                         .gain = 0.4f,
                         .env = {.attack = 0.002f, .decay = 0.35f, .sustain = 0, .release = 0.05f}}),
                 Single(
                     {.wave = Wave::Noise, .length = 0.01f, .freq = 0, .gain = 0.5f, .env = kHit, .lowPass = 700})}},
      {.name = "Extend", .peak = 0.7f, .parts = {Notes(chip, "C6:1 E6:1 G6:1 C7:1 E7:1 G7:3", 800, 0, 1.0f)}},
      {.name = "Hew",
       .peak = 0.65f,
       .parts = {Single({.wave = Wave::Sine,
                         .length = 0.55f,
                         .freq = 900,
                         .freqEnd = 2300,
                         .slide = 0.45f,
                         .env = {.attack = 0.06f, .decay = 0.1f, .sustain = 0.9f, .release = 0.15f},
                         .vibratoHz = 5,
                         .vibratoSemitones = 0.25f}),
                 Single({.wave = Wave::Noise,
                         .length = 0.55f,
                         .freq = 0,
                         .gain = 0.05f,
                         .env = {.attack = 0.06f, .decay = 0.1f, .sustain = 0.9f, .release = 0.15f},
                         .highPass = 3000})}},
      {.name = "Tudumi",
       .peak = 0.85f,
       .parts =
           {Single({.wave = Wave::Sine,
                    .length = 0.35f,
                    .freq = 620,
                    .freqEnd = 330,
                    .slide = 0.05f,
                    .env = {.attack = 0.001f, .decay = 0.35f, .sustain = 0, .release = 0.05f}}),
            Single({.wave = Wave::Triangle,
                    .length = 0.15f,
                    .freq = 930,
                    .freqEnd = 500,
                    .slide = 0.05f,
                    .gain = 0.3f,
                    .env = kHit}),
            Single(
                {.wave = Wave::Noise, .length = 0.005f, .freq = 0, .gain = 0.4f, .env = kHit, .highPass = 2000})}},
      {.name = "Nyu1", .peak = 0.7f, .parts = {Single(squish)}},
      {.name = "Nyu3", .peak = 0.7f, .parts = {Single(squish, 0, 3, 0.16f)}},
      {.name = "Puyon",
       .peak = 0.75f,
       .parts = {Single({.wave = Wave::Sine,
                         .length = 0.08f,
                         .freq = 350,
                         .freqEnd = 650,
                         .env = {.attack = 0.003f, .decay = 0.05f, .sustain = 0.9f, .release = 0.01f}}),
                 Single({.wave = Wave::Sine,
                         .length = 0.22f,
                         .freq = 650,
                         .freqEnd = 450,
                         .env = {.attack = 0.005f, .decay = 0.1f, .sustain = 0.7f, .release = 0.08f},
                         .vibratoHz = 14,
                         .vibratoSemitones = 1.5f},
                        0.085f)}},
      {.name = "Scene",
       .peak = 0.7f,
       .parts = {Single({.wave = Wave::Noise,
                         .length = 0.3f,
                         .freq = 800,
                         .freqEnd = 9000,
                         .gain = 0.7f,
                         .env = {.attack = 0.25f, .decay = 0.05f, .sustain = 0.9f, .release = 0.3f}}),
                 Single({.wave = Wave::Sine,
                         .length = 0.3f,
                         .freq = 300,
                         .freqEnd = 900,
                         .gain = 0.3f,
                         .env = {.attack = 0.25f, .decay = 0.05f, .sustain = 0.9f, .release = 0.3f}})}},
      {.name = "Shrink",
       .peak = 0.6f,
       .parts = {Single({.wave = Wave::Square,
                         .length = 0.42f,
                         .freq = 1600,
                         .freqEnd = 200,
                         .gain = 0.6f,
                         .env = {.attack = 0.005f, .decay = 0.05f, .sustain = 0.8f, .release = 0.05f},
                         .duty = 0.25f,
                         .vibratoHz = 20,
                         .vibratoSemitones = 1,
                         .lowPass = 4000})}},
      {.name = "Strike",
       .peak = 0.9f,
       .parts =
           {Single(thump),
            Single({.wave = Wave::Noise, .length = 0.04f, .freq = 0, .gain = 0.8f, .env = kHit, .lowPass = 3500}),
            Single({.wave = Wave::Noise, .length = 0.01f, .freq = 0, .gain = 0.5f, .env = kHit, .highPass = 3000})}},
      {.name = "Stupid1Tin",
       .peak = 0.75f,
       .parts = {Single({.wave = Wave::Sine,
                         .length = 1.8f,
                         .freq = 1180,
                         .gain = 1,
                         .env = {.attack = 0.002f, .decay = 1.8f, .sustain = 0, .release = 0.1f},
                         .tremoloHz = 4,
                         .tremoloDepth = 0.25f}),
                 Single(Bell(1180 * 2.76f, 0.6f, 0.3f)), Single(Bell(1180 * 5.4f, 0.25f, 0.12f))}},
      {.name = "Stupid5Byowon",
       .peak = 0.75f,
       .parts = {Single({.wave = Wave::Sine,
                         .length = 0.7f,
                         .freq = 240,
                         .freqEnd = 200,
                         .env = {.attack = 0.003f, .decay = 0.7f, .sustain = 0.1f, .release = 0.1f},
                         .vibratoHz = 13,
                         .vibratoSemitones = 4}),
                 Single({.wave = Wave::Triangle,
                         .length = 0.3f,
                         .freq = 480,
                         .freqEnd = 330,
                         .gain = 0.3f,
                         .env = kHit,
                         .vibratoHz = 13,
                         .vibratoSemitones = 3})}},
      {.name = "Fafafarn",
       .peak = 0.8f,
       .parts = {Notes({.wave = Wave::Saw,
                        .freq = 440,
                        .gain = 0.4f,
                        .env = {.attack = 0.02f, .decay = 0.1f, .sustain = 0.8f, .release = 0.25f},
                        .vibratoHz = 5.5f,
                        .vibratoSemitones = 0.15f,
                        .lowPass = 3500},
                       "G4+C5+E5:0.5 G4+C5+E5:0.5 G4+C5+E5:0.5 C5+E5+G5+C6:3", 220, 0, 0.8f)}},
      {.name = "Pafupafu",
       .peak = 0.8f,
       .parts = {Single({.wave = Wave::Square,
                         .length = 0.15f,
                         .freq = 300,
                         .freqEnd = 345,
                         .slide = 0.05f,
                         .gain = 0.6f,
                         .env = {.attack = 0.01f, .decay = 0.05f, .sustain = 0.8f, .release = 0.04f},
                         .duty = 0.35f,
                         .tremoloHz = 30,
                         .tremoloDepth = 0.3f,
                         .lowPass = 2200,
                         .highPass = 250},
                        0, 2, 0.23f)}},
      {.name = "People8888",
       .peak = 0.8f,
       .parts = {Crowd(clap, {.count = 320, .t0 = 0, .t1 = 2.4f, .g0 = 0.3f, .g1 = 1, .seed = 8888}),
                 Single({.wave = Wave::Noise,
                         .length = 2.2f,
                         .freq = 0,
                         .gain = 0.25f,
                         .env = {.attack = 0.15f, .decay = 0.2f, .sustain = 0.9f, .release = 0.5f},
                         .tremoloHz = 3,
                         .tremoloDepth = 0.3f,
                         .lowPass = 2500,
                         .highPass = 400}),
                 Crowd(
                     voice,
                     {.count = 14, .t0 = 0, .t1 = 0.8f, .f0 = 230, .f1 = 620, .g0 = 0.3f, .g1 = 1, .seed = 4649})}},
  };
}

}  // namespace

// The designs are built on the first call and then kept, so the reference stays valid and later
// calls cost nothing. Initialisation of a local static is thread-safe, so two threads may make the
// first call together.
const std::vector<SoundDesign>& MusicDesigns() {
  // This is the order of the Music values, LosePower = 0 to BaseBall = 3, and not the order in
  // which the functions stand above.
  static const std::vector<SoundDesign> designs = {LosePower(), Rock(), Tea(), BaseBall()};
  return designs;
}

// Built once on first use in the same way, so the many voices and strings of the effects are not
// assembled again on later calls.
const std::vector<SoundDesign>& EffectDesigns() {
  static const std::vector<SoundDesign> designs = MakeEffects();
  return designs;
}

}  // namespace quibbo
