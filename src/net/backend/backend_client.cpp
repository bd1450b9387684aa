/*
 * Talks to a Parse REST server from a network thread of its own and hands the answers back on the
 * thread that calls Dispatch. Send wraps a request in an Exchange; its result is queued by Post
 * and waits there for Dispatch to run the callback. Record calls go through SendSignedIn, which
 * can renew a refused session once, while the account calls use Send directly. The mutex guards
 * the queue alone: session fields are used by the public calls and by callbacks, so those must
 * share one thread.
 */
#include "net/backend/backend_client.h"

#include <algorithm>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "base/log.h"

namespace net::backend {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using nlohmann::json;
using tcp = asio::ip::tcp;

// The work guard keeps io.run() from returning while no request is pending; without it the thread
// would end before the first one. It is built from `io`, so it has to be declared after it.
struct BackendClient::Network {
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
  std::thread thread;
};

namespace {

// One request and its answer on a connection of its own; lives on the network thread.
class Exchange : public std::enable_shared_from_this<Exchange> {
 public:
  using Finish = std::function<void(int status, std::string body, std::optional<BackendError> error)>;

  Exchange(asio::io_context& io, http::request<http::string_body> req, std::chrono::milliseconds timeout,
           Finish finish)
      : resolver_(io), stream_(io), req_(std::move(req)), timeout_(timeout), finish_(std::move(finish)) {}

  // Runs resolve, connect, write and read as a chain in which each handler starts the next step or
  // fails and returns, so `finish_` is called once. The handlers hold `self`, which is what keeps
  // the exchange alive after Send has let go of it.
  void Start(const std::string& host, const std::string& port) {
    // One deadline, set here and not renewed, is shared by connecting, sending and reading instead
    // of each step getting its own.
    stream_.expires_after(timeout_);
    resolver_.async_resolve(
        host, port, [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type r) {
          if (ec) return self->Fail(BackendError::kConnectionFailed, "cannot resolve the server: " + ec.message());
          self->stream_.async_connect(r, [self](beast::error_code ec, const tcp::endpoint&) {
            if (ec) return self->FailIo(ec, "cannot connect");
            http::async_write(self->stream_, self->req_, [self](beast::error_code ec, std::size_t) {
              if (ec) return self->FailIo(ec, "cannot send");
              http::async_read(self->stream_, self->buffer_, self->res_, [self](beast::error_code ec, std::size_t) {
                if (ec) return self->FailIo(ec, "no answer");
                // The answer is already complete, so an error while closing must not turn it into
                // a failure.
                beast::error_code ignored;
                self->stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
                self->finish_(self->res_.result_int(), std::move(self->res_.body()), std::nullopt);
              });
            });
          });
        });
  }

 private:
  void FailIo(beast::error_code ec, const std::string& what) {
    if (ec == beast::error::timeout) return Fail(BackendError::kTimeout, "the server did not answer in time");
    Fail(BackendError::kConnectionFailed, what + ": " + ec.message());
  }
  // Status 0 marks that no complete HTTP answer arrived; the error carries the reason.
  void Fail(int code, std::string message) { finish_(0, "", BackendError{code, std::move(message)}); }

