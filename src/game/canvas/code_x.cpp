/*
 * Maps a named control code to its text; a value without a name, such as 1010, yields nullptr.
 */
#include "game/canvas/code_x.h"

namespace quibbo {

const char* CodeXName(CodeX code) {
  switch (code) {
    case CodeX::None: return "None";
    case CodeX::Init: return "Init";
    case CodeX::EndOL: return "EndOL";
    case CodeX::Undo: return "Undo";
    case CodeX::Clear: return "Clear";
    case CodeX::Terminate: return "Terminate";
  }
  return nullptr;
}

}  // namespace quibbo
