// The process's HTTP server: an Asio thread pool, one Listener, SIGINT/SIGTERM
// handling and a graceful stop (stop accepting, answer requests in flight, run
// the services' stop hooks, then wait a bounded grace period for the rest).
// Construct, Listen and OnStop on one thread; RequestStop from any thread.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/status.h"
#include "server/http/listener.h"
#include "server/http/router.h"

namespace server::http {

// "127.0.0.1:5055", "[::1]:0": the endpoint, or why the text is not one.
base::Result<boost::asio::ip::tcp::endpoint> ParseHostPort(const std::string& text);

class HttpServer {
 public:
  HttpServer(const Router& router, int threads);
  ~HttpServer();

  boost::asio::io_context& Io() { return io_; }

  // Binds the address. LocalEndpoint() then tells the port actually bound
  // (useful with port 0).
  base::Status Listen(const std::string& hostPort);
  boost::asio::ip::tcp::endpoint LocalEndpoint() const;

  // Hooks run once when the stop begins, after the listener stops accepting
  // (e.g. the rooms close their WebSocket sessions).
  void OnStop(std::function<void()> hook);
  // Hooks run when the grace period is over and threads are still busy: they
  // end calls that would block them (e.g. the storage cancels its statements).
  void OnGraceOver(std::function<void()> hook);

  // Serves until SIGINT/SIGTERM or RequestStop, then stops gracefully; returns
  // when every I/O thread has finished. The signals are watched by a thread of
  // their own, so a stop begins even while every I/O thread waits on the
  // storage. Threads still blocked `grace` plus a few seconds after the stop
  // began (a database that does not answer even a cancel) end the process.
  void Run(std::chrono::milliseconds grace = std::chrono::seconds(10));
  void RequestStop();

 private:
  boost::asio::io_context io_;
  const Router& router_;
  int threads_;
  std::shared_ptr<Listener> listener_;
  std::vector<std::function<void()>> stopHooks_;
  std::vector<std::function<void()>> graceOverHooks_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopRequested_ = false;
  int threadsRunning_ = 0;
};

}  // namespace server::http