  tcp::resolver resolver_;
  beast::tcp_stream stream_;
  http::request<http::string_body> req_;
  http::response<http::string_body> res_;
  beast::flat_buffer buffer_;
  std::chrono::milliseconds timeout_;
  Finish finish_;
};

// A new "Score" gives /parse/classes/Score, and one with id "a1" gives /parse/classes/Score/a1.
// Users have a path of their own.
std::string ObjectPath(const BackendObject& object) {
  if (object.ClassName() == "_User") return "/parse/users/" + object.ObjectId();
  return "/parse/classes/" + UrlEncode(object.ClassName()) +
         (object.IsNew() ? "" : "/" + UrlEncode(object.ObjectId()));
}

}  // namespace

BackendClient::BackendClient(BackendConfig config)
    : config_(std::move(config)), network_(std::make_unique<Network>()) {
  // The thread borrows a raw pointer, so `network_` must exist before it starts and outlive it;
  // the destructor joins before the member is freed.
  network_->thread = std::thread([net = network_.get()] { net->io.run(); });
}

BackendClient::~BackendClient() {
  network_->work.reset();
  // Stopping makes run() return without waiting for open exchanges, whose callbacks are then not
  // delivered. The join has to follow, because handlers on that thread still use this client and
  // its queue.
  network_->io.stop();
  network_->thread.join();
}

// Called from the network thread and from the client's own calls. It does not count the entry:
// whoever posts must have raised `inFlight_` first, since Dispatch lowers it once per entry.
void BackendClient::Post(std::function<void()> completion) {
  std::lock_guard<std::mutex> lock(mutex_);
  ready_.push_back(std::move(completion));
}

int BackendClient::Dispatch() {
  std::deque<std::function<void()>> due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping the queue out lets completions run unlocked, so they can call Save or Post without
    // deadlocking on the mutex. Whatever they queue waits for the next Dispatch.
    due.swap(ready_);
  }
  for (auto& completion : due) {
    // Lowered before the call, so a completion no longer counts itself; a follow-up request it
    // sends is counted anew.
    --inFlight_;
    completion();
  }
  return static_cast<int>(due.size());
}


void BackendClient::Send(const std::string& method, const std::string& target, const std::string& body,
                         OnReply onReply) {
  http::request<http::string_body> req{http::string_to_verb(method), target, 11};
  req.set(http::field::host, config_.host);
  req.set("X-Parse-Application-Id", config_.appId);
  if (!sessionToken_.empty()) req.set("X-Parse-Session-Token", sessionToken_);
  if (!body.empty()) req.set(http::field::content_type, "application/json");
  req.body() = body;
  // Sets the Content-Length from the body, so it must come after the body is assigned.
  req.prepare_payload();
  ++inFlight_;
  // This runs on the network thread and only builds the reply; `onReply` itself is passed on to
  // Dispatch.
  auto finish = [this, onReply = std::move(onReply)](int status, std::string replyBody,
                                                     std::optional<BackendError> error) {
    Reply reply{status, std::move(replyBody), error};
    // A transport error is kept as it is; the status and body are examined only when an answer
    // arrived.
    if (!reply.error) reply.error = ErrorFromAnswer(status, reply.body);
    Post([onReply, reply = std::move(reply)] { onReply(reply); });
  };
  auto exchange = std::make_shared<Exchange>(network_->io, std::move(req), config_.timeout, std::move(finish));
  // Posting makes the exchange start on the network thread, where its later handlers run as well.
  // Host and port are copied now, on the calling thread.
  asio::post(network_->io,
             [exchange, host = config_.host, port = std::to_string(config_.port)] { exchange->Start(host, port); });
}

void BackendClient::Save(std::shared_ptr<BackendObject> object, Done done) {
  if (!object->IsNew() && !object->HasPendingChanges()) {
    // Nothing needs sending, but `done` still arrives through Dispatch and not from inside Save,
    // so callers see the same order in both cases.
    ++inFlight_;
    Post([done] { done(std::nullopt); });
    return;
  }
  // A new object with nothing set is still created.
  int bodies = std::max(1, object->PendingBodies());
  // The number of bodies is fixed at the start and bounds the chain: with three pending, `left`
  // goes 3, 2, 1, and changes made meanwhile cannot prolong it without end.
  SaveBodies(std::move(object), bodies, std::move(done));
}

