// Runs the real quibbo-server for the load driver: a child process on a free
// loopback port with its own data folder, and what /proc says of its CPU time
// and memory, optionally pinned to a set of cores. One thread.
#pragma once

#include <sched.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace bench {

// "3-4,7" -> cores 3, 4 and 7 (as `taskset -c` takes them); false on anything else.
bool ParseCpus(const std::string& text, cpu_set_t& set);

class ServerRunner {
 public:
  // `cpus`: the cores the server may run on, as `taskset -c` takes them ("3", "3-4,7"); empty: any.
  ServerRunner(std::string binary, std::vector<std::string> args, std::string cpus = {});
  ~ServerRunner();

  bool Start();  // waits (bounded) for "listening on"
  void Stop();   // SIGTERM, bounded wait, then SIGKILL

  std::uint16_t Port() const { return port_; }
  // CPU seconds used so far (user + system), and the resident set in bytes.
  double CpuSeconds() const;
  std::int64_t RssBytes() const;

 private:
  std::string binary_;
  std::vector<std::string> args_;
  std::string cpus_;
  std::string dir_;
  quibbo::testing::ChildProcess child_;
  std::uint16_t port_ = 0;
};

}  // namespace bench
