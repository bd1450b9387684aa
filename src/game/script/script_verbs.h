// The verbs' factories, one file per kind of verb; MakeVerb (script_verbs.cpp)
// picks one by the action's verb. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/script/script_verb.h"

namespace quibbo::script {

// Seconds a verb that looks for a button waits for it to show, when the script does not say.
constexpr double kDefaultTapTimeout = 10;
// Seconds wait_scene and wait_state wait, when the script does not say.
constexpr double kDefaultWaitTimeout = 30;

// Where the tap goes this frame, or why it cannot go yet.
using TapPointFinder = std::function<base::Result<engine::Vec2>(ScriptContext&)>;
// Waits (up to `timeout`) until `find` gives a point, then presses there and lifts in the next frame.
std::unique_ptr<ScriptVerb> MakeTapAt(TapPointFinder find, double timeout);
// Taps on the object named by `name` (evaluated every frame until it is found).
std::unique_ptr<ScriptVerb> MakeTapOn(std::function<base::Result<std::string>(ScriptContext&)> name,
                                      double timeout);
// Runs verbs one after the other.
std::unique_ptr<ScriptVerb> MakeSequence(std::vector<std::unique_ptr<ScriptVerb>> verbs);

std::unique_ptr<ScriptVerb> MakeTap(const ScriptAction& action);
std::unique_ptr<ScriptVerb> MakeTapText(const ScriptAction& action);
std::unique_ptr<ScriptVerb> MakeDrag(const ScriptAction& action);
std::unique_ptr<ScriptVerb> MakeType(const ScriptAction& action);
std::unique_ptr<ScriptVerb> MakeWait(const ScriptAction& action);
std::unique_ptr<ScriptVerb> MakeWaitScene(const ScriptAction& action);
std::unique_ptr<ScriptVerb> MakeWaitState(const ScriptAction& action);
std::unique_ptr<ScriptVerb> MakeWaitText(const ScriptAction& action);
std::unique_ptr<ScriptVerb> MakeQuit(const ScriptAction& action);
std::unique_ptr<ScriptVerb> MakeScreenshot(const ScriptAction& action);

// The play verbs, each a tap on the real button of the drawing or guessing panel.
std::unique_ptr<ScriptVerb> MakeAnswer(const ScriptAction& action);
std::unique_ptr<ScriptVerb> MakeReport(const ScriptAction& action);
// finish, color, pen, undo, clear, chat, giveup, like: a button named from the argument.
std::unique_ptr<ScriptVerb> MakePanelButton(const ScriptAction& action);
// title, name_ok, result, verdict: a button of the title, result or inspection scene.
std::unique_ptr<ScriptVerb> MakeSceneButton(const ScriptAction& action);

}  // namespace quibbo::script
