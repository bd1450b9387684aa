// Where the overlay panels go: the scene's user-interface root "Canvas", made from
// their prefab and drawn on top of what is already there. Main thread only.
#pragma once

#include <string_view>

#include "engine/object.h"

namespace quibbo {

// The scene's "Canvas", or null (with the error line "canvas == null").
engine::Object* FindCanvas();

// Instantiates `prefab` under the Canvas (or without a parent when there is none) and
// returns the component T of its root, or null when the prefab is unknown.
template <class T>
T* CreatePanel(std::string_view prefab);

engine::Object* InstantiatePanel(std::string_view prefab);

template <class T>
T* CreatePanel(std::string_view prefab) {
  engine::Object* root = InstantiatePanel(prefab);
  return root ? root->GetComponent<T>() : nullptr;
}

}  // namespace quibbo
