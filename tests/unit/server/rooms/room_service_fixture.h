// The room service on an in-process loopback listener, for tests that drive
// it with real clients over real sockets.
#pragma once

#include <memory>

#include "server/http/router.h"
#include "server/rooms/room_metrics.h"
#include "server/rooms/room_service.h"
#include "support/router_listener.h"

namespace server::rooms {

class LoopbackRoomServer {
 public:
  explicit LoopbackRoomServer(const RoomSettings& settings = RoomSettings())
      : service_(Register(router_, settings)), listener_(router_) {}

  std::uint16_t Port() const { return listener_.Port(); }
  const RoomMetrics& Metrics() const { return service_->Metrics(); }
  RoomService& Service() { return *service_; }
  // The context the service's sessions and load probe run on.
  boost::asio::io_context& Context() { return listener_.Context(); }

 private:
  http::Router router_;
  std::shared_ptr<RoomService> service_;
  quibbo::testing::RouterListener listener_;
};

}  // namespace server::rooms
