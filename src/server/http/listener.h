// Accepts TCP connections on one address and runs an HttpSession for each,
// keeping track of the live sessions so that a shutdown can close them once
// their requests in flight are answered. Thread-safe.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "base/status.h"
#include "server/http/http_session.h"
#include "server/http/router.h"

namespace server::http {

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  Listener(boost::asio::io_context& io, const Router& router, SessionLimits limits = {});

  // Binds and listens; a failure names the step that failed.
  base::Status Open(const boost::asio::ip::tcp::endpoint& endpoint);
  boost::asio::ip::tcp::endpoint LocalEndpoint() const;

  void Start();
  // Stops accepting and asks every session to close after its current request.
  void Stop();

 private:
  void Accept();
  void Track(const std::shared_ptr<HttpSession>& session);
  void Forget(HttpSession* session);

  boost::asio::io_context& io_;
  boost::asio::ip::tcp::acceptor acceptor_;
  const Router& router_;
  SessionLimits limits_;
  std::mutex mutex_;
  std::unordered_map<HttpSession*, std::weak_ptr<HttpSession>> sessions_;
  bool stopped_ = false;
};

}  // namespace server::http
