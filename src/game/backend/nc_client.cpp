/*
 * Holds the single backend client and its registration in a World's pumps. Get creates the client
 * when there is none and then checks the registration, while Reset undoes both.
 */
#include "game/backend/nc_client.h"

#include <memory>

#include "engine/world.h"
#include "game/backend/nc_settings.h"

namespace quibbo {

namespace {

struct ClientSlot {
  std::unique_ptr<net::backend::BackendClient> client;
  engine::PumpRegistry::Registration pump;
  engine::World* pumpedBy = nullptr;
};

ClientSlot& Slot() {
  static ClientSlot slot;
  return slot;
}

void EnsurePumped(ClientSlot& slot) {
  engine::World* world = engine::World::Current();
  // Without a current World nothing is registered, and a later Get tries again.
  if (world == nullptr || (world == slot.pumpedBy && slot.pump.Active())) return;
  slot.pump = world->Pumps().Add("backend", [] {
    // Looks the client up on each pump instead of capturing it, so a dropped client is skipped and
    // never dereferenced.
    if (auto& client = Slot().client) client->Dispatch();
  });
  slot.pumpedBy = world;
}

}  // namespace

net::backend::BackendClient& NcClient::Get() {
  ClientSlot& slot = Slot();
  if (!slot.client) {
    const NcSettings& settings = CurrentNcSettings();
    net::backend::BackendConfig config;
    config.host = settings.host;
    config.port = settings.port;
    config.appId = settings.appId;
    config.timeout = settings.timeout;
    slot.client = std::make_unique<net::backend::BackendClient>(config);
  }
  EnsurePumped(slot);
  return *slot.client;
}

void NcClient::Reset() {
  ClientSlot& slot = Slot();
  slot.pump.Remove();
  slot.pumpedBy = nullptr;
  slot.client.reset();
}

}  // namespace quibbo
