#include "server/rooms/session.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>
#include <limits>
#include <random>

#include "net/rooms/codec.h"

namespace server::rooms {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using net::rooms::DisconnectCause;
using net::rooms::ErrorCode;
using net::rooms::MessageType;

namespace {

constexpr auto kCloseGrace = std::chrono::seconds(2);
constexpr std::size_t kKeptBufferBytes = 16 * 1024;
// Frames per write: a header and a payload each, within the 64 buffers that
// one sendmsg takes.
constexpr std::size_t kMaxGather = 32;
constexpr std::size_t kMaxHeader = 10;

// An unmasked, final, binary WebSocket frame header (RFC 6455 5.2), as the
// WebSocket layer itself writes them for a server.
std::size_t FrameHeader(std::size_t size, unsigned char* out) {
  out[0] = 0x82;
  if (size < 126) {
    out[1] = static_cast<unsigned char>(size);
    return 2;
  }
  if (size <= 0xffff) {
    out[1] = 126;
    out[2] = static_cast<unsigned char>(size >> 8);
    out[3] = static_cast<unsigned char>(size);
    return 4;
  }
  out[1] = 127;
  for (int i = 0; i < 8; ++i) out[2 + i] = static_cast<unsigned char>(std::uint64_t{size} >> (56 - 8 * i));
  return 10;
}

// Spreads the first players-online checks of sessions over the interval, so that they don't all
// fall together. The address serves as seed, and the result lies in [0, intervalMs): with 3000 ms,
// a first draw of 48271 gives 271 ms. An interval of zero is caught before the modulo.
std::chrono::milliseconds RandomPhase(std::uint32_t intervalMs, const void* seed) {
  std::minstd_rand rng(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(seed) >> 4));
  return std::chrono::milliseconds(intervalMs == 0 ? 0 : rng() % intervalMs);
}

std::uint8_t TypeByte(MessageType type) { return static_cast<std::uint8_t>(type); }

// Drops the first `bytes` of a gathered write (a short write took them).
void DropWritten(std::vector<boost::asio::const_buffer>& buffers, std::size_t bytes) {
  auto first = buffers.begin();
  while (first != buffers.end() && bytes >= first->size()) bytes -= (first++)->size();
  buffers.erase(buffers.begin(), first);
  if (!buffers.empty()) buffers.front() += bytes;
}

template <class Executor>
std::optional<Executor> Target(const boost::asio::any_io_executor& executor) {
  if (const auto* target = executor.target<Executor>()) return *target;
  return std::nullopt;
}

}  // namespace

Session::Session(boost::asio::ip::tcp::socket socket, std::shared_ptr<ServiceCore> core, std::size_t thread)
    : ws_(std::move(socket)),
      core_(std::move(core)),
      timer_(ws_.get_executor()),
      strand_(Target<OwnStrand>(ws_.get_executor())),
      ownIo_(Target<boost::asio::io_context::executor_type>(ws_.get_executor())),
      thread_(thread),
      limiter_(core_->settings.opsPerSecond, core_->settings.opsBurst),
      timeout_(core_->settings.helloTimeoutMs),
      queueLimit_(core_->settings.maxLobbyQueuedBytes) {
  core_->metrics.connections.Add(1);
  core_->metrics.connectionsTotal.Add(1);
}

// Frames still queued at the end were never written: off the service's total.
Session::~Session() { core_->gate.AddQueued(-static_cast<std::int64_t>(countedBytes_)); }

