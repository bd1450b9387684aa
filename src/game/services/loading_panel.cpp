/*
 * Makes the waiting overlay from its layout through the shared panel helper.
 */
#include "game/services/loading_panel.h"

#include "game/services/panel_parent.h"

namespace quibbo {

LoadingPanel* LoadingPanel::Create() { return CreatePanel<LoadingPanel>(kPrefab); }

}  // namespace quibbo
