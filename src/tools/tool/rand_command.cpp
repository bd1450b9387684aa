// quibbo-tool rand SEED ROLL EXPR...: draws of the shared generator, one line per EXPR.
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "game/frame/rand.h"
#include "tools/tool/tool_args.h"
#include "tools/tool/tool_command.h"

namespace quibbo {

namespace {

using Draw = std::function<std::string(Rand&)>;

// Nine significant digits are enough to tell any two floats apart, so draws that differ in a
// single bit print differently. The longest such text, like -1.17549435e-38, fits the buffer
// easily.
std::string FloatText(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
  return buffer;
}

// Keeps empty pieces, so the result has at least one element and parts[0] in ParseDraw is valid
// even for an empty text. "I:1:6" gives I, 1 and 6; "F:" gives F and an empty piece.
std::vector<std::string> SplitColons(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t colon; (colon = text.find(':', start)) != std::string::npos; start = colon + 1) {
    parts.push_back(text.substr(start, colon - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

// Turns one EXPR into its draw; all are parsed before any is drawn, so a bad
// expression prints nothing but the error.
Draw ParseDraw(const std::string& expr) {
  auto parts = SplitColons(expr);
  const std::string& name = parts[0];
  // parts also holds the name, hence the + 1: "Bool" alone is one part where two are needed, and
  // is refused before parts[1] is read.
  auto arity = [&](std::size_t args) {
    if (parts.size() != args + 1)
      throw UsageError("expression \"" + expr + "\" needs " + std::to_string(args) + " argument(s)");
  };
  if (name == "I" && parts.size() == 1) return [](Rand& r) { return std::to_string(r.i()); };
  if (name == "I") {
    arity(2);
    std::int32_t min = ParseInt32(parts[1], "MIN of " + expr);
    std::int32_t max = ParseInt32(parts[2], "MAX of " + expr);
    // The bounds are captured by value because the draw runs after ParseDraw has returned and its
    // locals are gone.
    return [=](Rand& r) { return std::to_string(r.i(min, max)); };
  }
  if (name == "F") {
    arity(2);
    float min = ParseFloat(parts[1], "MIN of " + expr);
    float max = ParseFloat(parts[2], "MAX of " + expr);
    return [=](Rand& r) { return FloatText(r.f(min, max)); };
  }
  if (name == "Bool") {
    arity(1);
    float rate = ParseFloat(parts[1], "RATE of " + expr);
    return [=](Rand& r) { return std::string(r.boolean(rate) ? "true" : "false"); };
  }
  // The names left take no arguments. The check comes before they are compared, so an unknown name
  // with an argument, such as X:1, gets the arity message, and only a bare one reaches the list of
  // expressions at the end.
  arity(0);
  if (name == "FU") return [](Rand& r) { return FloatText(r.fu()); };
  if (name == "FS") return [](Rand& r) { return FloatText(r.fs()); };
  if (name == "Sign") return [](Rand& r) { return FloatText(r.sign()); };
  if (name == "UV2") {
    return [](Rand& r) {
      // Drawn once and kept, so that both components belong to the same vector; a second call
      // would be a new draw.
      engine::Vec2 v = r.uv2();
      return FloatText(v.x) + " " + FloatText(v.y);
    };
  }
  if (name == "UV3") {
    return [](Rand& r) {
      engine::Vec3 v = r.uv3();
      return FloatText(v.x) + " " + FloatText(v.y) + " " + FloatText(v.z);
    };
  }
  throw UsageError("unknown expression \"" + expr +
                   "\" (I, I:MIN:MAX, FU, FS, F:MIN:MAX, Bool:RATE, Sign, UV2, UV3)");
}

// The seed and roll stay text here, so that RunRand converts them with ParseWord32 and ParseRoll
// rather than CLI11 with its own number rules.
struct RandArgs {
  std::string seed;
  std::string roll;
  std::vector<std::string> exprs;
};

void RunRand(const RandArgs& args) {
  std::int32_t seed = ParseWord32(args.seed, "SEED");
  std::uint8_t roll = ParseRoll(args.roll, "ROLL");
  std::vector<Draw> draws;
  for (const auto& expr : args.exprs) draws.push_back(ParseDraw(expr));
  // One generator serves all the expressions in command-line order, so each line depends on the
  // draws before it: "I FU" and "FU I" are different sequences.
  Rand rand;
  rand.SetSeed(seed, roll);
  for (const auto& draw : draws) std::cout << draw(rand) << '\n';
}

}  // namespace

void AddRandCommand(CLI::App& command) {
  // CLI11 writes to these fields and runs the callback during parse, after this function has
  // returned. The callback's copy of the pointer keeps them alive until then.
  auto args = std::make_shared<RandArgs>();
  auto* cmd = &command;
  cmd->add_option("SEED", args->seed, "signed 32-bit seed (the unsigned spelling of the same bits works too)")
      ->required();
  cmd->add_option("ROLL", args->roll, "steps to advance after seeding, 0..255")->required();
  cmd->add_option("EXPR", args->exprs, "draws in order: I, I:MIN:MAX, FU, FS, F:MIN:MAX, Bool:RATE, Sign, UV2, UV3")
      ->required();
  cmd->callback([args] { RunRand(*args); });
}

}  // namespace quibbo
