/*
 * Holds one shared host in a function-local static and builds the default on first use, so
 * clearing it yields a fresh PanelNcHost.
 */
#include "game/backend/nc_panels.h"

#include <utility>

#include "game/backend/panel_nc_host.h"

namespace quibbo {

namespace {

std::shared_ptr<NcPanels>& Slot() {
  static std::shared_ptr<NcPanels> host;
  return host;
}

}  // namespace

NcPanels& CurrentNcPanels() {
  auto& host = Slot();
  if (!host) host = std::make_shared<PanelNcHost>();
  return *host;
}

void SetNcPanels(std::shared_ptr<NcPanels> host) { Slot() = std::move(host); }

}  // namespace quibbo
