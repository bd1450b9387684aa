// Sharing an exported doodle. A desktop has no share sheet, so the image and a text
// file with the share text and the web address are copied into the "shared" folder
// under the data folder, and that folder is opened on the desktop (Game::Social).
// Main thread only.
#pragma once

#include <string>

namespace quibbo {

// "これなんだ？\n|ё_ё)？\n#ミルボオンライン", the text every share carries.
extern const char* const kShareText;

// The folder shares are copied into: <data-dir>/shared.
std::string SharedFolder();

}  // namespace quibbo
