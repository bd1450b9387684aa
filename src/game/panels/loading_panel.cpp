/*
 * Makes the overlay through CreatePanel; null when that yields no panel.
 */
#include "game/panels/loading_panel.h"

#include "game/panels/panel_parent.h"

namespace quibbo {

LoadingPanel* LoadingPanel::Create() { return CreatePanel<LoadingPanel>(kPrefab); }

}  // namespace quibbo
