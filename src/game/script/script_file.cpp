#include "game/script/script_file.h"

#include <fstream>
#include <sstream>

namespace quibbo::script {

engine::Result<std::vector<ScriptAction>> LoadScriptFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return engine::Result<std::vector<ScriptAction>>::Fail("cannot read the script " + path);
  std::ostringstream text;
  text << in.rdbuf();
  auto parsed = ParseScript(text.str());
  if (!parsed) return engine::Result<std::vector<ScriptAction>>::Fail("script " + path + ", " + parsed.Error());
  return parsed;
}

}  // namespace quibbo::script