void Session::Start(http::Request upgrade) {
  core_->Track(this, weak_from_this());
  websocket::stream_base::timeout opt{};
  opt.handshake_timeout = std::chrono::seconds(10);
  opt.idle_timeout = websocket::stream_base::none();  // silence is judged by our own timer
  opt.keep_alive_pings = false;
  ws_.set_option(opt);
  // Our own read loop enforces the message size, so that an oversized message
  // is told Disconnect(MessageTooLarge) before the close; the library's own
  // limit would close without it.
  ws_.read_message_max(0);
  ws_.binary(true);
  // Frames are written straight from Send when the socket takes them; a full
  // socket must answer "would block" there, never stall the thread.
  beast::error_code ignored;
  beast::get_lowest_layer(ws_).socket().non_blocking(true, ignored);
  lastReceived_ = Clock::now();
  nextOnlineCheck_ = lastReceived_ + RandomPhase(core_->settings.playersOnlineIntervalMs, this);
  ArmTimer();
  ws_.async_accept(upgrade, boost::asio::bind_executor(ws_.get_executor(),
                                                       [self = shared_from_this()](beast::error_code ec) {
                                                         self->OnAccept(ec);
                                                       }));
}

void Session::OnAccept(beast::error_code ec) {
  if (ec) return Finish(DisconnectCause::ConnectionLost);
  if (state_ == State::Handshake) state_ = State::AwaitingHello;
  ReadMore();
}

// ---- reading ----