// Sends the object's next `left` bodies one request at a time, in order, and
// stops at the first failure.
void BackendClient::SaveBodies(std::shared_ptr<BackendObject> object, int left, Done done) {
  // Remembered for the reply handler, which must know what this request was, whatever the object's
  // state is by then.
  bool creating = object->IsNew();
  // The body leaves the object's pending changes here, so each failure path below has to settle
  // it: DropRefused for a refused update, RestorePending for anything else, which a later Save can
  // send again.
  json body = object->TakePendingBody();
  SendSignedIn(creating ? "POST" : "PUT", ObjectPath(*object), body.dump(),
               [this, object, body, creating, left, done](const Reply& reply) {
                 if (reply.error) {
                   // A creation is never given up: without it the record does not exist.
                   if (!creating && IsRefusal(*reply.error)) {
                     base::LogError("backend: " + object->ClassName() + " " + object->ObjectId() +
                                    ": the server refused a change, which is dropped: " + reply.error->message +
                                    " " + body.dump());
                     object->DropRefused(body);
                   } else {
                     object->RestorePending(body);
                   }
                   return done(reply.error);
                 }
                 // Parsing without exceptions yields a discarded value for malformed text, so
                 // AcknowledgeSave can be handed one.
                 object->AcknowledgeSave(json::parse(reply.body, nullptr, false));
                 if (left > 1 && object->HasPendingChanges()) return SaveBodies(object, left - 1, done);
                 done(std::nullopt);
               });
}

void BackendClient::Fetch(std::shared_ptr<BackendObject> object, Done done, std::vector<std::string> include) {
  std::string target = ObjectPath(*object);
  if (!include.empty()) {
    std::string joined;
    for (const auto& key : include) joined += (joined.empty() ? "" : ",") + key;
    // The joined list is encoded as a whole: keys "a" and "b" become "a,b" first, then one
    // parameter value.
    target += "?include=" + UrlEncode(joined);
  }
  SendSignedIn("GET", target, "", [object, done](const Reply& reply) {
    if (reply.error) return done(reply.error);
    json j = json::parse(reply.body, nullptr, false);
    // A malformed answer is reported before the object is touched, so its fields stay as they
    // were.
    if (!j.is_object()) return done(BackendError{BackendError::kBadResponse, "unexpected answer"});
    object->ApplyServerFields(j);
    done(std::nullopt);
  });
}

// Expects an object that already has an id, since ObjectPath leaves the id out for a new one. The
// local object is not changed.
void BackendClient::Delete(std::shared_ptr<BackendObject> object, Done done) {
  SendSignedIn("DELETE", ObjectPath(*object), "", [done](const Reply& reply) { done(reply.error); });
}

void BackendClient::Find(const BackendQuery& query, Found done) {
  // Copied because the query is only a reference and may be gone when the reply comes.
  std::string className = query.ClassName();
  SendSignedIn("GET", query.Target(), "", [className, done](const Reply& reply) {
    std::vector<std::shared_ptr<BackendObject>> results;
    if (reply.error) return done(reply.error, std::move(results), -1);
    json j = json::parse(reply.body, nullptr, false);
    if (!j.is_object() || !j.contains("results") || !j["results"].is_array()) {
      return done(BackendError{BackendError::kBadResponse, "unexpected answer"}, std::move(results), -1);
    }
    for (const auto& item : j["results"]) {
      // Each search builds fresh objects, so two searches that return the same record give two
      // separate copies.
      auto object = std::make_shared<BackendObject>(className);
      object->ApplyServerFields(item);
      results.push_back(std::move(object));
    }
    // A count of -1 means the answer held none; the failure paths pass it too.
    done(std::nullopt, std::move(results), j.value("count", std::int64_t{-1}));
  });
}

void BackendClient::SendSignedIn(const std::string& method, const std::string& target, const std::string& body,
                                 OnReply onReply) {
  // The token may be replaced before the reply arrives, so the one in use now is kept for
  // comparison.
  std::string tokenSent = sessionToken_;
  Send(method, target, body, [this, method, target, body, onReply, tokenSent](const Reply& reply) {
    bool refused = reply.error && reply.error->code == BackendError::kInvalidSessionToken && !tokenSent.empty();
    // Without a stored user name there is nothing to log in with, and the refusal goes to the
    // caller like any other reply.
    if (!refused || sessionUsername_.empty()) return onReply(reply);
    // Another request has opened a new session meanwhile.
    if (sessionToken_ != tokenSent && !sessionToken_.empty()) return Send(method, target, body, onReply);
    // Sessions expire; the account logs in again by itself, once per refusal.
    sessionToken_.clear();
    // The token is cleared beforehand because Send attaches any token it finds, and the login
    // should not carry the refused one.
    LogIn(sessionUsername_, sessionPassword_,
          [this, method, target, body, onReply, reply](const std::optional<BackendError>& error) {
            // When the login fails too, the caller gets the original refusal and not the login's
            // error.
            if (error) return onReply(reply);
            Send(method, target, body, onReply);
          });
  });
}

