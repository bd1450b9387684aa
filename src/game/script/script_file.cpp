#include "game/script/script_file.h"

#include <fstream>
#include <sstream>

namespace quibbo::script {

base::Result<std::vector<ScriptAction>> LoadScriptFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return base::Result<std::vector<ScriptAction>>(base::Fail("cannot read the script " + path));
  std::ostringstream text;
  text << in.rdbuf();
  auto parsed = ParseScript(text.str());
  if (!parsed)
    return base::Result<std::vector<ScriptAction>>(base::Fail("script " + path + ", " + parsed.Message()));
  return parsed;
}

}  // namespace quibbo::script
