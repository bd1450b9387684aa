// One WebSocket connection of the room service: its state machine (hello,
// lobby, in a room, closing), its limits (size, rate, malformed messages,
// silence) and its output queue with one write outstanding: a frame sent on
// the session's own thread is written at once when the socket takes it; what
// queued up while a write was out leaves in the next one, several frames in one
// call. Everything but Send runs on the session's strand; Send may be called
// from any thread (rooms broadcast from the thread of whoever changed them).
// With one I/O thread (RoomSettings::ioThreads) all of it runs on that thread.
// On the service's own threads a player moves to its room's thread once it is
// in (MovedHome), so that the room's broadcasts rarely cross threads.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "net/rooms/messages.h"
#include "server/http/router.h"
#include "server/rooms/peer.h"
#include "server/rooms/rate_limiter.h"
#include "server/rooms/service_core.h"
#include "server/rooms/session_stream.h"

namespace server::rooms {

class Session : public Peer, public std::enable_shared_from_this<Session> {
 public:
  using OwnStrand = boost::asio::strand<boost::asio::io_context::executor_type>;

  // The socket must already run on a strand of its own, or on an I/O context
  // that one thread runs: core->threads[thread] when the service has threads.
  Session(boost::asio::ip::tcp::socket socket, std::shared_ptr<ServiceCore> core, std::size_t thread);
  ~Session() override;

  void Start(http::Request upgrade);
  void Send(Frame frame) override;
  // Asks the session to close with a cause (any thread).
  void Shutdown(net::rooms::DisconnectCause cause);

 private:
  enum class State { Handshake, AwaitingHello, Lobby, InRoom, Closing, Finished };
  using Clock = std::chrono::steady_clock;

  void OnAccept(boost::beast::error_code ec);
  void ReadMore();
  void OnRead(boost::beast::error_code ec);
  bool AnnouncesTooMuch() const;
  void Handle(std::string_view bytes);
  void Refuse(std::uint8_t request, net::rooms::ErrorCode code, std::string detail);
  void RefuseLater(std::uint8_t request, std::string detail);
  void Strike(std::uint8_t request, net::rooms::ErrorCode code, std::string detail);

  void On(const net::rooms::Hello& m);
  void On(const net::rooms::JoinRandom& m);
  void On(const net::rooms::CreateRoom& m);
  void On(const net::rooms::JoinRoom& m);
  void On(const net::rooms::LeaveRoom& m);
  // The two property writes hand their changes over to the room.
  void On(net::rooms::SetRoomProps& m);
  void On(const net::rooms::SetRoomOpen& m);
  void On(net::rooms::SetPlayerProps& m);
  void On(const net::rooms::Ping& m);
  void On(const net::rooms::SetNickName& m);
  template <class ServerMessage>
  void On(const ServerMessage&);  // a server message sent by a client

  bool RequireLobby(net::rooms::MessageType request);
  bool RequireRoom(net::rooms::MessageType request);
  bool Admit(net::rooms::MessageType request);
  void Place(net::rooms::MessageType request, const Lobby::Placement& placement);
  void SetQueueLimit(std::size_t bytes);
  void Write(net::rooms::MessageType request, net::rooms::ErrorCode result);
  void LeaveRoom();
  void SendMessage(const net::rooms::Message& message);

  bool MovedHome();
  void ResumeHere();
  bool OnOwnThread() const;
  bool StillHere();
  void WriteNext();
  void WriteQueued();
  void SyncQueuedTotal();
  void GatherQueued();
  bool WriteGathered();
  void TakeWritten();
  void OnWrite(boost::beast::error_code ec);
  void Close(net::rooms::DisconnectCause cause, std::string text);
  void CloseSocket();
  void Depart(net::rooms::DisconnectCause cause);
  void Finish(net::rooms::DisconnectCause cause);

  void ArmTimer();
  void OnTimer(boost::beast::error_code ec);
  void CheckPlayersOnline();

  boost::beast::websocket::stream<SessionStream> ws_;
  std::shared_ptr<ServiceCore> core_;
  boost::asio::steady_timer timer_;
  // Where the session runs with several I/O threads: a strand of its own, or
  // an I/O context that one thread runs. Send writes at once only from there.
  // ownIo_ changes (MovedHome) on the session's thread under the queue lock:
  // other threads read it under that lock only.
  std::optional<OwnStrand> strand_;
  std::optional<boost::asio::io_context::executor_type> ownIo_;
  std::size_t thread_;  // the number of ownIo_ in core_->threads
  boost::beast::flat_buffer buffer_;
  RateLimiter limiter_;
  State state_ = State::Handshake;
  net::rooms::DisconnectCause closeCause_ = net::rooms::DisconnectCause::None;
  int strikes_ = 0;
  bool counted_ = false;   // counted in playersOnline
  bool departed_ = false;  // counted, out of its room and of playersOnline
  std::string version_;
  std::string nickName_;
  std::chrono::milliseconds timeout_;
  Clock::time_point lastReceived_;
  Clock::time_point nextOnlineCheck_;
  std::uint32_t onlineSent_ = 0;
  std::shared_ptr<Room> room_;
  std::int32_t actor_ = 0;

  // The output queue, shared with Send callers on other threads (if any).
  std::unique_lock<std::mutex> LockQueue();
  std::mutex queueMutex_;
  std::deque<Frame> queue_;
  std::size_t queuedBytes_ = 0;
  // What the service's total of queued output (core_->gate) counts for this
  // session: brought up to queuedBytes_ once a send or write is done, so that
  // a frame that leaves at once never touches the total, shared by all threads.
  std::size_t countedBytes_ = 0;
  bool writing_ = false;
  bool closeAfterDrain_ = false;
  // The write outstanding: the first inFlight_ frames of queue_, behind their
  // frame headers.
  std::size_t inFlight_ = 0;
  std::vector<unsigned char> headers_;
  std::vector<boost::asio::const_buffer> gather_;
  bool queueShut_ = false;
  // A connection outside a room is sent only short replies: it may hold
  // little output. Raised when it asks to join (the state is sent then).
  std::size_t queueLimit_;
};

}  // namespace server::rooms
