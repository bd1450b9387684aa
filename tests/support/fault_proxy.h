// A loopback HTTP proxy in front of a test's server that answers chosen
// requests itself: the next N requests whose target starts with a prefix get
// a canned answer, everything else goes to the server unchanged. One request
// per connection, served in order on the proxy's own thread; every socket
// wait is bounded, and the destructor stops the thread. Configure from the
// test's thread; the counters may be read at any time.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace quibbo::testing {

class FaultProxy {
 public:
  explicit FaultProxy(unsigned short upstreamPort);
  ~FaultProxy();
  FaultProxy(const FaultProxy&) = delete;
  FaultProxy& operator=(const FaultProxy&) = delete;

  unsigned short Port() const { return port_; }
  // The next `times` requests whose target starts with `prefix` are answered
  // with `status` and the JSON `body` instead of reaching the server.
  void FailNext(const std::string& prefix, int times, int status, std::string body);
  // Canned answers given so far.
  int Faults() const { return faults_; }

 private:
  struct Impl;
  void Run();

  std::unique_ptr<Impl> impl_;
  unsigned short upstreamPort_;
  unsigned short port_ = 0;
  std::mutex mutex_;
  std::string prefix_;
  int remaining_ = 0;
  int status_ = 0;
  std::string body_;
  std::atomic<int> faults_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace quibbo::testing
