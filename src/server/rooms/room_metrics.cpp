#include "server/rooms/room_metrics.h"

namespace server::rooms {
namespace {

void Line(std::string& out, const char* name, const char* type, std::uint64_t value) {
  out += "# TYPE quibbo_rooms_";
  out += name;
  out += ' ';
  out += type;
  out += "\nquibbo_rooms_";
  out += name;
  out += ' ';
  out += std::to_string(value);
  out += '\n';
}

void Gauge(std::string& out, const char* name, std::int64_t value) {
  Line(out, name, "gauge", value < 0 ? 0 : static_cast<std::uint64_t>(value));
}

}  // namespace

void RoomMetrics::CountDisconnect(net::rooms::DisconnectCause cause) {
  auto i = static_cast<std::size_t>(cause);
  if (i < disconnects.size()) disconnects[i].fetch_add(1, std::memory_order_relaxed);
}

std::string RoomMetrics::RenderText() const {
  std::string out;
  Gauge(out, "connections", connections.load());
  Line(out, "connections_total", "counter", connectionsTotal.load());
  Gauge(out, "players_online", playersOnline.load());
  Gauge(out, "rooms", rooms.load());
  Line(out, "rooms_created_total", "counter", roomsCreatedTotal.load());
  Line(out, "messages_in_total", "counter", messagesIn.load());
  Line(out, "messages_out_total", "counter", messagesOut.load());
  Line(out, "bytes_in_total", "counter", bytesIn.load());
  Line(out, "bytes_out_total", "counter", bytesOut.load());
  Line(out, "refused_writes_total", "counter", refusedWrites.load());
  Line(out, "bad_messages_total", "counter", badMessages.load());
  out += "# TYPE quibbo_rooms_disconnects_total counter\n";
  for (std::size_t i = 1; i < disconnects.size(); ++i) {
    auto cause = static_cast<net::rooms::DisconnectCause>(i);
    if (!net::rooms::IsServerCause(static_cast<std::uint16_t>(i)) &&
        cause != net::rooms::DisconnectCause::ConnectionLost) {
      continue;
    }
    out += "quibbo_rooms_disconnects_total{cause=\"";
    out += net::rooms::DisconnectCauseName(cause);
    out += "\"} " + std::to_string(disconnects[i].load()) + "\n";
  }
  return out;
}

}  // namespace server::rooms