void Session::ReadMore() {
  if (state_ == State::Finished) return;
  // Never more than one byte past the limit, so an oversized message costs
  // at most the limit in memory before it is refused.
  std::size_t room = core_->settings.maxMessageBytes + 1 -
                     std::min(buffer_.size(), core_->settings.maxMessageBytes);
  ws_.async_read_some(buffer_, room,
                      [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
}

void Session::OnRead(beast::error_code ec) {
  if (state_ == State::Finished) return;
  if (ec) {
    if (state_ == State::Closing) return Finish(closeCause_);
    return Finish(ec == websocket::error::closed ? DisconnectCause::ClientDisconnect
                                                 : DisconnectCause::ConnectionLost);
  }
  lastReceived_ = Clock::now();
  if (state_ == State::Closing) {
    buffer_.clear();
  } else if (buffer_.size() > core_->settings.maxMessageBytes || AnnouncesTooMuch()) {
    buffer_.clear();
    Close(DisconnectCause::MessageTooLarge,
          "messages are limited to " + std::to_string(core_->settings.maxMessageBytes) + " bytes");
  } else if (ws_.is_message_done()) {
    auto data = buffer_.data();
    std::string_view bytes(static_cast<const char*>(data.data()), data.size());
    if (ws_.got_binary()) {
      Handle(bytes);
    } else {
      Strike(0, ErrorCode::BadMessage, "text frames are not part of the protocol");
    }
    buffer_.clear();
    if (buffer_.capacity() > kKeptBufferBytes) buffer_.shrink_to_fit();
  }
  if (MovedHome()) return;  // reading goes on there
  ReadMore();
}

// A frame's header tells its length: one that announces more than the limit
// is refused at once, before its bytes are waited for.
bool Session::AnnouncesTooMuch() const {
  if (ws_.is_message_done()) return false;
  // With a hint of 1 the answer is what is left of the current frame: a larger
  // hint comes back unchanged between the fragments of one message, which
  // would refuse every fragmented message.
  std::size_t rest = ws_.read_size_hint(1);
  return rest > core_->settings.maxMessageBytes - buffer_.size();
}

void Session::Handle(std::string_view bytes) {
  core_->metrics.messagesIn.Add(1);
  core_->metrics.bytesIn.Add(bytes.size());
  if (!limiter_.Take()) {
    return Close(DisconnectCause::RateLimitExceeded, "too many messages per second");
  }
  net::rooms::DecodeResult decoded = net::rooms::Decode(bytes, core_->wire);
  if (!decoded.Ok()) return Strike(decoded.type, decoded.error, decoded.detail);
  if (state_ == State::AwaitingHello && decoded.type != TypeByte(MessageType::Hello)) {
    return Strike(decoded.type, ErrorCode::HelloRequired, "the first message must be Hello");
  }
  std::visit([this](auto& m) { On(m); }, *decoded.message);
}

void Session::Refuse(std::uint8_t request, ErrorCode code, std::string detail) {
  SendMessage(net::rooms::Error{request, code, std::move(detail)});
}

// ServerBusy after LoadGate::RefusalDelay; dropped if the session has left the
// lobby by then.
void Session::RefuseLater(std::uint8_t request, std::string detail) {
  auto timer = std::make_shared<boost::asio::steady_timer>(ws_.get_executor());
  timer->expires_after(LoadGate::RefusalDelay());
  timer->async_wait(
      [timer, weak = weak_from_this(), request, detail = std::move(detail)](boost::system::error_code ec) mutable {
        auto self = weak.lock();
        if (ec || !self || self->state_ != State::Lobby) return;
        self->Refuse(request, ErrorCode::ServerBusy, std::move(detail));
      });
}

void Session::Strike(std::uint8_t request, ErrorCode code, std::string detail) {
  core_->metrics.badMessages.Add(1);
  // The error is queued before Close shuts the queue, so the client still receives it ahead of the
  // Disconnect. With maxBadMessages at 5, the fifth strike closes the connection.
  Refuse(request, code, std::move(detail));
  if (++strikes_ >= core_->settings.maxBadMessages) {
    Close(DisconnectCause::ProtocolViolation, "too many malformed messages");
  }
}

// ---- requests ----

void Session::On(const net::rooms::Hello& m) {
  if (state_ != State::AwaitingHello) {
    return Strike(TypeByte(MessageType::Hello), ErrorCode::HelloRequired, "Hello was already sent");
  }
  if (m.protocolVersion != net::rooms::kProtocolVersion) {
    return Close(DisconnectCause::UnsupportedProtocol,
                 "protocol version " + std::to_string(net::rooms::kProtocolVersion) + " is spoken here");
  }
  const RoomSettings& s = core_->settings;
  version_ = m.appVersion + '\n' + m.gameVersion;
  nickName_ = m.nickName;
  timeout_ = std::chrono::milliseconds(
      std::clamp(m.disconnectTimeoutMs, s.minDisconnectTimeoutMs, s.maxDisconnectTimeoutMs));
  state_ = State::Lobby;
  counted_ = true;
  onlineSent_ = static_cast<std::uint32_t>(core_->metrics.playersOnline.Add(1));
  SendMessage(net::rooms::Welcome{net::rooms::kProtocolVersion, core_->clock.Now(), onlineSent_,
                                  static_cast<std::uint32_t>(timeout_.count()), s.pingIntervalMs});
  ArmTimer();  // the client's own time-out and the players-online checks start now
}

void Session::On(const net::rooms::JoinRandom&) {
  if (!RequireLobby(MessageType::JoinRandom) || !Admit(MessageType::JoinRandom)) return;
  SetQueueLimit(core_->settings.maxQueuedBytes);
  Place(MessageType::JoinRandom, core_->lobby.JoinRandom(version_, shared_from_this(), nickName_));
}

void Session::On(const net::rooms::CreateRoom& m) {
  if (!RequireLobby(MessageType::CreateRoom) || !Admit(MessageType::CreateRoom)) return;
  SetQueueLimit(core_->settings.maxQueuedBytes);
  Place(MessageType::CreateRoom, core_->lobby.Create(version_, m, shared_from_this(), nickName_, thread_));
}

void Session::On(const net::rooms::JoinRoom& m) {
  if (!RequireLobby(MessageType::JoinRoom) || !Admit(MessageType::JoinRoom)) return;
  SetQueueLimit(core_->settings.maxQueuedBytes);
  Place(MessageType::JoinRoom, core_->lobby.JoinByName(version_, m.name, shared_from_this(), nickName_));
}

void Session::On(const net::rooms::LeaveRoom&) {
  if (!RequireRoom(MessageType::LeaveRoom)) return;
  LeaveRoom();
  SendMessage(net::rooms::Left{});
}

void Session::On(net::rooms::SetRoomProps& m) {
  if (!RequireRoom(MessageType::SetRoomProps)) return;
  Write(MessageType::SetRoomProps, room_->SetRoomProps(actor_, std::move(m.changes)));
}

void Session::On(const net::rooms::SetRoomOpen& m) {
  if (!RequireRoom(MessageType::SetRoomOpen)) return;
  Write(MessageType::SetRoomOpen, room_->SetOpen(actor_, m.open));
}

void Session::On(net::rooms::SetPlayerProps& m) {
  if (!RequireRoom(MessageType::SetPlayerProps)) return;
  Write(MessageType::SetPlayerProps, room_->SetPlayerProps(actor_, m.actor, std::move(m.changes)));
}

void Session::On(const net::rooms::Ping& m) { SendMessage(net::rooms::Pong{m.clientTime, core_->clock.Now()}); }

void Session::On(const net::rooms::SetNickName& m) {
  nickName_ = m.nickName;
  // Outside a room the name is only stored; the next join or create passes it on.
  if (room_) room_->SetNickName(actor_, nickName_);
}

// The message is default-constructed only to learn its type for the error reply; its received
// content is ignored.
template <class ServerMessage>
void Session::On(const ServerMessage&) {
  Strike(TypeByte(net::rooms::TypeOf(ServerMessage{})), ErrorCode::BadMessage, "a server message");
}

bool Session::RequireLobby(MessageType request) {
  if (state_ == State::Lobby) return true;
  if (state_ == State::InRoom) Refuse(TypeByte(request), ErrorCode::AlreadyInRoom, "leave the room first");
  return false;
}

bool Session::RequireRoom(MessageType request) {
  if (state_ == State::InRoom) return true;
  if (state_ == State::Lobby) Refuse(TypeByte(request), ErrorCode::NotInRoom, "join a room first");
  return false;
}

// A newcomer to a room takes a seat, unless the server sheds load now: the
// players already in rooms keep their pace (LoadGate). Every such refusal is
// held: the game asks again as soon as its answer arrives (a failed join
// creates a room, a failed create joins the next), so an answer at once would
// have it ask faster than the connection's message rate allows and be dropped.
bool Session::Admit(MessageType request) {
  const char* busy = core_->gate.Busy();
  if (!busy) busy = core_->gate.Saturated();
  if (!busy && !core_->gate.TakeJoinTurn()) busy = "joins come faster than the server takes them; try again later";
  if (!busy && !core_->gate.TakeSeat()) busy = "every seat of the server is taken; try again later";
  if (!busy) return true;
  core_->metrics.busyRefusals.Add(1);
  RefuseLater(TypeByte(request), busy);
  return false;
}

void Session::SetQueueLimit(std::size_t bytes) {
  std::lock_guard lock(queueMutex_);
  queueLimit_ = bytes;
}

void Session::Place(MessageType request, const Lobby::Placement& placement) {
  if (placement.error != ErrorCode::Ok) {
    core_->gate.ReleaseSeat();
    SetQueueLimit(core_->settings.maxLobbyQueuedBytes);
    return Refuse(TypeByte(request), placement.error, net::rooms::ErrorCodeName(placement.error));
  }
  room_ = placement.room;
  actor_ = placement.actor;
  state_ = State::InRoom;
}

// Success gets no reply from here; only a refusal is counted and answered.
void Session::Write(MessageType request, ErrorCode result) {
  if (result == ErrorCode::Ok) return;
  core_->metrics.refusedWrites.Add(1);
  Refuse(TypeByte(request), result, net::rooms::ErrorCodeName(result));
}

void Session::LeaveRoom() {
  if (!room_) return;
  if (room_->Leave(actor_)) core_->lobby.Remove(version_, room_);
  core_->gate.ReleaseSeat();
  room_.reset();
  actor_ = 0;
  if (state_ == State::InRoom) state_ = State::Lobby;
}

void Session::SendMessage(const net::rooms::Message& message) {
  Send(std::make_shared<const std::string>(net::rooms::Encode(message)));
}

// ---- the room's thread ----

// A player runs on its room's thread (the creator's), so that a broadcast is
// written in the writer's own handler instead of as one post, and often one
// wake-up, per player on another thread. The move needs a moment with nothing
// under way on the connection: here, between two messages (no read pending),
// with the output queue empty and no write out. Until such a moment comes the
// session works where it is, through posts. True when it moved: the old
// thread must then leave the session alone, and reading resumes on the new
// one.
bool Session::MovedHome() {
  if (state_ != State::InRoom || core_->threads.empty() || room_->Home() == thread_) return false;
  auto lock = LockQueue();
  if (writing_ || queueShut_ || !ws_.next_layer().Idle()) return false;
  thread_ = room_->Home();
  ownIo_ = core_->threads[thread_];
  // A failure closes the socket: the first read there tells.
  beast::error_code ec;
  ws_.next_layer().MoveTo(*ownIo_, ec);
  if (!ec) core_->metrics.sessionsMoved.Add();
  // The old timer's wait ends on the old thread (aborted, or OnTimer sees it
  // is stale); the new timer is armed on the new thread, so that nothing of
  // the session runs here again.
  timer_ = boost::asio::steady_timer(*ownIo_);
  boost::asio::post(*ownIo_, [self = shared_from_this()] { self->ResumeHere(); });
  return true;
}

void Session::ResumeHere() {
  if (state_ == State::Finished) return;
  // A close decided meanwhile (a send queue overflow, a shutdown) armed its
  // own grace time.
  if (state_ != State::Closing) ArmTimer();
  ReadMore();
}

// ---- writing ----

std::unique_lock<std::mutex> Session::LockQueue() {
  if (core_->settings.ioThreads == 1) return std::unique_lock<std::mutex>(queueMutex_, std::defer_lock);
  return std::unique_lock<std::mutex>(queueMutex_);
}

void Session::Send(Frame frame) {
  auto lock = LockQueue();
  if (queueShut_) return;
  // A reader this slow would hold memory for everyone; drop it at once. So
  // is one with a long queue while all queues together pass their budget.
  if (queuedBytes_ + frame->size() > queueLimit_ ||
      (queuedBytes_ > core_->settings.maxLobbyQueuedBytes && core_->gate.OverQueueBudget())) {
    queueShut_ = true;
    boost::asio::post(ws_.get_executor(), [self = shared_from_this()] {
      if (self->state_ == State::Finished) return;
      self->state_ = State::Closing;
      self->closeCause_ = DisconnectCause::SendQueueOverflow;
      self->Depart(self->closeCause_);
      self->CloseSocket();
    });
    return;
  }
  queuedBytes_ += frame->size();
  queue_.push_back(std::move(frame));
  if (writing_) {
    if (lock.owns_lock()) lock.unlock();
    return SyncQueuedTotal();
  }
  writing_ = true;
  if (OnOwnThread()) {
    // No hop through the executor: the frame leaves now, most often in this
    // very call.
    if (lock.owns_lock()) lock.unlock();
    return WriteNext();
  }
  boost::asio::post(ws_.get_executor(), [self = shared_from_this()] { self->WriteNext(); });
  if (lock.owns_lock()) lock.unlock();
  SyncQueuedTotal();
}

// Tells the service's total what changed in this session's queue since last time.
void Session::SyncQueuedTotal() {
  std::int64_t change = 0;
  {
    auto lock = LockQueue();
    change = static_cast<std::int64_t>(queuedBytes_) - static_cast<std::int64_t>(countedBytes_);
    countedBytes_ = queuedBytes_;
  }
  if (change != 0) core_->gate.AddQueued(change);
}

// For a handler that may have been queued before the session moved.
bool Session::StillHere() {
  auto lock = LockQueue();
  return OnOwnThread();
}

bool Session::OnOwnThread() const {
  if (core_->settings.ioThreads == 1) return true;
  if (strand_) return strand_->running_in_this_thread();
  return ownIo_ && ownIo_->running_in_this_thread();
}

void Session::WriteNext() {
  WriteQueued();
  SyncQueuedTotal();
}

void Session::WriteQueued() {
  while (true) {
    bool closeNow = false;
    {
      auto lock = LockQueue();
      // A closing handshake the client began ends the data: nothing may follow its reply.
      if (state_ == State::Finished || queue_.empty() || !ws_.is_open()) {
        writing_ = false;
        closeNow = closeAfterDrain_ && state_ != State::Finished && ws_.is_open();
        closeAfterDrain_ = false;
      } else {
        GatherQueued();
      }
    }
    if (closeNow) {
      websocket::close_reason reason(websocket::close_code::normal, net::rooms::DisconnectCauseName(closeCause_));
      ws_.async_close(reason, [self = shared_from_this()](beast::error_code) { self->CloseSocket(); });
      return;
    }
    if (inFlight_ == 0 || !WriteGathered()) return;
  }
}

// The frames go out as they are: headers here, payloads shared with the other
// recipients of a broadcast. Called with the queue locked.
void Session::GatherQueued() {
  inFlight_ = std::min(queue_.size(), kMaxGather);
  headers_.resize(inFlight_ * kMaxHeader);
  gather_.clear();
  for (std::size_t i = 0; i < inFlight_; ++i) {
    const std::string& payload = *queue_[i];
    unsigned char* header = headers_.data() + i * kMaxHeader;
    gather_.push_back(boost::asio::buffer(header, FrameHeader(payload.size(), header)));
    gather_.push_back(boost::asio::buffer(payload));
  }
}

// One non-blocking send when no other write is under way (the WebSocket
// layer's pongs and closes also pass the stream); what the socket does not
// take then leaves asynchronously, and OnWrite carries on. True when all of it
// went out now.
bool Session::WriteGathered() {
  SessionStream& stream = ws_.next_layer();
  std::size_t written = 0;
  if (stream.Idle()) {
    beast::error_code ec;
    written = stream.socket().send(gather_, 0, ec);
    if (ec == boost::asio::error::would_block || ec == boost::asio::error::try_again) {
      written = 0;
    } else if (ec) {
      OnWrite(ec);
      return false;
    }
    if (written == boost::asio::buffer_size(gather_)) {
      TakeWritten();
      return true;
    }
  }
  DropWritten(gather_, written);
  stream.async_write_some(gather_,
                          [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnWrite(ec); });
  return false;
}

void Session::TakeWritten() {
  std::size_t frames = inFlight_;
  std::size_t payloadBytes = 0;
  {
    auto lock = LockQueue();
    for (std::size_t i = 0; i < frames; ++i) {
      payloadBytes += queue_.front()->size();
      queue_.pop_front();
    }
    queuedBytes_ -= payloadBytes;
    inFlight_ = 0;
  }
  core_->metrics.messagesOut.Add(frames);
  core_->metrics.bytesOut.Add(payloadBytes);
}

void Session::OnWrite(beast::error_code ec) {
  TakeWritten();
  if (ec) {
    {
      auto lock = LockQueue();
      writing_ = false;
    }
    SyncQueuedTotal();
    return CloseSocket();
  }
  WriteNext();
}

// ---- closing ----

// From any thread, while the session may move: the handler follows it there.
void Session::Shutdown(DisconnectCause cause) {
  auto lock = LockQueue();
  boost::asio::post(ws_.get_executor(), [self = shared_from_this(), cause] {
    if (!self->StillHere()) return self->Shutdown(cause);  // it moved after the post
    if (self->state_ == State::Handshake) return self->CloseSocket();
    self->Close(cause, "the server is stopping");
  });
}

void Session::Close(DisconnectCause cause, std::string text) {
  if (state_ == State::Closing || state_ == State::Finished) return;
  state_ = State::Closing;
  closeCause_ = cause;
  // Peers see the player leave now, not after the closing handshake, which a
  // hung client never completes.
  Depart(cause);
  auto frame = std::make_shared<const std::string>(
      net::rooms::Encode(net::rooms::Disconnect{cause, std::move(text)}));
  {
    auto lock = LockQueue();
    queueShut_ = true;
    closeAfterDrain_ = true;
    queuedBytes_ += frame->size();
    queue_.push_back(std::move(frame));
    if (!writing_) {
      writing_ = true;
      boost::asio::post(ws_.get_executor(), [self = shared_from_this()] { self->WriteNext(); });
    }
  }
  SyncQueuedTotal();
  timer_.expires_after(kCloseGrace);
  timer_.async_wait([self = shared_from_this()](beast::error_code ec) { self->OnTimer(ec); });
}

// Once, when the cause is decided (a close may then take its grace time): the
// cause is counted before the room hears of the leave, so whoever sees the
// player leave also finds it counted.
void Session::Depart(DisconnectCause cause) {
  if (departed_) return;
  departed_ = true;
  core_->metrics.CountDisconnect(cause);
  LeaveRoom();
  if (counted_) core_->metrics.playersOnline.Add(-1);
  counted_ = false;
}

// Ends the connection without a closing handshake. Pending operations then complete with errors,
// and repeated calls do no harm because the result is ignored.
void Session::CloseSocket() {
  beast::error_code ignored;
  beast::get_lowest_layer(ws_).socket().close(ignored);
}

void Session::Finish(DisconnectCause cause) {
  if (state_ == State::Finished) return;
  Depart(cause);
  state_ = State::Finished;
  core_->metrics.connections.Add(-1);
  core_->Untrack(this);
  {
    auto lock = LockQueue();
    queueShut_ = true;
  }
  timer_.cancel();
  CloseSocket();
}

// ---- the one timer: silence, players online, close grace ----

void Session::ArmTimer() {
  // Receiving data doesn't re-arm the timer; OnTimer compares again when it wakes. With a 5 s
  // time-out and a message at 3 s, the wake at 5 s finds the deadline moved to 8 s and waits on.
  // An earlier players-online check shortens the wait.
  Clock::time_point wake = lastReceived_ + timeout_;
  if (counted_ && nextOnlineCheck_ < wake) wake = nextOnlineCheck_;
  timer_.expires_at(wake);
  timer_.async_wait([self = shared_from_this()](beast::error_code ec) { self->OnTimer(ec); });
}

void Session::OnTimer(beast::error_code ec) {
  // A wait that had already ended when the session moved still runs on the
  // old thread; the session armed a new timer where it went.
  if (ec == boost::asio::error::operation_aborted || !StillHere()) return;
  if (state_ == State::Finished) return;
  if (state_ == State::Closing || state_ == State::Handshake) return CloseSocket();
  Clock::time_point now = Clock::now();
  if (now >= lastReceived_ + timeout_) {
    if (state_ == State::AwaitingHello) {
      return Close(DisconnectCause::ProtocolViolation, "no Hello in time");
    }
    return Close(DisconnectCause::ClientTimeout, "nothing received within the disconnect time-out");
  }
  if (counted_ && now >= nextOnlineCheck_) {
    CheckPlayersOnline();
    nextOnlineCheck_ = now + std::chrono::milliseconds(core_->settings.playersOnlineIntervalMs);
  }
  ArmTimer();
}

void Session::CheckPlayersOnline() {
  // Clamped because a negative count would turn into a huge number in the unsigned cast.
  auto count = static_cast<std::uint32_t>(std::max<std::int64_t>(0, core_->metrics.playersOnline.Value()));
  if (count == onlineSent_) return;
  onlineSent_ = count;
  SendMessage(net::rooms::PlayersOnline{count});
}

}  // namespace server::rooms
