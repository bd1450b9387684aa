// Where a program's files are when no option says: the per-user data folder and
// the files shipped with the program (found from where the program itself is,
// so a build tree, an installed copy and a moved checkout all work).
// Free functions reading the environment; call them before starting threads.
#pragma once

#include <string>
#include <string_view>

namespace base {

// $XDG_DATA_HOME/NAME, else $HOME/.local/share/NAME, else ./NAME. Not created.
std::string UserDataDir(std::string_view name);

// The folder of the running program, empty when the system cannot tell.
std::string ProgramDir();

// A shipped file such as "remote-config.json": looked for in assets/ and in
// share/quibbo/ beside the program and beside each folder above it (a build
// inside the source tree finds the tree's assets/). Empty when none exists.
std::string FindShippedFile(std::string_view name);

}  // namespace base
