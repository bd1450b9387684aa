// The load driver's rooms spread over several processes. A worker is this
// program again, run with the worker options below over its own share of the
// rooms against the same server: it has its own file-descriptor limit,
// network and dispatch threads and allocator, so the clients' side scales past
// what one process's shared locks allow. Each room's four clients are in one
// worker, so every latency is still taken on one clock, from the write to its
// arrival at the last of the four.
//
// A worker's standard output, line by line (the parent reads it from a file):
//   joined                                 its rooms are seated; it waits for the go file
//   result <joined> <lost> <refused> <lines> <incomplete> <n> <m>
//   then n lines, one latency in milliseconds each, then m lines, one tick lag each
// It starts its warm-up once the go file named on its command line exists.
// RunLoadInWorkers and RunAsWorker each run on one thread.
#pragma once

#include <functional>
#include <string>

#include "load_driver.h"

namespace bench {

// What a worker is started with, besides the load options of the command line.
struct WorkerOptions {
  std::uint16_t port = 0;  // non-zero: this process is a worker
  int firstRoom = 0;
  std::string goPath;
};

// Runs `config.rooms` rooms in `workers` processes (this program, re-executed
// with the load options of `config`) and merges their results. `onJoined`
// runs once every worker has seated its rooms, before the warm-up.
LoadResult RunLoadInWorkers(const LoadConfig& config, int workers, const std::function<void()>& onJoined);

// The worker's side: runs its share and writes its result to standard output.
int RunAsWorker(LoadConfig config, const WorkerOptions& options);

}  // namespace bench
