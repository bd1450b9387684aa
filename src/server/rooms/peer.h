// How a room reaches one connected player: it hands over encoded frames. The
// session behind it queues them in order. Send is thread-safe and never blocks.
#pragma once

#include <memory>
#include <string>

namespace server::rooms {

using Frame = std::shared_ptr<const std::string>;

class Peer {
 public:
  virtual ~Peer() = default;
  virtual void Send(Frame frame) = 0;
};

}  // namespace server::rooms
