/*
 * Holds the current host in one slot, made on first use and refilled with PanelFbHost when null is
 * set, so CurrentFbHost can dereference it unchecked.
 */
#include "game/storage/fb_host.h"

#include "game/services/panel_fb_host.h"

namespace quibbo {
namespace {

std::shared_ptr<FbHost>& HostSlot() {
  static std::shared_ptr<FbHost> host = std::make_shared<PanelFbHost>();
  return host;
}

}  // namespace

FbHost& CurrentFbHost() {
  return *HostSlot();
}

void SetFbHost(std::shared_ptr<FbHost> host) {
  HostSlot() = host ? std::move(host) : std::make_shared<PanelFbHost>();
}

}  // namespace quibbo
