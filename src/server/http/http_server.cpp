/*
 * Runs the listener on a pool of I/O threads and brings it down in stages. Run blocks its caller
 * until a signal, RequestStop or the end of all I/O threads; then it stops the listener, runs the
 * stop hooks and waits out the grace period. If threads remain, it stops the io_context, runs the
 * second set of hooks and waits once more. The stop flag and the thread count share one mutex and
 * one condition variable.
 */
#include "server/http/http_server.h"

#include <boost/asio/signal_set.hpp>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "server/log.h"

namespace server::http {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

base::Result<tcp::endpoint> ParseHostPort(const std::string& text) {
  // The last colon separates the port, since an IPv6 host has its own: "[::1]:8080" splits into
  // "[::1]" and "8080", and the brackets are then removed.
  auto colon = text.rfind(':');
  if (colon == std::string::npos)
    return base::Fail(base::kInvalidArgument, "expected HOST:PORT, got '" + text + "'");
  std::string host = text.substr(0, colon);
  std::string port = text.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  boost::system::error_code ec;
  auto address = asio::ip::make_address(host, ec);
  if (ec) return base::Fail(base::kInvalidArgument, "not an IP address: '" + host + "'");
  // The length and digit tests come before std::stoi, which throws on text it cannot convert or
  // that overflows. Five digits reach at most 99999, which the range test settles.
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(port) > 65535) {
    return base::Fail(base::kInvalidArgument, "not a port: '" + port + "'");
  }
  return tcp::endpoint(address, static_cast<unsigned short>(std::stoi(port)));
}

HttpServer::HttpServer(const Router& router, int threads)
    : io_(threads), router_(router), threads_(threads < 1 ? 1 : threads) {
  listener_ = std::make_shared<Listener>(io_, router_);
}

HttpServer::~HttpServer() {
  if (!io_.stopped()) io_.stop();
}

base::Status HttpServer::Listen(const std::string& hostPort) {
  auto parsed = ParseHostPort(hostPort);
  if (!parsed) return parsed.Error();
  return listener_->Open(*parsed);
}

tcp::endpoint HttpServer::LocalEndpoint() const { return listener_->LocalEndpoint(); }

// Hooks are added without a lock and run on the thread inside Run, so register them before calling
// it.
void HttpServer::OnStop(std::function<void()> hook) { stopHooks_.push_back(std::move(hook)); }

void HttpServer::OnGraceOver(std::function<void()> hook) { graceOverHooks_.push_back(std::move(hook)); }

void HttpServer::RequestStop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopRequested_ = true;
  }
  changed_.notify_all();
}

void HttpServer::Run(std::chrono::milliseconds grace) {
  // Not on io_: with every I/O thread inside a storage call nothing would
  // run the handler, and the signal would go unnoticed.
  asio::io_context signalIo(1);
  asio::signal_set signals(signalIo, SIGINT, SIGTERM);
  signals.async_wait([this](boost::system::error_code ec, int) {
    if (!ec) RequestStop();
  });
  std::thread signalThread([&signalIo] { signalIo.run(); });
  listener_->Start();

  std::vector<std::thread> pool;
  // Set before the first thread starts, because each one decrements it on leaving.
  threadsRunning_ = threads_;
  for (int i = 0; i < threads_; ++i) {
    pool.emplace_back([this] {
      io_.run();
      std::lock_guard<std::mutex> lock(mutex_);
      --threadsRunning_;
      changed_.notify_all();
    });
  }

  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return stopRequested_ || threadsRunning_ == 0; });
  lock.unlock();
  LogInfo("stopping: answering requests in flight");
  boost::system::error_code ignored;
  // When the stop did not come from a signal, the wait is still pending and signalIo.run() would
  // not return; cancelling it lets the join finish.
  signals.cancel(ignored);
  signalThread.join();
  listener_->Stop();
  // Called with mutex_ released, so a hook may call RequestStop without deadlock.
  for (auto& hook : stopHooks_) hook();

  lock.lock();
  if (!changed_.wait_for(lock, grace, [this] { return threadsRunning_ == 0; })) {
    LogWarning("stopping: grace period over, closing what is left");
    // Makes run() return without waiting for pending work, but a handler already running still has
    // to finish.
    io_.stop();
    lock.unlock();
    for (auto& hook : graceOverHooks_) hook();
    lock.lock();
    if (!changed_.wait_for(lock, std::chrono::seconds(5), [this] { return threadsRunning_ == 0; })) {
      LogError("stopping: " + std::to_string(threadsRunning_) + " threads still blocked; exiting");
      base::FlushLog();
      // Joining a blocked thread could hang for good, so the process ends here without destructors
      // or exit handlers, which is why the log is flushed first.
      std::_Exit(1);
    }
  }
  lock.unlock();
  for (auto& t : pool) t.join();
  LogInfo("stopped");
}

}  // namespace server::http
