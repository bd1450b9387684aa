/*
 * Keeps borrowed hook pointers in the order added and ignores repeats, so no hook is listed twice.
 */
#include "engine/frame_hooks.h"

#include <algorithm>

namespace engine {

void HookList::Add(FrameHooks& hooks) {
  if (!Contains(hooks)) hooks_.push_back(&hooks);
}

void HookList::Remove(FrameHooks& hooks) { std::erase(hooks_, &hooks); }

bool HookList::Contains(const FrameHooks& hooks) const {
  return std::find(hooks_.begin(), hooks_.end(), &hooks) != hooks_.end();
}

}  // namespace engine
