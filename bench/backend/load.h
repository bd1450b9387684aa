// The load side of the backend benchmark: many blocking clients driving one
// kind of request, their rates and latencies, and the server's CPU time.
// Drive is called from one thread; it runs its clients on threads of its own.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "support/http_client.h"

namespace bench_backend {

struct LoadFigures {
  double rate = 0;           // requests per second
  double p50 = 0, p99 = 0;   // milliseconds
  double cpuPerRequest = 0;  // microseconds of server CPU
  int failures = 0;
  int requests = 0;
};

// Where the load goes and how its clients connect.
struct Target {
  unsigned short port = 0;
  std::string token;      // the session token every request carries
  int receiveBuffer = 0;  // the clients' SO_RCVBUF; 0: the kernel's default
  pid_t server = -1;      // whose CPU time is counted
};

// One request of the load: `i` counts from 0 to the run's total; true when answered as expected.
using Request = std::function<bool(quibbo::testing::HttpClient& http, int i)>;

// Runs `count` requests over `clients` keep-alive connections. With `rate` 0
// the loop is closed: each request is sent when its client's previous answer
// is in (as wrk does), so the rate is the server's and the latency includes
// the wait behind the other clients. With a rate, request i is due at
// start + i / rate and sent by the first free connection; its latency is
// counted from when it was due, so a server that falls behind shows the
// queue it builds instead of slowing the senders down.
LoadFigures Drive(const Target& target, int clients, int count, const Request& request, double rate = 0);

// A client of the target, with the application id and the session token set.
std::unique_ptr<quibbo::testing::HttpClient> Client(const Target& target);

// CPU seconds the server process has used (user and system); per request it
// tells a change's cost apart from the load that other programs put on the machine.
double CpuSeconds(pid_t pid);

// "3-5,9" as the numbers 3, 4, 5, 9 (CPUs, thread counts); empty when it is not such a list.
std::vector<int> ParseNumberList(const std::string& text);
// The CPUs this process may run on, as a taskset list ("0,1,2").
std::string CurrentCpus();
// Keeps this process's threads (and those it starts later) on `cpus`.
bool PinTo(const std::vector<int>& cpus);

}  // namespace bench_backend
