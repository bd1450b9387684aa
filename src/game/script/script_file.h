// Loading a script file for `quibbo --script FILE`: read and parsed, or the
// reason it cannot run (unreadable, or the line that is malformed). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "base/status.h"
#include "game/script/script_action.h"

namespace quibbo::script {

base::Result<std::vector<ScriptAction>> LoadScriptFile(const std::string& path);

}  // namespace quibbo::script
