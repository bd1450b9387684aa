// The game's client of the backend: asynchronous HTTP on a network thread of
// its own; every completion is queued and runs on the game's main thread when
// it calls Dispatch() once per frame. Objects, queries and the current user's
// session live on the main thread; only Dispatch() runs callbacks.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/backend/backend_error.h"
#include "net/backend/backend_object.h"
#include "net/backend/backend_query.h"

namespace net::backend {

struct BackendConfig {
  std::string host = "127.0.0.1";
  unsigned short port = 5055;
  std::string appId = "quibbo";
  std::chrono::milliseconds timeout{10000};  // per request, connection included
};

class BackendClient {
 public:
  using Done = std::function<void(const std::optional<BackendError>& error)>;
  using Found = std::function<void(const std::optional<BackendError>& error,
                                   std::vector<std::shared_ptr<BackendObject>> results, std::int64_t count)>;

  explicit BackendClient(BackendConfig config);
  ~BackendClient();  // drops completions that have not been dispatched
  BackendClient(const BackendClient&) = delete;
  BackendClient& operator=(const BackendClient&) = delete;

  // Creates the object when it has no id, otherwise sends its pending changes.
  // Changes whose earlier save failed on the way go first, in requests of
  // their own; `done` runs once all have gone, or with the first failure. A
  // change the server refuses is dropped (and logged): it would be refused
  // again, and would hold up every later save of the object.
  void Save(std::shared_ptr<BackendObject> object, Done done);
  void Fetch(std::shared_ptr<BackendObject> object, Done done, std::vector<std::string> include = {});
  void Delete(std::shared_ptr<BackendObject> object, Done done);
  void Find(const BackendQuery& query, Found done);

  void SignUp(const std::string& username, const std::string& password, Done done);
  void LogIn(const std::string& username, const std::string& password, Done done);
  // Ends the session on the server; without one it succeeds at once.
  void LogOut(Done done);
  // Reads the signed-in user afresh from the server ("users/me"), which adds its
  // "roles" (a list of role names) to CurrentUser(); without a session it fails.
  void FetchMe(Done done);
  // The signed-in user (class "_User"), or null.
  std::shared_ptr<BackendObject> CurrentUser() const { return currentUser_; }

  // Runs the completions that have arrived, in arrival order; main thread.
  int Dispatch();
  // Requests sent whose completions have not run yet.
  int InFlight() const { return inFlight_; }

 private:
  struct Reply {
    int status = 0;
    std::string body;
    std::optional<BackendError> error;  // transport failure or the server's error
  };
  using OnReply = std::function<void(const Reply&)>;
  void Send(const std::string& method, const std::string& target, const std::string& body, OnReply onReply);
  // Send, and when the server refuses the session (expired), log in again
  // with the session's credentials and send once more.
  void SendSignedIn(const std::string& method, const std::string& target, const std::string& body, OnReply onReply);
  void SaveBodies(std::shared_ptr<BackendObject> object, int left, Done done);
  void Post(std::function<void()> completion);
  void StartSession(const Reply& reply, const std::string& username, const std::string& password, Done done);

  BackendConfig config_;
  struct Network;
  std::unique_ptr<Network> network_;
  std::mutex mutex_;
  std::deque<std::function<void()>> ready_;
  int inFlight_ = 0;
  std::string sessionToken_;
  // What the session was opened with, to open a new one when it expires.
  std::string sessionUsername_;
  std::string sessionPassword_;
  std::shared_ptr<BackendObject> currentUser_;
};

}  // namespace net::backend
