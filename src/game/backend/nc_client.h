// The game's one backend client, made on first use from the backend settings.
// Its completions run in the frame's pumps of the current World (registered on
// first use and again whenever another World has become the current one), so
// every backend callback runs on the main thread before Start and Update.
// Main thread only.
#pragma once

#include "net/backend/backend_client.h"

namespace quibbo {

class NcClient {
 public:
  NcClient() = delete;

  // The client; makes sure the current World pumps it.
  static net::backend::BackendClient& Get();
  // Drops the client and its undelivered completions, so the next Get makes a
  // new one from the current settings (tests).
  static void Reset();
};

}  // namespace quibbo
