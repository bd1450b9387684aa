/*
 * Turns script text into checked ScriptAction trees. ParseScript cuts the text into lines, parses
 * the ones it keeps as JSON and hands them to ParseAction, which finds the verb key, looks up its
 * row in the rule table, checks the argument, then the other keys, and calls itself for the
 * actions in "do". The checks share one convention: an empty string means good, anything else is
 * the reason. The first failure ends the whole parse, so a caller gets either the complete list or
 * one message.
 */
#include "game/script/script_action.h"

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

namespace quibbo::script {
namespace {

using nlohmann::json;

// Empty when `arg` suits the verb, else what is wrong with it.
using ArgCheck = std::function<std::string(const json& arg)>;

// A row of the rule table. `options` lists the keys allowed beside the verb; "do" is not listed
// there, because hasBody both allows and requires it.
struct VerbRule {
  ArgCheck arg;
  std::vector<std::string> options;
  bool hasBody = false;
};

std::string IsString(const json& a) { return a.is_string() ? "" : "wants a string"; }
std::string IsFileName(const json& a) {
  return a.is_string() && !a.get<std::string>().empty() ? "" : "wants a file name";
}
// Compares JSON values, so the boolean true passes while 1 and "true" do not.
std::string IsTrue(const json& a) { return a == true ? "" : "wants true"; }
std::string IsSeconds(const json& a) {
  return a.is_number() && a.get<double>() >= 0 ? "" : "wants seconds (0 or more)";
}

// Both ends count: IntIn(0, 12) takes 0 and 12 but refuses 13, and also 3.0, which JSON parsing
// stores as a float. The bounds are captured by value because the check outlives this call.
ArgCheck IntIn(int low, int high) {
  return [low, high](const json& a) -> std::string {
    if (a.is_number_integer() && a.get<int>() >= low && a.get<int>() <= high) return "";
    return "wants a whole number from " + std::to_string(low) + " to " + std::to_string(high);
  };
}

std::string IsState(const json& a) {
  const auto& names = PlayStateNames();
  if (a.is_string() && std::find(names.begin(), names.end(), a.get<std::string>()) != names.end()) return "";
  return "wants a play state (matching, ready, quiz_alone, draw, quiz, next_turn)";
}

std::string IsStateOrStates(const json& a) {
  if (!a.is_array()) return IsState(a);
  if (a.empty()) return "wants at least one play state";
  for (const json& s : a) {
    if (std::string bad = IsState(s); !bad.empty()) return bad;
  }
  return "";
}

// A string among `allowed`.
ArgCheck OneOf(std::vector<std::string> allowed) {
  return [allowed](const json& a) -> std::string {
    if (a.is_string() && std::find(allowed.begin(), allowed.end(), a.get<std::string>()) != allowed.end())
      return "";
    std::string list;
    for (const auto& s : allowed) list += (list.empty() ? "" : ", ") + s;
    return "wants one of " + list;
  };
}

std::string IsAnswer(const json& a) {
  return a == "correct" || a == "wrong" ? "" : "wants \"correct\" or \"wrong\"";
}

std::string IsPath(const json& a) {
  if (!a.is_array() || a.empty()) return "wants a list of [x, y] canvas rates";
  // A point passes with exactly two numbers, ends included: [0, 1] is good, [0.5, 1.2] and [0.5]
  // are not. The message shows the first bad point, since a path can be long.
  for (const json& p : a) {
    bool ok = p.is_array() && p.size() == 2 && std::all_of(p.begin(), p.end(), [](const json& v) {
                return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1;
              });
    if (!ok) return "wants points [x, y] with x and y from 0 to 1, got " + p.dump();
  }
  return "";
}

// Built on the first call and kept until the program ends, so the reference ParseAction holds to a
// row stays valid through its nested calls.
const std::map<std::string, VerbRule>& Rules() {
  static const std::map<std::string, VerbRule> rules = {
      {"wait_scene", {IsString, {"timeout"}}},
      {"wait_state", {IsStateOrStates, {"timeout"}}},
      {"wait_text", {IsString, {"timeout"}}},
      {"when", {IsState, {}, true}},
      {"repeat", {IntIn(0, 100000), {"until_scene"}, true}},
      {"tap", {IsString, {"timeout"}}},
      {"tap_text", {IsString, {"timeout"}}},
      {"drag", {IsPath, {"seconds", "on", "timeout"}}},
      {"type", {IsString, {}}},
      {"wait", {IsSeconds, {}}},
      {"quit", {IsTrue, {}}},
      {"screenshot", {IsFileName, {}}},
      {"answer", {IsAnswer, {"timeout"}}},
      {"finish", {IsTrue, {"timeout"}}},
      {"color", {IntIn(0, 12), {"timeout"}}},
      {"pen", {IsTrue, {"timeout"}}},
      {"undo", {IsTrue, {"timeout"}}},
      {"clear", {IsTrue, {"timeout"}}},
      {"chat", {IntIn(0, 9), {"timeout"}}},
      {"giveup", {IsTrue, {"timeout"}}},
      {"like", {IsTrue, {"timeout"}}},
      {"report", {IntIn(0, 2), {"timeout"}}},
      {"title", {OneOf({"online", "draw", "quiz", "name", "inspect"}), {"timeout"}}},
      {"name_ok", {IsTrue, {"timeout"}}},
      {"result", {OneOf({"retry", "quit"}), {"timeout"}}},
      {"verdict", {OneOf({"accept", "like", "reject", "skip"}), {"timeout"}}},
  };
  return rules;
}

std::string CheckOptions(const std::string& verb, const VerbRule& rule, const json& object) {
  for (const auto& [key, value] : object.items()) {
    // The verb's own key was checked before this. A "do" on a verb without a body falls through
    // and is reported like other unlisted keys: tap takes no "do".
    if (key == verb || (key == "do" && rule.hasBody)) continue;
    if (std::find(rule.options.begin(), rule.options.end(), key) == rule.options.end()) {
      return verb + " takes no \"" + key + "\"";
    }
    if (key == "on" && !value.is_string()) return "\"on\" wants an object name";
    if (key == "until_scene" && !value.is_string()) return "\"until_scene\" wants a scene name";
    bool named = key == "on" || key == "until_scene";
    if (!named && IsSeconds(value) != "") return "\"" + key + "\" wants seconds (0 or more)";
  }
  // An empty "do" list passes. The contains test must come first, since reading a missing key of a
  // const json object is undefined.
  if (rule.hasBody && !(object.contains("do") && object["do"].is_array())) return verb + " wants \"do\": [actions]";
  return "";
}

// Keys that are no verb are passed over here and left for CheckOptions to judge. A second verb is
// an error, as nothing would tell which one is meant.
base::Result<std::string> FindVerb(const json& object) {
  std::string found;
  for (const auto& [key, value] : object.items()) {
    if (!Rules().count(key)) continue;
    if (!found.empty()) return base::Result<std::string>(base::Fail("two verbs: " + found + " and " + key));
    found = key;
  }
  if (found.empty()) return base::Result<std::string>(base::Fail("no known verb in " + object.dump()));
  return base::Result<std::string>(found);
}

// Also strips the \r that Windows line ends leave after getline. For two spaces, {} and a \r, the
// first kept index is 2 and the last is 3, so the length is 3 - 2 + 1 = 2.
std::string Trimmed(const std::string& s) {
  auto first = s.find_first_not_of(" \t\r");
  return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

const std::vector<std::string>& PlayStateNames() {
  static const std::vector<std::string> names = {"matching", "ready", "quiz_alone", "draw", "quiz", "next_turn"};
  return names;
}

std::string ScriptAction::Describe() const {
  return "line " + std::to_string(line) + " " + verb + " " + arg.dump();
}

// For a parsed action the value is a number, because CheckOptions refused anything else. Null
// options, as in a default-built action, contain no key and give the fallback.
double ScriptAction::Timeout(double fallback) const {
  return options.contains("timeout") ? options["timeout"].get<double>() : fallback;
}

bool UsesVerb(const std::vector<ScriptAction>& actions, const std::string& verb) {
  return std::any_of(actions.begin(), actions.end(),
                     [&](const ScriptAction& a) { return a.verb == verb || UsesVerb(a.body, verb); });
}

base::Result<ScriptAction> ParseAction(const json& object, int line) {
  using R = base::Result<ScriptAction>;
  auto fail = [line](const std::string& why) { return R(base::Fail("line " + std::to_string(line) + ": " + why)); };
  if (!object.is_object()) return fail("an action is a JSON object, got " + object.dump());
  auto verb = FindVerb(object);
  if (!verb) return fail(verb.Message());
  const VerbRule& rule = Rules().at(verb.Value());
  if (std::string bad = rule.arg(object[verb.Value()]); !bad.empty()) return fail(verb.Value() + " " + bad);
  if (std::string bad = CheckOptions(verb.Value(), rule, object); !bad.empty()) return fail(bad);
  ScriptAction action{line, verb.Value(), object[verb.Value()], json::object(), {}};
  for (const auto& [key, value] : object.items()) {
    if (key != verb.Value() && key != "do") action.options[key] = value;
  }
  if (rule.hasBody) {
    for (const json& nested : object["do"]) {
      // A nested failure already names the line, so it is returned unchanged rather than passed
      // through `fail`, which would add the line again.
      auto parsed = ParseAction(nested, line);
      if (!parsed) return parsed;
      action.body.push_back(std::move(parsed).Value());
    }
  }
  return R(std::move(action));
}

base::Result<std::vector<ScriptAction>> ParseScript(const std::string& text) {
  using R = base::Result<std::vector<ScriptAction>>;
  std::vector<ScriptAction> actions;
  std::istringstream in(text);
  std::string raw;
  // The count also rises for skipped lines, so a message gives the line number an editor shows.
  for (int line = 1; std::getline(in, raw); ++line) {
    std::string s = Trimmed(raw);
    if (s.empty() || s[0] == '#') continue;
    json object = json::parse(s, nullptr, false);
    if (object.is_discarded()) return R(base::Fail("line " + std::to_string(line) + ": not JSON: " + s));
    auto action = ParseAction(object, line);
    if (!action) return R(base::Fail(action.Message()));
    actions.push_back(std::move(action).Value());
  }
  return R(std::move(actions));
}

}  // namespace quibbo::script