// Shared end of SignUp and LogIn. The session fields change only after the answer has proved to
// hold a token, so a failed attempt leaves an existing session in place.
void BackendClient::StartSession(const Reply& reply, const std::string& username, const std::string& password,
                                 Done done) {
  if (reply.error) return done(reply.error);
  json j = json::parse(reply.body, nullptr, false);
  if (!j.is_object() || !j.contains("sessionToken") || !j["sessionToken"].is_string()) {
    return done(BackendError{BackendError::kBadResponse, "no session in the answer"});
  }
  sessionToken_ = j["sessionToken"].get<std::string>();
  // The credentials stay in memory so that SendSignedIn can log in again when the session expires.
  sessionUsername_ = username;
  sessionPassword_ = password;
  // A new object is made for each session; holders of the previous user keep the old one.
  currentUser_ = std::make_shared<BackendObject>("_User");
  currentUser_->ApplyServerFields(j);
  // If the answer omits the user name, the one that was sent fills it in.
  if (!currentUser_->Has("username"))
    currentUser_->ApplyServerFields(json{{"objectId", currentUser_->ObjectId()}, {"username", username}});
  done(std::nullopt);
}

void BackendClient::SignUp(const std::string& username, const std::string& password, Done done) {
  json body = {{"username", username}, {"password", password}};
  Send("POST", "/parse/users", body.dump(),
       [this, username, password, done](const Reply& reply) { StartSession(reply, username, password, done); });
}

void BackendClient::LogIn(const std::string& username, const std::string& password, Done done) {
  json body = {{"username", username}, {"password", password}};
  // Sent without SendSignedIn, which itself calls LogIn on a refused session.
  Send("POST", "/parse/login", body.dump(),
       [this, username, password, done](const Reply& reply) { StartSession(reply, username, password, done); });
}

void BackendClient::FetchMe(Done done) {
  if (sessionToken_.empty() || !currentUser_) {
    // Balances the decrement Dispatch makes for each posted entry.
    ++inFlight_;
    Post([done] { done(BackendError{BackendError::kInvalidSessionToken, "not signed in"}); });
    return;
  }
  // Held separately so that a logout or new login before the reply cannot redirect the fields to
  // another user. A refused session is reported here, not renewed.
  std::shared_ptr<BackendObject> user = currentUser_;
  Send("GET", "/parse/users/me", "", [user, done](const Reply& reply) {
    if (reply.error) return done(reply.error);
    json j = json::parse(reply.body, nullptr, false);
    if (!j.is_object()) return done(BackendError{BackendError::kBadResponse, "unexpected answer"});
    user->ApplyServerFields(j);
    done(std::nullopt);
  });
}

void BackendClient::LogOut(Done done) {
  if (sessionToken_.empty()) {
    ++inFlight_;
    Post([done] { done(std::nullopt); });
    return;
  }
  Send("POST", "/parse/logout", "", [this, done](const Reply& reply) {
    // A session the server no longer knows is as good as ended.
    if (reply.error && reply.error->code != BackendError::kInvalidSessionToken) return done(reply.error);
    // Other failures, such as a timeout, have returned above with the session intact. Clearing the
    // credentials as well stops a late refusal from logging the account in again.
    sessionToken_.clear();
    sessionUsername_.clear();
    sessionPassword_.clear();
    currentUser_.reset();
    done(std::nullopt);
  });
}

}  // namespace net::backend
