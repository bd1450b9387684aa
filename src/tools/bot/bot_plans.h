// What a bot does in each part of a match, as lists of script actions (JSON
// objects in the format of docs/scripts.md), so that every touch a bot makes
// goes through the same verbs, and the same input path, as a test script's.
// Randomness comes from the bot's own generator, never from the game's shared
// one. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <span>

#include "game/canvas/draw_line_data.h"

namespace quibbo::bot {

// Whether a guesser plans its guess now: once its canvas has shown a line
// (`sinceFirstLine` seconds ago; negative while none has), or, with none
// yet, once the turn is down to its last seconds, the latest a guess comes.
bool GuessDue(double sinceFirstLine, float timeLeft);

// A guesser's turn: looks at the lines for a human-like while counted from
// the first one it saw (`sinceFirstLine` seconds ago; negative: none came),
// never into the turn's last seconds, taps the right answer with probability
// `accuracy` and a wrong one otherwise, and now and then sends a chat phrase
// afterwards.
nlohmann::json GuessPlan(std::mt19937& rng, double accuracy, double chatChance, float timeLeft,
                         double sinceFirstLine);

// A recorded drawing redrawn: each line a drag through its points, with its
// colour and pen chosen first, undo and clear lines as their buttons; the
// recorded timing is squeezed (never stretched) to last at most `seconds`.
// Empty when the drawing holds no stroke to draw.
nlohmann::json ReplayPlan(const Drawing& drawing, float seconds);

// A simple recognisable picture (a face, a house, a sun, a flower) drawn in
// about `seconds`, for a theme nobody has drawn before.
nlohmann::json ScribblePlan(std::mt19937& rng, float seconds);

// At the result: a while to look at it, maybe a closing phrase, then the
// retry or quit button.
nlohmann::json ResultPlan(std::mt19937& rng, double chatChance, bool retry);

// A number in [low, high) from the bot's generator.
double Uniform(std::mt19937& rng, double low, double high);

}  // namespace quibbo::bot
