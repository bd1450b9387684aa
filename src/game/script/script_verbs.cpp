/*
 * Turns an action's verb string into the object that performs it, through one table from names to
 * factory functions. Several names share a factory, which receives the whole action and so can
 * still tell them apart.
 */
#include "game/script/script_verbs.h"

#include <map>

namespace quibbo::script {

std::unique_ptr<ScriptVerb> MakeVerb(const ScriptAction& action) {
  using Factory = std::unique_ptr<ScriptVerb> (*)(const ScriptAction&);
  static const std::map<std::string, Factory> factories = {
      {"wait_scene", MakeWaitScene},
      {"wait_state", MakeWaitState},
      {"wait_text", MakeWaitText},
      {"tap", MakeTap},
      {"tap_text", MakeTapText},
      {"drag", MakeDrag},
      {"type", MakeType},
      {"wait", MakeWait},
      {"quit", MakeQuit},
      {"screenshot", MakeScreenshot},
      {"answer", MakeAnswer},
      {"report", MakeReport},
      {"finish", MakePanelButton},
      {"color", MakePanelButton},
      {"pen", MakePanelButton},
      {"undo", MakePanelButton},
      {"clear", MakePanelButton},
      {"chat", MakePanelButton},
      {"giveup", MakePanelButton},
      {"like", MakePanelButton},
      {"title", MakeSceneButton},
      {"name_ok", MakeSceneButton},
      {"result", MakeSceneButton},
      {"verdict", MakeSceneButton},
  };
  // A verb without an entry, as when and repeat are, gives null, so the caller must check the
  // pointer before stepping it.
  auto it = factories.find(action.verb);
  return it == factories.end() ? nullptr : it->second(action);
}

}  // namespace quibbo::script
